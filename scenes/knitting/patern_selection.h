// PaternSelection: the second knitting scene. The chosen thing stands large in the middle; each tap
// on one of its three pattern thumbnails puts that pattern on it and writes PatternNo, and the
// first tap brings in the next-level button to the knitting. Nodes belong to the scene tree;
// members observe.
#pragma once

#include <array>

#include "engine/sprite.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class PaternSelection : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() {
        return levels::paternSelection;
    }
    PaternSelection();

  protected:
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 location) override;

  private:
    void choosePattern(int row, int column);

    eng::Sprite* bigPattern = nullptr;
    eng::Sprite* patternPanel = nullptr;
    // Row r holds the thumbnails of thing r; only row ClothNo is ever on screen.
    std::array<std::array<eng::Sprite*, 3>, 3> patternThumbs{};
};

}  // namespace vn
