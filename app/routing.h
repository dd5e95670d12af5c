// The routing step at the end of the loading screen: the code in LevelNo names the next scene,
// which replaces the running one behind a 1 s fade. Code 0 (the main menu) also starts the
// background tune. Called on the main thread, from a timer of the loading screen.
#pragma once

#include <optional>
#include <string_view>

namespace vn {

inline constexpr float kRoutingFadeSeconds = 1.0f;
inline constexpr float kMusicOnVolume = 0.3f;

// The scene class that a routing code names; nothing for a code outside 0-6.
[[nodiscard]] std::optional<std::string_view> sceneClassForLevel(int levelNo);

// Replaces the running scene with the one `levelNo` names; for an unknown code it does nothing and
// returns false.
bool routeToLevel(int levelNo);

}  // namespace vn
