#include "scenes/knitting/level1_kneeting.h"

#include <string>

#include "app/game_state.h"
#include "engine/action.h"
#include "engine/scroll_view.h"

namespace vn {

namespace {
// One row serves two sprites: the steady arrow and the blinking hint copy laid on the same spot.
struct ArrowPlace {
    eng::Vec2 position;
    bool mirrored = false;
    float hintDelay = 0;  // the outer arrows light up last, so the hint runs inward-out
};
// Three arrows on the right, then three mirrored ones on the left, each group from the outside in.
// Equal delays pair them up, so both sides light together.
constexpr std::array<ArrowPlace, 6> kArrows{{
    {{607, 137}, false, 1.4f},
    {{547, 137}, false, 0.7f},
    {{485, 135}, false, 0.2f},
    {{208, 137}, true, 1.4f},
    {{276, 136}, true, 0.7f},
    {{344, 137}, true, 0.2f},
}};
constexpr eng::Vec2 kPieceStart{345, 1100};
// In design points for each step; 100 steps sink the piece by 500, from 1100 to 600.
constexpr float kPieceStepDown = 5;
constexpr float kStrokePause = 0.1f;
constexpr std::uint8_t kArrowOpacity = 150;

// Shared by the knitted piece, its pattern and the front gauge. Starting at 0 percent leaves the
// filling to loadingProcess.
eng::Ref<eng::ProgressBar> verticalBar(std::string_view picture) {
    auto bar = eng::ProgressBar::create(picture);
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(0);
    return bar;
}
}  // namespace

eng::Ref<eng::Scene> Level1Kneeting::createScene() { return createLevelScene<Level1Kneeting>(); }

Level1Kneeting::Level1Kneeting() : LevelScene(description()) {}

void Level1Kneeting::buildContent() {
    background = addSprite("KneetingSeletion_bg.png", kDesignCentre);
    slider = addSprite("Slider.png", {399, 137});

    for (std::size_t i = 0; i < kArrows.size(); ++i) {
        sliderArrows[i] = addSprite("Sliderarrow.png", kArrows[i].position);
        sliderArrows[i]->setOpacity(kArrowOpacity);
        sliderArrows[i]->setFlipX(kArrows[i].mirrored);
    }
    for (std::size_t i = 0; i < kArrows.size(); ++i) {
        eng::Sprite* hint = addSprite("Sliderarrow.png", kArrows[i].position);
        hint->setOpacity(kArrowOpacity);
        hint->setFlipX(kArrows[i].mirrored);
        hint->setScale(0);
        // The zero-second scalings switch the hint on and off at once. It is dark for its delay
        // and lit for half a second, so an inner arrow repeats every 0.7 s and an outer one every
        // 1.9 s.
        hint->runAction(eng::act::repeatForever(
            eng::act::sequence(eng::act::delay(kArrows[i].hintDelay), eng::act::scaleTo(0, sx, sy),
                               eng::act::delay(0.5f), eng::act::scaleTo(0, 0))));
        hintArrows[i] = hint;
    }

    // Knitting starts in colour 1; colourChosen swaps in the others. The pattern bar has the same
    // place and scale and is moved in step, so the two read as one piece.
    auto knit = verticalBar(numberedName("UseKnitting_%d_%d_%d.png", {ClothNo, PatternNo, 1}));
    knit->setPosition(at(kPieceStart));
    // Nine tenths of full size while being knitted; complete grows it to full size.
    knit->setScale(0.9f * sx, 0.9f * sy);
    knitBar = addChild(std::move(knit), 0);
    auto pattern = verticalBar(numberedName("Pattern_%d_%d.png", {ClothNo, PatternNo}));
    pattern->setPosition(at(kPieceStart));
    pattern->setScale(0.9f * sx, 0.9f * sy);
    patternBar = addChild(std::move(pattern), 0);

    leftHand = addSprite("leftHand.png", {187, 741});
    rightHand = addSprite("rightHand.png", {552, 747});
    backPiece = addSprite("back.png", {102, 317});
    auto front = verticalBar("front.png");
    front->setScale(sx, sy);
    front->setPosition(at({102, 317}));
    frontBar = addChild(std::move(front), 0);

    colourPanel = addSprite("SideColorPanel.png", {697, 465}, 15);
    auto list = eng::ScrollView::create({130, 600});
    list->setPosition(10, -16);
    list->setBounceEnabled(false);
    list->setTouchEnabled(true);
    list->setScrollBarEnabled(false);
    list->setInnerSize({130, 500});
    for (int k = 1; k <= 5; ++k) {
        auto button =
            eng::Button::create(numberedName("SideColor_%d_%d_%d.png", {ClothNo, PatternNo, k}));
        // The buttons sit 100 apart from the top down: colour 1 at 480, colour 5 at 80.
        button->setPosition(65, 480 - 100.0f * (k - 1));
        button->setCallback(
            [this, k](eng::Button&, eng::Button::TouchEvent type) { colourChosen(k, type); });
        list->addItem(std::move(button));
    }
    // The list is 600 high; the smaller inner size is raised to it, so the five colours never
    // scroll.
    colourPanel->addChild(std::move(list));

    // The snapshot shows the knitted piece on the background alone; the colours come back only
    // when the preview closes.
    hideForSnapshot(slider);
    for (eng::Sprite* arrow : sliderArrows) hideForSnapshot(arrow);
    for (eng::Sprite* arrow : hintArrows) hideForSnapshot(arrow);
    hideForSnapshot(leftHand);
    hideForSnapshot(rightHand);
    hideForSnapshot(backPiece);
    hideForSnapshot(frontBar);
    hideForSnapshotUntilClosed(colourPanel);
}

bool Level1Kneeting::onTouchBegan(const eng::Touch& touch) {
    // Without this the first move would be measured from where the previous touch left off and
    // could count as a stroke.
    lastTouchX = convertToNodeSpace(touch.location).x;
    return LevelScene::onTouchBegan(touch);
}

void Level1Kneeting::onTouchMoved(const eng::Touch& touch) {
    const eng::Vec2 location = convertToNodeSpace(touch.location);
    const float dx = lastTouchX - location.x;
    // Updated on every move, even one too small to count, so the distance is always that since the
    // last event. A drift of less than one point per event therefore never makes a step.
    lastTouchX = location.x;
    if (dx <= -1 || dx >= 1) {
        if (frontBar->percentage() < 100) {
            // Scheduling again while a step is pending restarts its wait: a step comes only
            // once the finger has stopped moving sideways for the pause.
            eng::scheduleOnce(*this, &Level1Kneeting::loadingProcess, kStrokePause);
        } else if (knitBar->opacity() == 255) {
            // Opacity 255 means not yet completed. complete lowers it to 254, so further strokes
            // on a finished piece do not celebrate again.
            complete();
        }
    }
    // Moves arrive many times during a touch; handsMoving keeps a new endless action from being
    // stacked on the hands each time.
    if (background->boundingBox().contains(location) && !handsMoving) startHands();
}

// The hands stop wherever they are. startHands moves to absolute places, so the next touch carries
// on from there without a reset.
void Level1Kneeting::onTouchEnded(const eng::Touch& /*touch*/) {
    if (!handsMoving) return;
    handsMoving = false;
    leftHand->stopAllActions();
    rightHand->stopAllActions();
}

void Level1Kneeting::startHands() {
    handsMoving = true;
    using eng::act::moveTo;
    leftHand->runAction(eng::act::repeatForever(eng::act::sequence(
        moveTo(0.5f, at({192, 721})), moveTo(0.7f, at({197, 731})), moveTo(0.3f, at({183, 732})))));
    rightHand->runAction(eng::act::repeatForever(eng::act::sequence(
        moveTo(1.0f, at({574, 717})), moveTo(1.5f, at({558, 764})), moveTo(0.5f, at({601, 740})))));
}

void Level1Kneeting::loadingProcess(float /*elapsed*/) {
    const float p = frontBar->percentage();
    if (p >= 100) return;
    frontBar->setPercentage(p + 1);
    // The piece runs two steps ahead of the gauge and grows downward.
    for (eng::ProgressBar* piece : {knitBar, patternBar}) {
        // The first step takes the gauge to 1 and the piece to 3; when the gauge reaches 98 the
        // piece is already at 100.
        piece->setPercentage(p + 1 + 2);
        // The step is relative, so the position depends on how many steps have run; colourChosen
        // has to restore the start place along with the percentage.
        piece->setPosition(piece->position() - eng::Vec2{0, kPieceStepDown * sy});
    }
    playGuarded("Steaching.mp3");
}

void Level1Kneeting::complete() {
    knitBar->setOpacity(254);
    for (eng::ProgressBar* piece : {knitBar, patternBar}) {
        // On its way to the middle it shrinks to 0.8 of its size on the screen, then grows back.
        piece->runAction(
            eng::act::sequence(eng::act::spawn(eng::act::moveTo(0.2f, at(kDesignCentre)),
                                               eng::act::scaleTo(0.2f, 0.8f * sx, 0.8f * sy)),
                               eng::act::scaleTo(1.0f, sx, sy)));
    }
    bringInNextLevel();
    playGuarded("well_done.mp3");
    playGuarded("UseDress.mp3");
    addBurst(*this, "KneetingComplete.plist", kDesignCentre, screenScale());
}

void Level1Kneeting::colourChosen(int colour, eng::Button::TouchEvent type) {
    if (type != eng::Button::TouchEvent::Ended) return;
    TapSound();
    // Has to be read before the next line sets the opacity back to 255 and wipes the mark.
    const bool completed = knitBar->opacity() == 254;
    knitBar->setOpacity(255);
    frontBar->setPercentage(0);
    for (eng::ProgressBar* piece : {knitBar, patternBar}) {
        // A colour chosen while the finished piece is still flying in must leave it neither
        // mid-screen nor at its mid-flight scale: it goes back as the finished flight would end.
        piece->stopAllActions();
        piece->setPercentage(0);
        piece->setPosition(at(kPieceStart));
        // After a completion the new piece is knitted at full size; one restarted before
        // completion keeps its 0.9 scale.
        if (completed) piece->setScale(sx, sy);
    }
    // Only the knitted cloth changes with the colour; the pattern bar keeps its picture and is
    // just emptied.
    knitBar->sprite()->setPicture(
        numberedName("UseKnitting_%d_%d_%d.png", {ClothNo, PatternNo, colour}));
}

}  // namespace vn
