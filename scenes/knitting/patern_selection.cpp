#include "scenes/knitting/patern_selection.h"

#include "app/game_state.h"
#include "engine/action.h"

namespace vn {

namespace {
// Where the chosen thing's three thumbnails sit on the panel, column 1 to 3.
constexpr std::array<eng::Vec2, 3> kThumbPlaces{{{159, 126}, {407, 124}, {618, 132}}};
constexpr float kPanelY = 111;
// Off screen, in layer points: where the rows of the things not chosen wait.
constexpr float kParkedX = 10000;
}  // namespace

eng::Ref<eng::Scene> PaternSelection::createScene() { return createLevelScene<PaternSelection>(); }

PaternSelection::PaternSelection() : LevelScene(description()) {}

void PaternSelection::buildContent() {
    addSprite("KneetingSeletion_bg.png", kDesignCentre);
    bigPattern = addSprite(numberedName("Pattern_%d_%d.png", {ClothNo, 2}), kDesignCentre);
    patternPanel = addSprite("Pattern_panel.png", {384, kPanelY});

    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            eng::Sprite* thumb =
                addSprite(numberedName("pnl_Pattern_%d_%d.png", {row, column}), {0, kPanelY});
            thumb->setPosition(kParkedX, kPanelY * sy);
            patternThumbs[row - 1][column - 1] = thumb;
        }
    }
    hideForSnapshot(patternPanel);
    // Only the chosen thing's row comes onto the panel (and out of the snapshot).
    if (ClothNo >= 1 && ClothNo <= 3) {
        for (int column = 1; column <= 3; ++column) {
            eng::Sprite* thumb = patternThumbs[ClothNo - 1][column - 1];
            thumb->setPosition(at(kThumbPlaces[column - 1]));
            hideForSnapshot(thumb);
        }
    }
}

void PaternSelection::sceneTouchBegan(eng::Vec2 location) {
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            if (patternThumbs[row - 1][column - 1]->boundingBox().contains(location)) {
                choosePattern(row, column);
            }
        }
    }
}

void PaternSelection::choosePattern(int row, int column) {
    TapSound();
    // Opacity 254 marks a next-level button that has already come in.
    if (nextLevelButton->opacity() == 255) {
        nextLevelButton->setOpacity(254);
        bringInNextLevel();
    }
    playGuarded("UseDress.mp3");
    playGuarded(randomCheer());
    addBurst(*this, "PatternChange.plist", kDesignCentre, screenScale());
    bigPattern->setPicture(numberedName("Pattern_%d_%d.png", {row, column}));
    PatternNo = column;
}

}  // namespace vn
