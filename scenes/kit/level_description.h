// What makes one level scene's kit different from another's, as data: where the corner buttons sit
// and fold out to, how they animate, where restart, level and next lead, what a snapshot hides and
// how sharing sounds, and the geometry and item pictures of the side panels. Each level class holds
// its own constant beside its code (its description()), made through checked(), and hands it to
// LevelScene. Plain constants, no state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/math.h"

namespace vn {

// How a kit button replaces the running scene: at once, or behind a fade of kKitFadeSeconds.
enum class Transition { Immediate, Fade };
inline constexpr float kKitFadeSeconds = 0.5f;
// A target that leaves the routing code as it is.
inline constexpr int kLevelNoUnchanged = -1;

struct SceneTarget {
    std::string_view scene{};  // class name in the scene table; empty: the level itself
    Transition transition = Transition::Immediate;
    int levelNo = kLevelNoUnchanged;  // written before the change unless kLevelNoUnchanged
    bool advert = false;              // the interstitial request goes to the host first
};

// The more-games button's repeated attention wobble, after its first second of rest.
enum class AttentionForm {
    AlternatingSquash,   // squashed tall and wide in turn: (0.7, 0.9), (0.9, 0.7) ...
    HeldSqueeze,         // narrowed to (0.8, 1) and held for six steps
    SqueezeThenFlatten,  // narrowed to (0.8, 0.9), then flattened to (1, 0.9) for four steps
};

struct MoreGamesBehaviour {
    AttentionForm attention = AttentionForm::AlternatingSquash;
    float pressFactor = 0.9f;
    bool spin = false;      // turns 360 degrees in 1 s when tapped
    float lockSeconds = 0;  // 0: no lock; otherwise moreReady is off this long after a tap
};

// A button that moves while the settings panel is open and back to its start when it closes.
struct FoldOutMove {
    bool moves = false;
    eng::Vec2 open{};   // design points
    bool spin = false;  // turns with the fold-out (+360 out, -360 back)
};

// Where the sound, level and restart buttons of the card and dress-up wait, far above the screen,
// until the settings panel first closes over them.
inline constexpr float kFoldedAboveScreenY = 7747;

// currentPanel numbers that name no side panel, stored to send every panel out.
inline constexpr int kNoPanelSettingsOpen = 12;      // card, dress-up: the settings panel opens
inline constexpr int kNoPanelCamera = 15;            // card, dress-up, makeup: the camera is tapped
inline constexpr int kHairNoPanelSettingsOpen = 17;  // hair: the settings panel opens
inline constexpr int kHairNoPanelCamera = 10;        // hair: the camera is tapped
inline constexpr int kMakeupNoPanelStep = 10;        // makeup: a step arrow is tapped

// The seven corner buttons, in design points; every button gets the scene's z.
struct SettingsPanelLayout {
    int z = 15;
    eng::Vec2 settings{};
    eng::Vec2 foldedStart{};  // sound, level and restart before the panel first opens
    eng::Vec2 moreGames{};
    eng::Vec2 camera{};
    eng::Vec2 nextLevel{};
    eng::Vec2 openRestart{}, openLevel{}, openSound{};
    float cameraPopDelay = 1;  // seconds before the camera's first pop
    FoldOutMove moreGamesWhileOpen{};
    FoldOutMove cameraWhileOpen{};
    // currentPanel stored (and every side panel sent out) when the panel opens; 0 leaves them.
    int sidePanelsOutNumber = 0;
    // Where bringInNextLevel() moves the next-level button, eased back-in-out.
    eng::Vec2 nextLevelIn{710, 850};
    float nextLevelInSeconds = 1;
};

struct ShareStyle {
    bool tapSoundFirst = false;  // TapSound before the share sound
    std::string_view sound = "Bottoms.mp3";
    float pressFirst = 1, pressSecond = 1;  // factors of the two 0.1 s scale-tos
    float buttonY = 40;                     // share button's y inside the preview
    float pulseScale = 1;                   // the share button's slow pulse peak
};

struct SnapshotStyle {
    bool hidesNextLevel = true;
    bool hidesPanelBackgrounds = false;  // side panels with their lists
    bool hidesItemLists = false;         // the lists alone (the backgrounds stay)
    ShareStyle share{};
};

inline constexpr int kMaxSidePanels = 8;
inline constexpr int kMaxPanelItems = 7;

// What a tapped item does to a panel's target registered by the scene (LevelScene::setItemTarget)
// when the target is a LayerSet.
enum class OnLayerSet {
    ShowItem,  // the item's sprite shows, the others hide
    HideAll,   // all seven hide (the makeup's painting reveals the item later)
};

// The part of an item's effect that is the same for every item of a panel: the picture it puts on
// the panel's target sprite and the globals it writes with the item number. The scene's
// sidePanelItem adds the rest.
struct ItemEffect {
    std::string_view picture = {};  // "%d" = item number; empty: the target keeps its picture
    std::string_view itemZeroPicture = {};  // item 0's picture where it breaks the pattern
    std::array<std::int32_t*, 2> globals{};
    OnLayerSet onLayerSet = OnLayerSet::ShowItem;
};

struct SidePanelLayout {
    int count = 0;  // N; 0 for a scene without side panels
    int itemsPerPanel = 6;
    bool noneItemFirst = false;  // item 0 "none.png" heads every list (then 1 to 6)
    float y = 0;
    float outX = 1000, inX = 0;
    eng::Vec2 listAt{18, 77};  // list window's bottom-left inside the unscaled background
    eng::Size listWindow{130, 400};
    float firstItemOffset = 0;
    bool scrollBar = false;
    bool jumpToTopOnSlideIn = false;
    std::array<std::string_view, kMaxSidePanels> itemPatterns{};  // "%d" = item number
    std::array<ItemEffect, kMaxSidePanels> itemEffects{};         // by panel number - 1
    int cameraPanelNumber = 0;  // the number names no panel: every panel slides out
};

struct SoundNames {
    std::string_view toolTap{};       // tooltapSound; empty where the class has none
    std::string_view panelItemTap{};  // panelItemTapSound
    bool panelItemCheers = false;     // panelItemTapSound adds a random cheer
    std::string_view nextTap{};       // nexttapSound
};

struct LevelDescription {
    std::string_view className{};
    std::string_view backKeyTarget = "LevelScreen";
    bool purgesTextures = false;
    SoundNames sounds{};
    // Everything below applies only with the settings panel (every level scene but the writing
    // page).
    bool hasSettingsPanel = true;
    SettingsPanelLayout settings{};
    MoreGamesBehaviour moreGames{};
    SceneTarget restart{};
    SceneTarget level{};  // the scene is always the level map
    SceneTarget next{};
    // The scene's own touch checks run after the camera check instead of before it.
    bool sceneChecksAfterCamera = false;
    SnapshotStyle snapshot{};
    SidePanelLayout sidePanels{};
};

// Never defined: the checks below call them where a description is wrong, and a call at compile
// time is the error, naming what is wrong.
void sidePanelCountPastTheKitsArrays();
void itemsPerPanelPastTheKitsArrays();
void sidePanelWithoutItemPictures();
void descriptionWithoutClassName();

// Every description is made `= checked({...})`, so that a number of it that indexes the kit's fixed
// arrays (the side panels, their items) past their end fails the build at the description.
consteval LevelDescription checked(LevelDescription d) {
    const SidePanelLayout& panels = d.sidePanels;
    if (panels.count < 0 || panels.count > kMaxSidePanels) sidePanelCountPastTheKitsArrays();
    if (panels.itemsPerPanel < 0 || panels.itemsPerPanel > kMaxPanelItems)
        itemsPerPanelPastTheKitsArrays();
    for (int k = 0; k < panels.count; ++k)
        if (panels.itemPatterns[std::size_t(k)].empty()) sidePanelWithoutItemPictures();
    if (d.className.empty()) descriptionWithoutClassName();
    return d;
}

}  // namespace vn
