/*
 * Gives menu scenes a guarded tap sound and a more-games button that ignores taps until moreEnable
 * unlocks it; a derived scene must set moreGames_ and scale_ before it calls moreGamesCheck.
 */
#include "scenes/shell/menu_layer.h"

namespace vn {
namespace {

constexpr float kMoreGamesPress = 0.8f;
constexpr float kMoreGamesLockSeconds = 1.1f;

}  // namespace

void MenuLayer::TapSound() { playGuardedEffect(kTapSound); }

void MenuLayer::moreEnable(float) { moreGamesEnabled_ = true; }

void MenuLayer::moreGamesCheck(eng::Vec2 p) {
    if (!moreGames_->boundingBox().contains(p) || !moreGamesEnabled_) return;
    moreGamesEnabled_ = false;
    eng::scheduleOnce(*this, &MenuLayer::moreEnable, kMoreGamesLockSeconds);
    moreGamesTapped(moreGames_, kMoreGamesPress, false, scale_);
}

}  // namespace vn
