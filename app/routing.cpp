/*
 * Looks a routing code up in a fixed table and fades to the scene it names; an unknown code is
 * turned away before music or scene is touched.
 */
#include "app/routing.h"

#include <array>

#include "app/game_state.h"
#include "app/scene_registry.h"
#include "engine/audio.h"
#include "engine/director.h"

namespace vn {
namespace {

// The position is the routing code, so order matters: code 3 opens "Level3Hair".
constexpr std::array<std::string_view, 7> kSceneForLevel = {
    "HelloWorld",  "KneetingSelection", "MakeupView",  "Level3Hair",
    "DressupView", "CardDecoration",    "LevelScreen",
};

}  // namespace

std::optional<std::string_view> sceneClassForLevel(int levelNo) {
    if (levelNo < 0 || levelNo >= int(kSceneForLevel.size())) return std::nullopt;
    return kSceneForLevel[std::size_t(levelNo)];
}

bool routeToLevel(int levelNo) {
    const std::optional<std::string_view> next = sceneClassForLevel(levelNo);
    if (!next) return false;
    if (levelNo == 0) {
        eng::audio().playMusic("BG_Sound.mp3", true);
        // With sound off the tune still starts, but at volume 0.
        eng::audio().setMusicVolume(MUSIC == 1 ? kMusicOnVolume : 0.0f);
    }
    eng::director().replaceScene(createSceneNamed(*next), kRoutingFadeSeconds);
    return true;
}

}  // namespace vn
