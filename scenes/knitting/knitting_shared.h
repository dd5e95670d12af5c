// Small pieces the three knitting scenes share: numbered picture names and the particle burst in
// the middle of the screen that marks a choice or a finished piece.
#pragma once

#include <string>
#include <string_view>

#include "scenes/kit/level_scene.h"

namespace vn::knitting {

// "UseKnitting_%d_%d_%d.png" and the like, filled with up to three item numbers.
[[nodiscard]] std::string numberedPicture(const char* pattern, int a, int b = 0, int c = 0);

// The particle system from `plist`, at the design centre (384, 512) scaled (sx, sy), at z 150 on
// the scene. A file that cannot be read adds nothing (the engine has logged it).
void addCentreBurst(LevelScene& scene, std::string_view plist);

}  // namespace vn::knitting
