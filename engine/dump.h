// The node dump: the running scene's tree as JSON, in drawing order, for scripted runs and tests.
// Read-only over the tree; the runners call it between frames.
#pragma once

#include <string>

#include "engine/layer.h"

namespace eng {

// {"scene":NAME,"root":{"kind":...,"picture":...,"x":...,"box":[minX,minY,maxX,maxY],"children":[...]}}
[[nodiscard]] std::string dumpScene(const Scene& scene);
// Escapes a string for a JSON string literal (without the quotes). Well-formed UTF-8 is kept as it
// is; a byte that is not part of it (a file name in another encoding) becomes \u00XX, XX the byte,
// so that the literal always parses and the byte can be told back.
[[nodiscard]] std::string jsonEscape(std::string_view text);

}  // namespace eng
