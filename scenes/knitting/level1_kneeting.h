// Level1Kneeting: the knitting itself. Sideways strokes anywhere knit the piece one step per stroke
// (a step waits for a 0.1 s pause in sideways movement); after 100 steps the next sideways move
// completes it. A side list of five colours starts the piece over. Nodes belong to the scene tree.
#pragma once

#include <array>
#include <string_view>

#include "engine/button.h"
#include "engine/progress_bar.h"
#include "engine/sprite.h"
#include "scenes/kit/description_parts.h"
#include "scenes/kit/level_scene.h"
#include "scenes/knitting/patern_selection.h"

namespace vn {

class Level1Kneeting : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() { return kDescription; }
    Level1Kneeting();

    // One knitting step: the gauge grows 1 %, the piece grows and sinks 5 points.
    void loadingProcess(float elapsed);

    // Began remembers where the finger is before the kit checks; every move of a claimed touch
    // rubs, whatever the settings or snapshot state; the end stops the hands.
    bool onTouchBegan(const eng::Touch& touch) override;
    void onTouchMoved(const eng::Touch& touch) override;
    void onTouchEnded(const eng::Touch& touch) override;

  protected:
    void buildContent() override;

  private:
    void startHands();
    void complete();
    void colourChosen(int colour, eng::Button::TouchEvent type);

    eng::Sprite* background = nullptr;
    eng::Sprite* slider = nullptr;
    std::array<eng::Sprite*, 6> sliderArrows{};
    std::array<eng::Sprite*, 6> hintArrows{};
    // Opacity 254 on the knitted piece marks a completed piece.
    eng::ProgressBar* knitBar = nullptr;
    eng::ProgressBar* patternBar = nullptr;
    eng::Sprite* leftHand = nullptr;
    eng::Sprite* rightHand = nullptr;
    eng::Sprite* backPiece = nullptr;
    eng::ProgressBar* frontBar = nullptr;
    eng::Sprite* colourPanel = nullptr;
    bool handsMoving = false;
    float lastTouchX = 0;

    // The knitting itself has the pattern choice's corner buttons; only its back key and next
    // differ.
    static constexpr LevelDescription kDescription = checked([] {
        LevelDescription d = PaternSelection::description();
        d.className = "Level1Kneeting";
        d.backKeyTarget = "HelloWorld";
        d.next = throughLoading(2, Transition::Fade);
        return d;
    }());
};

}  // namespace vn
