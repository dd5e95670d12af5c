// CardDecoration: level 5, a card decorated in seven steps. Each of the seven tool buttons (on two
// pages, turned by the arrows under them) slides its side panel in and shows the card face its
// items go on: the front (shade or pattern, border, tag), the back (seal, stamp) or the letter
// inside (lips print). An item puts its picture on its layer with a sparkle of that picture, and
// the last tool brings in the next button, straight on to the mail box. The scene tree owns every
// node; the members are observers. Handlers and timers run on the main thread inside the frame.
#pragma once

#include <array>

#include "engine/sprite.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class CardDecoration : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() {
        return levels::cardDecoration;
    }
    CardDecoration();

    static constexpr int kTools = 7;
    // The decoration layers over the cover, in drawing order.
    enum Layer { Shade, Border, Tag, Stamp, Seal, Lips, kLayers };

    [[nodiscard]] int toolPage() const { return toolPage_; }

  protected:
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 location) override;
    void sidePanelItem(int panel, int item) override;

  private:
    // Turns to page 0 (tools 1-4) or 1 (tools 5-7); `pressed` is the arrow that asked.
    void turnToPage(int page, eng::Sprite* pressed);
    void chooseTool(int tool);
    void showFace(int face);

    eng::Sprite* cover = nullptr;
    std::array<eng::Sprite*, kLayers> layers{};
    std::array<eng::Sprite*, kTools + 1> tools{};  // by tool number; index 0 unused
    eng::Sprite* toolMarker = nullptr;
    eng::Sprite* toolStrip = nullptr;
    eng::Sprite* nextPageArrow = nullptr;
    eng::Sprite* prevPageArrow = nullptr;
    int toolPage_ = 0;  // 0: tools 1-4 shown, 1: tools 5-7
};

}  // namespace vn
