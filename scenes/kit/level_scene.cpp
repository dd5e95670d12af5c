#include "scenes/kit/level_scene.h"

#include "app/build_constants.h"
#include "app/game_state.h"
#include "app/host/host.h"
#include "app/scene_registry.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/random.h"
#include "engine/texture.h"

namespace vn {

namespace {
constexpr std::array<std::string_view, 4> kCheers = {"awesome_01.mp3", "good.mp3", "great.mp3",
                                                     "wow.mp3"};
}  // namespace

LevelScene::LevelScene(const LevelDescription& description) : desc_(description) {}

bool LevelScene::init() {
    setStartingValues();
    if (desc_.moreGames.lockSeconds > 0) moreReady = true;
    // Before anything of this scene loads, so the previous scene's pictures can go.
    if (desc_.purgesTextures) eng::textures::purgeUnused();
    const ScreenScale scale = ScreenScale::ofVisibleSize();
    sx = scale.sx;
    sy = scale.sy;
    buildContent();
    if (desc_.sidePanels.count > 0) setSidePanel();
    if (desc_.hasSettingsPanel) {
        setSettingPanel();
        makeSnapshotSprites();
    }
    enableTouch();
    enableKeys();
    return true;
}

bool LevelScene::onTouchBegan(const eng::Touch& touch) {
    const eng::Vec2 p = convertToNodeSpace(touch.location);
    if (!desc_.hasSettingsPanel) {
        sceneTouchBegan(p);
        return true;
    }
    // The camera's opacity is the snapshot state: 254 while a snapshot is taken or shown.
    if (cameraButton->opacity() == 255) {
        settingsChecks(p);
        if (!desc_.sceneChecksAfterCamera) sceneTouchBegan(p);
        cameraCheck(p);
        if (desc_.sceneChecksAfterCamera) sceneTouchBegan(p);
    }
    previewChecks(touch.location);
    return true;
}

void LevelScene::onKeyReleased(int keyCode) {
    if (keyCode != eng::kKeyBack) return;
    eng::director().replaceScene(createSceneNamed(desc_.backKeyTarget), kKitFadeSeconds);
}

void LevelScene::playGuarded(std::string_view file) { playGuardedEffect(file); }

void LevelScene::TapSound() { playGuarded(kTapSound); }

void LevelScene::tooltapSound() {
    if (!desc_.sounds.toolTap.empty()) playGuarded(desc_.sounds.toolTap);
}

void LevelScene::panelItemTapSound() {
    if (MUSIC != 1) return;
    if (!desc_.sounds.panelItemTap.empty()) eng::audio().playEffect(desc_.sounds.panelItemTap);
    if (desc_.sounds.panelItemCheers) eng::audio().playEffect(randomCheer());
}

void LevelScene::nexttapSound() {
    if (!desc_.sounds.nextTap.empty()) playGuarded(desc_.sounds.nextTap);
}

void LevelScene::playCheer() {
    if (MUSIC != 1) return;
    eng::audio().playEffect("UseDress.mp3");
    eng::audio().stopAllEffects();
    eng::audio().playEffect(randomCheer());
}

std::string_view LevelScene::randomCheer() {
    return kCheers[std::size_t(eng::randomInt(0, int(kCheers.size()) - 1))];
}

void LevelScene::moreEnable(float) { moreReady = true; }
void LevelScene::toolTouchEnabled(float) { toolLock = false; }
void LevelScene::nextprevEnabled(float) { nextPrevLock = false; }
void LevelScene::settingTouchEnabled(float) { settingsLock = false; }
void LevelScene::isSettingButtonEnabled(float) { panelButtonsEnabled = settingsOpen; }

void LevelScene::pressPulse(eng::Node* button, float factor, float seconds) {
    vn::pressPulse(button, factor, uniform(), seconds);
}

void LevelScene::goTo(const SceneTarget& target) {
    if (target.levelNo != kLevelNoUnchanged) LevelNo = target.levelNo;
    if (target.advert) host().openURL(build::kAdUnitId);
    eng::director().replaceScene(createSceneNamed(target.scene),
                                 target.transition == Transition::Fade ? kKitFadeSeconds : 0);
}

bool LevelScene::hit(const eng::Node* button, eng::Vec2 p) const {
    return button && button->boundingBox().contains(p);
}

}  // namespace vn
