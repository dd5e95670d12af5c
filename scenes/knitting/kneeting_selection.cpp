/*
 * Pages three pictures sideways past a fixed middle spot and turns a tap on one into the ClothNo
 * that later scenes build their picture names from. A touch goes to the arrows first, then to the
 * pictures, and whatever acts on it sets nextPrevLock, so one touch does one thing. Paging
 * releases the lock through a timer, which also brings the arrows back; choosing keeps it and
 * schedules the scene change.
 */
#include "scenes/knitting/kneeting_selection.h"

#include "app/game_state.h"
#include "app/scene_registry.h"
#include "engine/action.h"
#include "engine/director.h"

namespace vn {

namespace {
constexpr eng::Vec2 kOnShow{390, 450};
constexpr eng::Vec2 kWaitingRight{1500, 450};
constexpr eng::Vec2 kPagedLeft{-1500, 450};
constexpr float kPageSeconds = 1.0f;
// Not shorter than kPageSeconds, or a second tap could start a new move on a picture that is still
// sliding.
constexpr float kArrowLockSeconds = 1.0f;
constexpr int kArrowZ = 10;
}  // namespace

eng::Ref<eng::Scene> KneetingSelection::createScene() {
    return createLevelScene<KneetingSelection>();
}

KneetingSelection::KneetingSelection() : LevelScene(description()) {}

void KneetingSelection::buildContent() {
    addSprite("KneetingSeletion_bg.png", kDesignCentre);
    for (int k = 1; k <= 3; ++k)
        selectionItems[k - 1] = addSprite(numberedName("Selection_%d.png", {k}), kWaitingRight);
    selectionItems[0]->runAction(eng::act::moveTo(0.6f, at(kOnShow)));

    auto arrow = [this](eng::Vec2 design) {
        eng::Sprite* sprite = addSprite("nextprev.png", design, kArrowZ);
        sprite->setScale(avg());
        return sprite;
    };
    nextArrow = arrow({711, 450});
    prevArrow = arrow({60, 450});
    prevArrow->setFlipX(true);
    prevArrow->setVisible(false);

    // The snapshot leaves the arrows out; each comes back as it was.
    hideForSnapshot(nextArrow);
    hideForSnapshot(prevArrow);
}

void KneetingSelection::sceneTouchBegan(eng::Vec2 location) {
    // Visibility is not tested, so a tap where a hidden arrow sits still pages; the clamps in
    // pageForward and pageBack absorb it.
    if (nextArrow->boundingBox().contains(location) && !nextPrevLock) pageForward();
    if (prevArrow->boundingBox().contains(location) && !nextPrevLock) pageBack();
    for (int k = 1; k <= 3; ++k) {
        if (selectionItems[k - 1]->boundingBox().contains(location) && !nextPrevLock) choose(k);
    }
}

void KneetingSelection::lockArrows() {
    nextPrevLock = true;
    TapSound();
    eng::scheduleOnce(*this, &KneetingSelection::nextprevEnabled, kArrowLockSeconds);
}

// Takes the 1-based choice and a design point, which at() converts because moveTo works in scene
// positions.
void KneetingSelection::slide(int choice, eng::Vec2 to) {
    selectionItems[choice - 1]->runAction(eng::act::moveTo(kPageSeconds, at(to)));
}

void KneetingSelection::pageForward() {
    lockArrows();
    ++pageIndex;
    // From page 0 the index becomes 1: choice 1 leaves to the left and choice 2 comes in. From
    // page 2 it becomes 3 and is set back to 2, with nothing moved.
    if (pageIndex == 1 || pageIndex == 2) {
        nextArrow->setVisible(false);
        prevArrow->setVisible(false);
        slide(pageIndex, kPagedLeft);
        slide(pageIndex + 1, kOnShow);
    } else {
        pageIndex = 2;
    }
}

void KneetingSelection::pageBack() {
    lockArrows();
    --pageIndex;
    // From page 2 the index becomes 1: choice 2 returns and choice 3 goes back to the right.
    if (pageIndex == 0 || pageIndex == 1) {
        nextArrow->setVisible(false);
        prevArrow->setVisible(false);
        slide(pageIndex + 1, kOnShow);
        slide(pageIndex + 2, kWaitingRight);
    } else {
        pageIndex = 0;
    }
}

void KneetingSelection::choose(int choice) {
    TapSound();
    nextPrevLock = true;  // never released: the scene is on its way out
    ClothNo = choice;
    eng::Sprite* item = selectionItems[choice - 1];
    pressPulse(item, 1.1f, scaleXY());
    // The first thing plays its cheer twice at once, the others once.
    const int cheers = choice == 1 ? 2 : 1;
    for (int i = 0; i < cheers; ++i) playGuarded("UseDress.mp3");
    addBurst(*this, "PatternChange.plist", kDesignCentre, screenScale());
    eng::scheduleOnce(*this, &KneetingSelection::replaceScreen, 0.5f);
}

void KneetingSelection::nextprevEnabled(float /*elapsed*/) {
    nextPrevLock = false;
    // Page 0 shows only next, page 1 both, page 2 only prev.
    nextArrow->setVisible(pageIndex != 2);
    prevArrow->setVisible(pageIndex != 0);
}

void KneetingSelection::replaceScreen(float /*elapsed*/) {
    eng::director().replaceScene(createSceneNamed("PaternSelection"), 1.0f);
}

}  // namespace vn
