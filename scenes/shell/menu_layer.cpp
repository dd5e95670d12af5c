#include "scenes/shell/menu_layer.h"

#include "app/host/host.h"

namespace vn {
namespace {

constexpr float kPressSeconds = 0.2f;
constexpr float kMoreGamesPress = 0.8f;
constexpr float kMoreGamesLockSeconds = 1.1f;

}  // namespace

void MenuLayer::TapSound() { playGuardedEffect(kTapSound); }

void MenuLayer::moreEnable(float) { moreGamesEnabled_ = true; }

void MenuLayer::moreGamesCheck(eng::Vec2 p) {
    if (!moreGames_->boundingBox().contains(p) || !moreGamesEnabled_) return;
    pressFeedback(moreGames_, kMoreGamesPress);
    TapSound();
    moreGamesEnabled_ = false;
    scheduleOnce(&MenuLayer::moreEnable, kMoreGamesLockSeconds);
    host().openURL("moreshow");
}

void MenuLayer::pressFeedback(eng::Sprite* sprite, float factor) {
    sprite->runAction(eng::act::sequence(eng::act::scaleTo(kPressSeconds, factor * scale_.avg()),
                                         eng::act::scaleTo(kPressSeconds, scale_.avg())));
}

}  // namespace vn
