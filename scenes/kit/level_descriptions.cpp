#include "app/game_state.h"
#include "scenes/kit/level_description.h"

namespace vn::levels {

namespace {

constexpr SceneTarget levelMap(Transition transition, int levelNo = kLevelNoUnchanged) {
    return {"LevelScreen", transition, levelNo, false};
}

constexpr SceneTarget throughLoading(int levelNo, Transition transition) {
    return {"LoadingScreen", transition, levelNo, true};
}

constexpr ShareStyle cameraShare(float buttonY) {
    return {false, "camera_sound.mp3", 0.9f, 0.8f, buttonY, 1.1f};
}

constexpr ShareStyle bottomsShare(bool tapSoundFirst = false) {
    return {tapSoundFirst, "Bottoms.mp3", 1, 1, 40, 1};
}

constexpr MoreGamesBehaviour formA{AttentionForm::A, 0.9f, false, 0};

}  // namespace

const LevelDescription writtingPage = [] {
    LevelDescription d;
    d.className = "WrittingPage";
    d.hasSettingsPanel = false;
    return d;
}();

const LevelDescription cardDecoration = [] {
    LevelDescription d;
    d.className = "CardDecoration";
    d.purgesTextures = true;
    d.sounds = {"menuitemclick.mp3", "UseDress.mp3", true, {}};
    auto& s = d.settings;
    s.z = 16;
    s.settings = {80, 870};
    s.foldedStart = {80, 7747};
    s.moreGames = {80, 770};
    s.camera = {710, 870};
    s.nextLevel = {1100, 770};
    s.openRestart = {80, 570};
    s.openLevel = {80, 670};
    s.openSound = {80, 770};
    s.cameraPopDelay = 2;
    s.moreGamesWhileOpen = {true, {80, 470}, true};
    s.sidePanelsOutNumber = 12;
    s.nextLevelIn = {710, 770};
    d.moreGames = {AttentionForm::B, 0.8f, true, 1.1f};
    d.restart = {"CardDecoration"};
    d.level = levelMap(Transition::Immediate);
    d.next = {"MailView"};
    d.snapshot = {false, true, false, cameraShare(35)};
    auto& p = d.sidePanels;
    p.count = 7;
    p.y = 465;
    p.inX = 705;
    p.listWindow = {130, 400};
    p.firstItemOffset = 15;
    p.jumpToTopOnSlideIn = true;
    p.itemPatterns = {"Panel_Shaden_%d.png", "Panel_Border_%d.png", "Panel_Patern_%d.png",
                      "Panel_Tag_%d.png",    "Panel_Seal_%d.png",   "Panel_Stamp_%d.png",
                      "Panel_Lips_%d.png"};
    p.itemEffects = {{{.picture = "Use_Shaden_%d.png"},
                      {.picture = "Use_Border_%d.png"},
                      {.picture = "Use_Patern_%d.png"},
                      {.picture = "Use_Tag_%d.png"},
                      {.picture = "Use_Seal_%d.png"},
                      {.picture = "Use_Stamp_%d.png"},
                      {.picture = "Use_MailLips_%d.png", .globals = {&MAILLIPS}}}};
    p.cameraPanelNumber = 15;
    return d;
}();

const LevelDescription mailView = [] {
    LevelDescription d;
    d.className = "MailView";
    d.purgesTextures = true;
    d.sounds = {"dressupclick.mp3", {}, false, {}};
    auto& s = d.settings;
    s.z = 16;
    s.settings = {80, 850};
    s.foldedStart = {80, 850};
    s.moreGames = {710, 850};
    s.camera = {708, 64};
    s.nextLevel = {1100, 750};
    s.openRestart = {80, 490};
    s.openLevel = {80, 610};
    s.openSound = {80, 730};
    s.cameraPopDelay = 2;
    s.nextLevelIn = {710, 770};
    d.moreGames = {AttentionForm::B, 0.8f, true, 0};
    d.restart = {"MailView"};
    d.level = levelMap(Transition::Immediate);
    d.next = throughLoading(6, Transition::Immediate);
    d.sceneChecksAfterCamera = true;
    d.snapshot = {false, false, false, cameraShare(35)};
    return d;
}();

const LevelDescription makeupView = [] {
    LevelDescription d;
    d.className = "MakeupView";
    d.purgesTextures = true;
    d.sounds = {"dressupclick.mp3", "panelitemselect.mp3", false, "menuitemclick.mp3"};
    auto& s = d.settings;
    s.z = 15;
    s.settings = {55, 860};
    s.foldedStart = {55, 860};
    s.moreGames = {55, 660};
    s.camera = {55, 760};
    s.nextLevel = {1100, 800};
    s.openRestart = {55, 560};
    s.openLevel = {55, 660};
    s.openSound = {55, 760};
    s.cameraPopDelay = 1;
    s.moreGamesWhileOpen = {true, {55, 360}, false};
    s.cameraWhileOpen = {true, {55, 460}, false};
    d.moreGames = formA;
    d.restart = {"MakeupView", Transition::Fade};
    d.level = levelMap(Transition::Fade, 0);
    d.next = throughLoading(3, Transition::Fade);
    d.snapshot = {true, true, false, bottomsShare()};
    auto& p = d.sidePanels;
    p.count = 8;
    p.itemsPerPanel = 7;
    p.noneItemFirst = true;
    p.y = 490;
    p.inX = 710;
    p.listAt = {10, 77};
    p.listWindow = {130, 390};
    p.scrollBar = true;
    p.itemPatterns = {"Makeup_Pnl_EyeBraw_%d.png",   "Makeup_Pnl_Blusher_%d.png",
                      "Makeup_Pnl_EyeShadaw_%d.png", "Makeup_Pnl_EyeLanier_%d.png",
                      "Makeup_Pnl_Maskara_%d.png",   "Makeup_Pnl_Lips_%d.png",
                      "Makeup_Pnl_EyeBall_%d.png",   "Makeup_Pnl_Earrings_%d.png"};
    // The six painted categories hide their layer set; painting shows the chosen item.
    p.itemEffects = {{{.globals = {&EYEBROWNO}, .onLayerSet = OnLayerSet::HideAll},
                      {.globals = {&BLUSHERNO}, .onLayerSet = OnLayerSet::HideAll},
                      {.globals = {&EYESHADOWNO}, .onLayerSet = OnLayerSet::HideAll},
                      {.globals = {&EYELINERNO}, .onLayerSet = OnLayerSet::HideAll},
                      {.globals = {&MASKARA, &MASKARANO}, .onLayerSet = OnLayerSet::HideAll},
                      {.globals = {&LIPSNO}, .onLayerSet = OnLayerSet::HideAll},
                      {.picture = "use_eyeball_%d.png", .globals = {&EYEBALLNO}},
                      {.picture = "use_earring_%d.png",
                       .itemZeroPicture = "use_blank_image.png",
                       .globals = {&EARRINGNO}}}};
    p.cameraPanelNumber = 15;
    return d;
}();

const LevelDescription level3Hair = [] {
    LevelDescription d;
    d.className = "Level3Hair";
    d.sounds = {"button_tap.mp3", {}, false, {}};
    auto& s = d.settings;
    s.z = 16;
    s.settings = {62, 732};
    s.foldedStart = {62, 732};
    s.moreGames = {60, 850};
    s.camera = {63, 245};
    s.nextLevel = {1100, 865};
    s.openRestart = {62, 462};
    s.openLevel = {62, 552};
    s.openSound = {62, 642};
    s.cameraPopDelay = 2;
    s.sidePanelsOutNumber = 17;
    d.moreGames = {AttentionForm::C, 0.9f, false, 0.5f};
    d.restart = {"Level3Hair"};
    d.level = levelMap(Transition::Immediate);
    d.next = throughLoading(4, Transition::Immediate);
    d.snapshot = {true, false, true, cameraShare(40)};
    auto& p = d.sidePanels;
    p.count = 3;
    p.y = 500;
    p.inX = 700;
    p.listWindow = {130, 390};
    p.itemPatterns = {"SidePanel_Hair_%d.png", "SidePanel_Haircolr_%d.png",
                      "SidePanel_Ribbin_%d.png"};
    p.itemEffects = {{{.globals = {&HairNo}},
                      {.globals = {&ColorNo}},
                      {.picture = "Use_Ribin_%d.png", .globals = {&RIBINNO}}}};
    p.cameraPanelNumber = 10;
    return d;
}();

const LevelDescription dressupView = [] {
    LevelDescription d;
    d.className = "DressupView";
    d.purgesTextures = true;
    d.sounds = {"dressupclick.mp3", "panelitemselect.mp3", false, {}};
    auto& s = d.settings;
    s.z = 16;
    s.settings = {80, 860};
    s.foldedStart = {80, 7747};
    s.moreGames = {710, 860};
    s.camera = {708, 64};
    s.nextLevel = {1100, 780};
    s.openRestart = {80, 500};
    s.openLevel = {80, 620};
    s.openSound = {80, 740};
    s.cameraPopDelay = 2;
    s.sidePanelsOutNumber = 12;
    s.nextLevelIn = {710, 790};
    d.moreGames = {AttentionForm::B, 0.8f, true, 1.1f};
    d.restart = {"DressupView"};
    d.level = levelMap(Transition::Immediate);
    d.next = throughLoading(5, Transition::Immediate);
    d.snapshot = {false, true, false, cameraShare(35)};
    auto& p = d.sidePanels;
    p.count = 8;
    p.y = 465;
    p.inX = 695;
    p.listWindow = {130, 400};
    p.firstItemOffset = 15;
    p.jumpToTopOnSlideIn = true;
    p.itemPatterns = {"sidepanel_Ribin_%d.png",    "sidepanel_Earring_%d.png",
                      "sidepanel_neckless_%d.png", "sidepanel_Top_%d.png",
                      "sidepanel_Skirt_%d.png",    "sidepanel_dress_%d.png",
                      "sidepanel_soacks_%d.png",   "sidepanel_shoes_%d.png"};
    p.itemEffects = {{{.picture = "Use_Ribin_%d.png"},
                      {.picture = "use_earring_%d.png"},
                      {.picture = "use_necklash_%d.png"},
                      {.picture = "use_Top_%d.png"},
                      {.picture = "use_Skirt_%d.png"},
                      {.picture = "use_dress_%d.png"},
                      {.picture = "Use_Soacks_%d.png"},
                      {.picture = "use_shoes_%d.png"}}};
    p.cameraPanelNumber = 15;
    return d;
}();

const LevelDescription kneetingSelection = [] {
    LevelDescription d;
    d.className = "KneetingSelection";
    d.backKeyTarget = "HelloWorld";
    auto& s = d.settings;
    s.z = 15;
    s.settings = {55, 840};
    s.foldedStart = {55, 840};
    s.moreGames = {713, 840};
    s.camera = {713, 740};
    s.nextLevel = {1100, 780};
    s.openRestart = {55, 540};
    s.openLevel = {55, 640};
    s.openSound = {55, 740};
    s.cameraPopDelay = 1;
    d.moreGames = formA;
    d.restart = {"KneetingSelection", Transition::Fade};
    d.level = levelMap(Transition::Fade, 0);
    d.next = {"Level3Hair", Transition::Fade, 3, false};
    d.snapshot = {true, false, false, bottomsShare(true)};
    return d;
}();

const LevelDescription paternSelection = [] {
    LevelDescription d;
    d.className = "PaternSelection";
    auto& s = d.settings;
    s.z = 15;
    s.settings = {55, 880};
    s.foldedStart = {55, 880};
    s.moreGames = {55, 680};
    s.camera = {55, 780};
    s.nextLevel = {1100, 800};
    s.openRestart = {55, 580};
    s.openLevel = {55, 680};
    s.openSound = {55, 780};
    s.cameraPopDelay = 1;
    s.moreGamesWhileOpen = {true, {55, 380}, false};
    s.cameraWhileOpen = {true, {55, 480}, false};
    d.moreGames = formA;
    d.restart = {"KneetingSelection", Transition::Fade};
    d.level = levelMap(Transition::Fade, 0);
    d.next = {"Level1Kneeting", Transition::Fade, 3, false};
    d.snapshot = {true, false, false, bottomsShare()};
    return d;
}();

const LevelDescription level1Kneeting = [] {
    LevelDescription d = paternSelection;
    d.className = "Level1Kneeting";
    d.backKeyTarget = "HelloWorld";
    d.next = throughLoading(2, Transition::Fade);
    return d;
}();

const std::array<const LevelDescription*, 8> withSettingsPanel = {
    &cardDecoration, &dressupView,       &mailView,        &makeupView,
    &level3Hair,     &kneetingSelection, &paternSelection, &level1Kneeting};

}  // namespace vn::levels
