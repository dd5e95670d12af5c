// The one table of scene classes: class name to createScene. Routing, the runners and the tests
// all go through it. The scenes library fills it (registerGameScenes, in scenes/), so the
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
// The scene name of what an unknown class opens.
inline constexpr std::string_view kEmptySceneName = "EmptyPage";
// A new instance of the named class; for an unknown class one log line and an empty page whose
// back key leads to the level map.
[[nodiscard]] eng::Ref<eng::Scene> createSceneNamed(std::string_view name);

}  // namespace vn
