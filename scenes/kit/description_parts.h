// The pieces level descriptions are made of where several share them: the level map and the
// loading screen as targets, the two share styles, the makeup's painted categories.
#pragma once

#include <cstdint>

#include "app/game_state.h"
#include "scenes/kit/level_description.h"

namespace vn {

inline constexpr SceneTarget levelMap(Transition transition, int levelNo = kLevelNoUnchanged) {
    return {.scene = "LevelScreen", .transition = transition, .levelNo = levelNo};
}

inline constexpr SceneTarget throughLoading(int levelNo, Transition transition) {
    return {.scene = "LoadingScreen", .transition = transition, .levelNo = levelNo, .advert = true};
}

// The share of the classes that play the camera sound: pressed to 0.9 then 0.8, a slow pulse.
inline constexpr ShareStyle cameraShare(float buttonY) {
    return {.sound = "camera_sound.mp3",
            .pressFirst = 0.9f,
            .pressSecond = 0.8f,
            .buttonY = buttonY,
            .pulseScale = 1.1f};
}

inline constexpr ShareStyle bottomsShare(bool tapSoundFirst = false) {
    return {.tapSoundFirst = tapSoundFirst, .sound = "Bottoms.mp3"};
}

// Every side panel of the makeup's painted categories hides its layer set; painting shows the item.
inline constexpr ItemEffect paintedCategory(std::int32_t* global, std::int32_t* second = nullptr) {
    return {.globals = {global, second}, .onLayerSet = OnLayerSet::HideAll};
}

}  // namespace vn
