// PaternSelection: the second knitting scene. The chosen thing stands large in the middle; each tap
// on one of its three pattern thumbnails puts that pattern on it and writes PatternNo, and the
// first tap brings in the next-level button to the knitting. Nodes belong to the scene tree;
// members observe.
#pragma once

#include <array>

#include "engine/sprite.h"
#include "scenes/kit/description_parts.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class PaternSelection : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() { return kDescription; }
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

    // This level's kit: where its buttons sit and lead, its sounds, snapshot and side panels.
    static constexpr LevelDescription kDescription = checked({
        .className = "PaternSelection",
        .settings = {.z = 15,
                     .settings = {55, 880},
                     .foldedStart = {55, 880},
                     .moreGames = {55, 680},
                     .camera = {55, 780},
                     .nextLevel = {1100, 800},
                     .openRestart = {55, 580},
                     .openLevel = {55, 680},
                     .openSound = {55, 780},
                     .cameraPopDelay = 1,
                     .moreGamesWhileOpen = {.moves = true, .open = {55, 380}},
                     .cameraWhileOpen = {.moves = true, .open = {55, 480}},
                     .nextLevelIn = {710, 850}},
        .moreGames = {.attention = AttentionForm::AlternatingSquash},
        .restart = {.scene = "KneetingSelection", .transition = Transition::Fade},
        .level = levelMap(Transition::Fade, 0),
        .next = {.scene = "Level1Kneeting", .transition = Transition::Fade, .levelNo = 3},
        .snapshot = {.share = bottomsShare()},
    });
};

}  // namespace vn
