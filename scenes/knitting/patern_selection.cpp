#include "scenes/knitting/patern_selection.h"

#include "app/game_state.h"
#include "engine/action.h"
#include "engine/director.h"
#include "scenes/knitting/knitting_shared.h"

namespace vn {

namespace {
// Where the chosen thing's three thumbnails sit on the panel, column 1 to 3.
constexpr std::array<eng::Vec2, 3> kThumbPlaces{{{159, 126}, {407, 124}, {618, 132}}};
constexpr float kParkedX = 10000;
}  // namespace

eng::Ref<eng::Scene> PaternSelection::createScene() { return createLevelScene<PaternSelection>(); }

PaternSelection::PaternSelection() : LevelScene(levels::paternSelection) {}

void PaternSelection::buildContent() {
    const eng::Size visible = eng::director().visibleSize();
    const eng::Vec2 centre{visible.width / 2, visible.height / 2};

    auto background = eng::Sprite::create("KneetingSeletion_bg.png");
    background->setScale(sx, sy);
    background->setPosition(centre);
    addChild(std::move(background), 0);

    auto big = eng::Sprite::create(knitting::numberedPicture("Pattern_%d_%d.png", ClothNo, 2));
    big->setScale(sx, sy);
    big->setPosition(centre);
    bigPattern = addChild(std::move(big), 0);

    auto panel = eng::Sprite::create("Pattern_panel.png");
    panel->setScale(sx, sy);
    panel->setPosition(visible.width / 2, 111 * sy);
    patternPanel = addChild(std::move(panel), 0);

    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            auto thumb = eng::Sprite::create(
                knitting::numberedPicture("pnl_Pattern_%d_%d.png", row, column));
            thumb->setScale(sx, sy);
            thumb->setPosition(kParkedX, 111 * sy);
            patternThumbs[row - 1][column - 1] = addChild(std::move(thumb), 0);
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
        nextLevelButton->runAction(eng::act::easeBackInOut(eng::act::moveTo(1.0f, at({710, 850}))));
    }
    playGuarded("UseDress.mp3");
    playGuarded(randomCheer());
    knitting::addCentreBurst(*this, "PatternChange.plist");
    bigPattern->setPicture(knitting::numberedPicture("Pattern_%d_%d.png", row, column));
    PatternNo = column;
}

}  // namespace vn
