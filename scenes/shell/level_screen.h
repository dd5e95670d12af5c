// The level map: five swinging level buttons, a home button and a more-games button. A level button
// writes its number into LevelNo, bursts, asks the host for an advert and half a second later moves
// on through the loading screen; home goes back to the main menu through the loading screen, the
// back key straight to the main menu.
#pragma once

#include <array>

#include "engine/sprite.h"
#include "scenes/shell/menu_layer.h"

namespace vn {

class LevelScreen : public MenuLayer {
  public:
    static constexpr int kLevels = 5;

    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    bool init();

    // On to a new loading screen behind a 1 s fade.
    void replaceScreen(float);

    bool onTouchBegan(const eng::Touch& touch) override;
    void onKeyReleased(int keyCode) override;

  private:
    std::array<eng::Sprite*, kLevels + 1> levelButtons_{};  // indexed 1-5
    eng::Sprite* home_ = nullptr;
};

}  // namespace vn
