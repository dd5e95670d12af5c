// The one table of scene classes: class name to createScene. Routing, placeholders, the runners and
// the tests all go through it. The scenes library fills it (registerGameScenes, in scenes/), so the
// application code can name scenes without depending on them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/layer.h"

namespace vn {

using SceneFactory = eng::Ref<eng::Scene> (*)();

struct SceneEntry {
    std::string name;
    SceneFactory create;
};

// Registering a name again replaces its factory, so filling the table twice is harmless.
void registerScene(std::string_view name, SceneFactory create);
[[nodiscard]] const std::vector<SceneEntry>& registeredScenes();
// A new instance of the named class; a clearly labelled placeholder scene when the class is
// unknown.
[[nodiscard]] eng::Ref<eng::Scene> createSceneNamed(std::string_view name);

}  // namespace vn
