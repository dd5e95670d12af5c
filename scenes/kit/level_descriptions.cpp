/*
 * Holds the settings of the level scenes as compile-time constants, which the shared kit reads at
 * run time. LevelFrame keeps a reference to one description and takes sounds, back-key target and
 * scene routing from it; SidePanels reaches its panel layout and item effects through the same
 * frame. The helpers at the top build the groups that several levels share, and every finished
 * value passes through checked. Though the descriptions are constant, their item effects hold
 * addresses of game-state globals, so tapping an item still writes to those. Level1Kneeting starts
 * as a copy of paternSelection and has to stay below it.
 */
#include "app/game_state.h"
#include "scenes/kit/level_description.h"

namespace vn::levels {

namespace {

// Without a number goTo leaves LevelNo as it is, so the map opens with the value the running level
// had; levelMap(Transition::Fade, 0) asks for 0 instead.
constexpr SceneTarget levelMap(Transition transition, int levelNo = kLevelNoUnchanged) {
    return {.scene = "LevelScreen", .transition = transition, .levelNo = levelNo};
}

// goTo stores levelNo in LevelNo, sends the advert and only then creates LoadingScreen, so the
// number is already in place when that scene is built. throughLoading(3, Transition::Fade)
// therefore leaves LevelNo at 3.
constexpr SceneTarget throughLoading(int levelNo, Transition transition) {
    return {.scene = "LoadingScreen", .transition = transition, .levelNo = levelNo, .advert = true};
}

// The share of the classes that play the camera sound: pressed to 0.9 then 0.8, a slow pulse.
constexpr ShareStyle cameraShare(float buttonY) {
    // Only the button's height varies between levels: 40 in Level3Hair, 35 in CardDecoration,
    // MailView and DressupView.
    return {.sound = "camera_sound.mp3",
            .pressFirst = 0.9f,
            .pressSecond = 0.8f,
            .buttonY = buttonY,
            .pulseScale = 1.1f};
}

// Press factors, button height and pulse stay at the defaults of ShareStyle. KneetingSelection is
// the one level that passes true.
constexpr ShareStyle bottomsShare(bool tapSoundFirst = false) {
    return {.tapSoundFirst = tapSoundFirst, .sound = "Bottoms.mp3"};
}

// Every side panel of the makeup's painted categories hides its layer set; painting shows the item.
constexpr ItemEffect paintedCategory(std::int32_t* global, std::int32_t* second = nullptr) {
    // No picture is named, so the effect itself just hides the layer set and stores the item
    // number. The second global may stay null, as applyItemEffect skips null entries; mascara
    // passes two, so tapping item 3 sets both MASKARA and MASKARANO to 3.
    return {.globals = {global, second}, .onLayerSet = OnLayerSet::HideAll};
}

}  // namespace

// With the settings panel switched off there are no corner buttons to place, so the other fields
// keep their defaults.
constexpr LevelDescription writtingPage =
    checked({.className = "WrittingPage", .hasSettingsPanel = false});

// The fold-out column runs down from the settings button in steps of 100: sound at 770, level at
// 670, restart at 570. Sound takes the resting place of more games, which therefore moves on to
// 470 while the panel is open. Entry k-1 of itemPatterns and of itemEffects belongs to panel k, so
// both lists must keep the same order and cover all seven panels. Only the lips store their number
// in a global, MAILLIPS. An item tap plays both UseDress.mp3 and a random cheer.
constexpr LevelDescription cardDecoration = checked({
    .className = "CardDecoration",
    .purgesTextures = true,
    .sounds = {.toolTap = "menuitemclick.mp3",
               .panelItemTap = "UseDress.mp3",
               .panelItemCheers = true},
    .settings = {.z = 16,
                 .settings = {80, 870},
                 .foldedStart = {80, kFoldedAboveScreenY},
                 .moreGames = {80, 770},
                 .camera = {710, 870},
                 .nextLevel = {1100, 770},
                 .openRestart = {80, 570},
                 .openLevel = {80, 670},
                 .openSound = {80, 770},
                 .cameraPopDelay = 2,
                 .moreGamesWhileOpen = {.moves = true, .open = {80, 470}, .spin = true},
                 .sidePanelsOutNumber = kNoPanelSettingsOpen,
                 .nextLevelIn = {710, 770}},
    .moreGames = {.attention = AttentionForm::HeldSqueeze,
                  .pressFactor = 0.8f,
                  .spin = true,
                  .lockSeconds = 1.1f},
    .restart = {.scene = "CardDecoration"},
    .level = levelMap(Transition::Immediate),
    .next = {.scene = "MailView"},
    .snapshot = {.hidesNextLevel = false, .hidesPanelBackgrounds = true, .share = cameraShare(35)},
    .sidePanels = {.count = 7,
                   .y = 465,
                   .inX = 705,
                   .listWindow = {130, 400},
                   .firstItemOffset = 15,
                   .jumpToTopOnSlideIn = true,
                   .itemPatterns = {"Panel_Shaden_%d.png", "Panel_Border_%d.png",
                                    "Panel_Patern_%d.png", "Panel_Tag_%d.png", "Panel_Seal_%d.png",
                                    "Panel_Stamp_%d.png", "Panel_Lips_%d.png"},
                   .itemEffects = {{{.picture = "Use_Shaden_%d.png"},
                                    {.picture = "Use_Border_%d.png"},
                                    {.picture = "Use_Patern_%d.png"},
                                    {.picture = "Use_Tag_%d.png"},
                                    {.picture = "Use_Seal_%d.png"},
                                    {.picture = "Use_Stamp_%d.png"},
                                    {.picture = "Use_MailLips_%d.png", .globals = {&MAILLIPS}}}},
                   .cameraPanelNumber = kNoPanelCamera},
});

// More games and camera stand near x 710, clear of the fold-out column at x 80 (730, 610, 490), so
// neither needs a place to move to while the panel is open. The fold-out buttons start at the
// settings button's own point.
constexpr LevelDescription mailView = checked({
    .className = "MailView",
    .purgesTextures = true,
    .sounds = {.toolTap = "dressupclick.mp3"},
    .settings = {.z = 16,
                 .settings = {80, 850},
                 .foldedStart = {80, 850},
                 .moreGames = {710, 850},
                 .camera = {708, 64},
                 .nextLevel = {1100, 750},
                 .openRestart = {80, 490},
                 .openLevel = {80, 610},
                 .openSound = {80, 730},
                 .cameraPopDelay = 2,
                 .nextLevelIn = {710, 770}},
    .moreGames = {.attention = AttentionForm::HeldSqueeze, .pressFactor = 0.8f, .spin = true},
    .restart = {.scene = "MailView"},
    .level = levelMap(Transition::Immediate),
    .next = throughLoading(6, Transition::Immediate),
    .sceneChecksAfterCamera = true,
    .snapshot = {.hidesNextLevel = false, .share = cameraShare(35)},
});

// With noneItemFirst the seven rows are items 0 to 6, and row 0 shows none.png in every panel.
// Item 0 of the earrings puts on use_blank_image.png; the eyeballs name no such picture, so their
// item 0 asks for use_eyeball_0.png. While the panel is open, sound and level take the resting
// places of camera (760) and more games (660), so these two step down by 300 to 460 and 360, below
// restart at 560.
constexpr LevelDescription makeupView = checked({
    .className = "MakeupView",
    .purgesTextures = true,
    .sounds = {.toolTap = "dressupclick.mp3",
               .panelItemTap = "panelitemselect.mp3",
               .nextTap = "menuitemclick.mp3"},
    .settings = {.z = 15,
                 .settings = {55, 860},
                 .foldedStart = {55, 860},
                 .moreGames = {55, 660},
                 .camera = {55, 760},
                 .nextLevel = {1100, 800},
                 .openRestart = {55, 560},
                 .openLevel = {55, 660},
                 .openSound = {55, 760},
                 .cameraPopDelay = 1,
                 .moreGamesWhileOpen = {.moves = true, .open = {55, 360}},
                 .cameraWhileOpen = {.moves = true, .open = {55, 460}},
                 .nextLevelIn = {710, 850}},
    .moreGames = {.attention = AttentionForm::AlternatingSquash},
    .restart = {.scene = "MakeupView", .transition = Transition::Fade},
    .level = levelMap(Transition::Fade, 0),
    .next = throughLoading(3, Transition::Fade),
    .snapshot = {.hidesPanelBackgrounds = true, .share = bottomsShare()},
    .sidePanels = {.count = 8,
                   .itemsPerPanel = 7,
                   .noneItemFirst = true,
                   .y = 490,
                   .inX = 710,
                   .listAt = {10, 77},
                   .listWindow = {130, 390},
                   .scrollBar = true,
                   .itemPatterns = {"Makeup_Pnl_EyeBraw_%d.png", "Makeup_Pnl_Blusher_%d.png",
                                    "Makeup_Pnl_EyeShadaw_%d.png", "Makeup_Pnl_EyeLanier_%d.png",
                                    "Makeup_Pnl_Maskara_%d.png", "Makeup_Pnl_Lips_%d.png",
                                    "Makeup_Pnl_EyeBall_%d.png", "Makeup_Pnl_Earrings_%d.png"},
                   .itemEffects = {{paintedCategory(&EYEBROWNO),
                                    paintedCategory(&BLUSHERNO),
                                    paintedCategory(&EYESHADOWNO),
                                    paintedCategory(&EYELINERNO),
                                    paintedCategory(&MASKARA, &MASKARANO),
                                    paintedCategory(&LIPSNO),
                                    {.picture = "use_eyeball_%d.png", .globals = {&EYEBALLNO}},
                                    {.picture = "use_earring_%d.png",
                                     .itemZeroPicture = "use_blank_image.png",
                                     .globals = {&EARRINGNO}}}},
                   .cameraPanelNumber = kNoPanelCamera},
});

// Hair and colour name no picture: their effects only store HairNo and ColorNo, and what is then
// drawn is left to the scene, whose sidePanelItem runs after the number is stored. The ribbon both
// changes its sprite and stores RIBINNO. More games rests above the settings button at 850 while
// the fold-out goes down from 732 in steps of 90, so nothing has to give way.
constexpr LevelDescription level3Hair = checked({
    .className = "Level3Hair",
    .sounds = {.toolTap = "button_tap.mp3"},
    .settings = {.z = 16,
                 .settings = {62, 732},
                 .foldedStart = {62, 732},
                 .moreGames = {60, 850},
                 .camera = {63, 245},
                 .nextLevel = {1100, 865},
                 .openRestart = {62, 462},
                 .openLevel = {62, 552},
                 .openSound = {62, 642},
                 .cameraPopDelay = 2,
                 .sidePanelsOutNumber = kHairNoPanelSettingsOpen,
                 .nextLevelIn = {710, 850}},
    .moreGames = {.attention = AttentionForm::SqueezeThenFlatten, .lockSeconds = 0.5f},
    .restart = {.scene = "Level3Hair"},
    .level = levelMap(Transition::Immediate),
    .next = throughLoading(4, Transition::Immediate),
    .snapshot = {.hidesItemLists = true, .share = cameraShare(40)},
    .sidePanels = {.count = 3,
                   .y = 500,
                   .inX = 700,
                   .listWindow = {130, 390},
                   .itemPatterns = {"SidePanel_Hair_%d.png", "SidePanel_Haircolr_%d.png",
                                    "SidePanel_Ribbin_%d.png"},
                   .itemEffects = {{{.globals = {&HairNo}},
                                    {.globals = {&ColorNo}},
                                    {.picture = "Use_Ribin_%d.png", .globals = {&RIBINNO}}}},
                   .cameraPanelNumber = kHairNoPanelCamera},
});

// The item effects name pictures but no globals, so a choice made here lives only in the target
// sprites: item 3 of the first panel puts Use_Ribin_3.png on its target. A scene that needs the
// number later has to store it itself in sidePanelItem. The eight patterns and eight effects are
// paired by position, as the panel number picks the entry in both.
constexpr LevelDescription dressupView = checked({
    .className = "DressupView",
    .purgesTextures = true,
    .sounds = {.toolTap = "dressupclick.mp3", .panelItemTap = "panelitemselect.mp3"},
    .settings = {.z = 16,
                 .settings = {80, 860},
                 .foldedStart = {80, kFoldedAboveScreenY},
                 .moreGames = {710, 860},
                 .camera = {708, 64},
                 .nextLevel = {1100, 780},
                 .openRestart = {80, 500},
                 .openLevel = {80, 620},
                 .openSound = {80, 740},
                 .cameraPopDelay = 2,
                 .sidePanelsOutNumber = kNoPanelSettingsOpen,
                 .nextLevelIn = {710, 790}},
    .moreGames = {.attention = AttentionForm::HeldSqueeze,
                  .pressFactor = 0.8f,
                  .spin = true,
                  .lockSeconds = 1.1f},
    .restart = {.scene = "DressupView"},
    .level = levelMap(Transition::Immediate),
    .next = throughLoading(5, Transition::Immediate),
    .snapshot = {.hidesNextLevel = false, .hidesPanelBackgrounds = true, .share = cameraShare(35)},
    .sidePanels = {.count = 8,
                   .y = 465,
                   .inX = 695,
                   .listWindow = {130, 400},
                   .firstItemOffset = 15,
                   .jumpToTopOnSlideIn = true,
                   .itemPatterns = {"sidepanel_Ribin_%d.png", "sidepanel_Earring_%d.png",
                                    "sidepanel_neckless_%d.png", "sidepanel_Top_%d.png",
                                    "sidepanel_Skirt_%d.png", "sidepanel_dress_%d.png",
                                    "sidepanel_soacks_%d.png", "sidepanel_shoes_%d.png"},
                   .itemEffects = {{{.picture = "Use_Ribin_%d.png"},
                                    {.picture = "use_earring_%d.png"},
                                    {.picture = "use_necklash_%d.png"},
                                    {.picture = "use_Top_%d.png"},
                                    {.picture = "use_Skirt_%d.png"},
                                    {.picture = "use_dress_%d.png"},
                                    {.picture = "Use_Soacks_%d.png"},
                                    {.picture = "use_shoes_%d.png"}}},
                   .cameraPanelNumber = kNoPanelCamera},
});

// Next goes straight to Level3Hair and not through LoadingScreen, so the target itself has to
// carry the level number 3. More games and camera sit at x 713, away from the fold-out column at x
// 55, and stay put when it opens.
constexpr LevelDescription kneetingSelection = checked({
    .className = "KneetingSelection",
    .backKeyTarget = "HelloWorld",
    .settings = {.z = 15,
                 .settings = {55, 840},
                 .foldedStart = {55, 840},
                 .moreGames = {713, 840},
                 .camera = {713, 740},
                 .nextLevel = {1100, 780},
                 .openRestart = {55, 540},
                 .openLevel = {55, 640},
                 .openSound = {55, 740},
                 .cameraPopDelay = 1},
    .moreGames = {.attention = AttentionForm::AlternatingSquash},
    .restart = {.scene = "KneetingSelection", .transition = Transition::Fade},
    .level = levelMap(Transition::Fade, 0),
    .next = {.scene = "Level3Hair", .transition = Transition::Fade, .levelNo = 3},
    .snapshot = {.share = bottomsShare(true)},
});

// Level1Kneeting copies this value, so a change here reaches that level too unless it overrides
// the field. Restart leads to KneetingSelection, for both levels. The three fold-out buttons need
// 300 design units below the settings button, which is how far camera (780 to 480) and more games
// (680 to 380) move while the panel is open.
constexpr LevelDescription paternSelection = checked({
    .className = "PaternSelection",
    .settings = {.z = 15,
                 .settings = {55, 880},
                 .foldedStart = {55, 880},
                 .moreGames = {55, 680},
                 .camera = {55, 780},
                 .nextLevel = {1100, 800},
                 .openRestart = {55, 580},
                 .openLevel = {55, 680},
                 .openSound = {55, 780},
                 .cameraPopDelay = 1,
                 .moreGamesWhileOpen = {.moves = true, .open = {55, 380}},
                 .cameraWhileOpen = {.moves = true, .open = {55, 480}},
                 .nextLevelIn = {710, 850}},
    .moreGames = {.attention = AttentionForm::AlternatingSquash},
    .restart = {.scene = "KneetingSelection", .transition = Transition::Fade},
    .level = levelMap(Transition::Fade, 0),
    .next = {.scene = "Level1Kneeting", .transition = Transition::Fade, .levelNo = 3},
    .snapshot = {.share = bottomsShare()},
});

// The knitting itself has the pattern choice's corner buttons; only its back key and next differ.
constexpr LevelDescription level1Kneeting = checked([] {
    // A local copy can be changed although paternSelection is constant, and the lambda still runs
    // at compile time. The result goes through checked again because its fields are no longer
    // those checked before.
    LevelDescription d = paternSelection;
    d.className = "Level1Kneeting";
    d.backKeyTarget = "HelloWorld";
    // The whole target is replaced, so nothing of the copied one remains: LevelNo becomes 2 here,
    // not 3.
    d.next = throughLoading(2, Transition::Fade);
    return d;
}());

}  // namespace vn::levels
