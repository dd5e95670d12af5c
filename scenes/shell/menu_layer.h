// What the main menu and the level map share: the design-to-screen scale, the tap sound, and the
// more-games button that asks the host for more games and is locked for 1.1 s after each tap.
// The scene's tree owns the button; the layer keeps an observer. Main thread, touch handlers.
#pragma once

#include "engine/layer.h"
#include "engine/sprite.h"
#include "scenes/scene_basics.h"

namespace vn {

class MenuLayer : public eng::Layer {
  public:
    void TapSound();
    void moreEnable(float);

  protected:
    // The more-games tap: when p is on the button and it is not locked, the button pulses, the tap
    // sounds, the lock starts and the host is asked for more games.
    void moreGamesCheck(eng::Vec2 p);

    ScreenScale scale_;
    eng::Sprite* moreGames_ = nullptr;

  private:
    bool moreGamesEnabled_ = true;
};

}  // namespace vn
