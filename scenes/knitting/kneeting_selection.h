// KneetingSelection: the first knitting scene. Three things to knit page past with two arrows; a
// tap on the one on show writes ClothNo and fades on to the pattern choice. The scene tree owns
// every node; the members are observers. Handlers and timers run on the main thread inside the
// frame.
#pragma once

#include <array>

#include "engine/sprite.h"
#include "scenes/kit/description_parts.h"
#include "scenes/kit/level_scene.h"

namespace vn {

class KneetingSelection : public LevelScene {
  public:
    [[nodiscard]] static eng::Ref<eng::Scene> createScene();
    // What makes the level's kit its own; its className names the class in the scene table.
    [[nodiscard]] static constexpr const LevelDescription& description() { return kDescription; }
    KneetingSelection();

    // Releases the arrows and shows the ones that have somewhere to go from the page on show.
    void nextprevEnabled(float elapsed) override;
    void replaceScreen(float elapsed);

  protected:
    void buildContent() override;
    void sceneTouchBegan(eng::Vec2 location) override;

  private:
    void lockArrows();
    void pageForward();
    void pageBack();
    void choose(int choice);
    void slide(int choice, eng::Vec2 to);

    std::array<eng::Sprite*, 3> selectionItems{};
    eng::Sprite* nextArrow = nullptr;
    eng::Sprite* prevArrow = nullptr;
    int pageIndex = 0;  // 0 shows choice 1

    // This level's kit: where its buttons sit and lead, its sounds, snapshot and side panels.
    static constexpr LevelDescription kDescription = checked({
        .className = "KneetingSelection",
        .backKeyTarget = "HelloWorld",
        .settings = {.z = 15,
                     .settings = {55, 840},
                     .foldedStart = {55, 840},
                     .moreGames = {713, 840},
                     .camera = {713, 740},
                     .nextLevel = {1100, 780},
                     .openRestart = {55, 540},
                     .openLevel = {55, 640},
                     .openSound = {55, 740},
                     .cameraPopDelay = 1},
        .moreGames = {.attention = AttentionForm::AlternatingSquash},
        .restart = {.scene = "KneetingSelection", .transition = Transition::Fade},
        .level = levelMap(Transition::Fade, 0),
        .next = {.scene = "Level3Hair", .transition = Transition::Fade, .levelNo = 3},
        .snapshot = {.share = bottomsShare(true)},
    });
};

}  // namespace vn
