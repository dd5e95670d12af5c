// The level map: five swinging level buttons, a home button and a more-games button. A level button
// writes its number into LevelNo, bursts, asks the host for an advert and half a second later moves
// on through the loading screen; home goes back to the main menu through the loading screen, the
// back key straight to the main menu.
#pragma once

#include <array>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "scenes/shell/shell_scene.h"

namespace vn {

class LevelScreen : public eng::Layer {
  public:
    static constexpr int kLevels = 5;

    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    [[nodiscard]] static eng::Ref<LevelScreen> create();
    bool init();

    void TapSound();
    void moreEnable(float);
    // On to a new loading screen behind a 1 s fade.
    void replaceScreen(float);

    bool onTouchBegan(const eng::Touch& touch) override;
    void onKeyReleased(int keyCode) override;

  private:
    ScreenScale scale_;
    bool moreGamesEnabled_ = true;
    std::array<eng::Sprite*, kLevels + 1> levelButtons_{};  // indexed 1-5
    eng::Sprite* moreGames_ = nullptr;
    eng::Sprite* home_ = nullptr;
};

}  // namespace vn
