/*
 * Carries out what the kit's descriptions ask for: sounds that respect MUSIC, button locks, and
 * the change from one scene to the next. startFrame has to run before other code uses sx and sy,
 * which are 0 until then. Timers later clear the locks, and goTo turns a SceneTarget into a scene
 * change.
 */
#include "scenes/kit/level_frame.h"

#include <array>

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

void LevelFrame::startFrame() {
    // The flag is only ever raised here; without a lock time it stays false until moreEnable runs.
    if (desc_.moreGames.lockSeconds > 0) moreReady = true;
    // Before anything of this scene loads, so the previous scene's pictures can go.
    if (desc_.purgesTextures) eng::textures::purgeUnused();
    const ScreenScale scale = ScreenScale::ofVisibleSize();
    sx = scale.sx;
    sy = scale.sy;
}

void LevelFrame::onKeyReleased(int keyCode) {
    if (keyCode != eng::kKeyBack) return;
    eng::director().replaceScene(createSceneNamed(desc_.backKeyTarget), kKitFadeSeconds);
}

void LevelFrame::playGuarded(std::string_view file) { playGuardedEffect(file); }

void LevelFrame::TapSound() { playGuarded(kTapSound); }

void LevelFrame::tooltapSound() {
    if (!desc_.sounds.toolTap.empty()) playGuarded(desc_.sounds.toolTap);
}

void LevelFrame::panelItemTapSound() {
    if (MUSIC != 1) return;
    if (!desc_.sounds.panelItemTap.empty()) eng::audio().playEffect(desc_.sounds.panelItemTap);
    if (desc_.sounds.panelItemCheers) eng::audio().playEffect(randomCheer());
}

void LevelFrame::nexttapSound() {
    if (!desc_.sounds.nextTap.empty()) playGuarded(desc_.sounds.nextTap);
}

void LevelFrame::playCheer() {
    if (MUSIC != 1) return;
    eng::audio().playEffect("UseDress.mp3");
    // Stopping has to come before the cheer, or it would silence the cheer as well.
    eng::audio().stopAllEffects();
    eng::audio().playEffect(randomCheer());
}

std::string_view LevelFrame::randomCheer() {
    return kCheers[std::size_t(eng::randomInt(0, int(kCheers.size()) - 1))];
}

void LevelFrame::moreEnable(float) { moreReady = true; }
void LevelFrame::toolTouchEnabled(float) { toolLock = false; }
void LevelFrame::nextprevEnabled(float) { nextPrevLock = false; }

void LevelFrame::pressPulse(eng::Node* button, float factor, float seconds) {
    // The vn:: prefix is needed, since the member overloads hide the free function of the same
    // name.
    vn::pressPulse(button, factor, uniform(), seconds);
}

void LevelFrame::goTo(const SceneTarget& target) {
    // Written before the new scene is created, so its initialisation can already read the number.
    if (target.levelNo != kLevelNoUnchanged) LevelNo = target.levelNo;
    if (target.advert) host().openURL(build::kAdUnitId);
    // An empty scene name means the running level again, built anew.
    const std::string_view scene = target.scene.empty() ? description().className : target.scene;
    eng::director().replaceScene(createSceneNamed(scene),
                                 target.transition == Transition::Fade ? kKitFadeSeconds : 0);
}

}  // namespace vn
