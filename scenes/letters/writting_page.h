// The diary writing page, shown after the main menu's lock opens: a pen glides along the page line
// by line while the finished diary text is uncovered from the top down, by erasing a strip at a
// time out of an opaque canvas that covers it. About 29 s later the level map follows; skip or the
// back key leave earlier (the back key is the level frame's). The scene keeps the canvas and the
// eraser strip alive through its node tree.
#pragma once

#include "engine/canvas.h"
#include "engine/sprite.h"
#include "scenes/kit/description_parts.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class WrittingPage : public LevelScene {
  public:
    WrittingPage();
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() { return kDescription; }

    // Covers the page again: the canvas holds the background and dot lines, the text is hidden.
    void clearTexture();
    // Erases the strip's shape out of the canvas's alpha, uncovering the text beneath it.
    void drawTexture();
    // Starts the pen's next line; stops the pen once it has gone below the page.
    void MovePen(float);
    // Sinks the eraser strip one step and erases under it; at the bottom, on to the level map.
    void MoveBackBrush(float);

  protected:
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 location) override;

  private:
    void startPenLine();

    eng::Sprite* background_ = nullptr;
    eng::Sprite* dotLines_ = nullptr;
    eng::Sprite* text_ = nullptr;
    eng::Canvas* canvas_ = nullptr;
    eng::Sprite* eraser_ = nullptr;
    eng::Sprite* pen_ = nullptr;
    eng::ActionRef penSweep_;  // one line's sweep from the left margin to the right
    eng::Sprite* skip_ = nullptr;
    static constexpr LevelDescription kDescription =
        checked({.className = "WrittingPage", .hasSettingsPanel = false});
};

}  // namespace vn
