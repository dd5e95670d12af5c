// The loading screen: fills its bar by 1 % every 0.1 s while a pen and three dots move, then hands
// over to the scene that LevelNo names (the routing step); while the host says the asset pack is
// still arriving, the full bar waits for it. It takes no input: touches are claimed
// and ignored, and it has no back key.
#pragma once

#include <cstdint>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/progress_bar.h"

namespace vn {

class LoadingScreen : public eng::Layer {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    bool init();

    // One step of the bar, every 0.1 s.
    void loadingProcess(float);
    // The routing step, scheduled once the bar is full.
    void replaceScreen(float);

    bool onTouchBegan(const eng::Touch&) override { return true; }

  private:
    eng::ProgressBar* bar_ = nullptr;
    eng::Label* label_ = nullptr;
    std::int32_t shownPercentage_ = 0;
};

}  // namespace vn
