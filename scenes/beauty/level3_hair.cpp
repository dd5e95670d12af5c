/*
 * Runs the hair scene as a loop of pick up, stroke and put down. sceneTouchBegan gives a touch to
 * a tool, the ribbon button or the ribbon itself; onTouchMoved moves what is held and, through
 * progressStep, asks for one step of the bar at a time. A move made while the bar is full settles
 * the hair, and onTouchEnded sends the tool home. Comb and brush share all of this and differ in
 * their ToolKind row. HairNo and ColorNo are globals, and settling leaves one of them at 1 or more
 * and the other at 0.
 */
#include "scenes/beauty/level3_hair.h"

#include <algorithm>
#include <initializer_list>

#include "app/game_state.h"
#include "engine/action.h"
#include "engine/director.h"
#include "scenes/beauty/made_up_face.h"

namespace vn {

namespace {

constexpr eng::Vec2 kFace{407, 407};
constexpr eng::Vec2 kHair{391, 386};
constexpr eng::Vec2 kRibbonStart{315, 788};
constexpr eng::Vec2 kOffScreen{10000, 10000};
constexpr float kProgressY = 429;
constexpr float kProgressShownX = 125;
constexpr float kProgressParkedX = -1000;
constexpr float kProgressPause = 0.1f;
// An empty bar needs 100 / 5 = 20 steps, each after its own 0.1 s pause, so at least 2 s of
// waiting in all.
constexpr float kProgressStep = 5;
constexpr float kFlyHomeSeconds = 0.3f;
constexpr float kToolLockSeconds = 1.0f;
constexpr int kFaceZ = 0;
// The stack from the back is face 0, mascara 5, hair and ribbon 10, earring 11, bottom bar and
// idle tools 15, and a held tool with the progress bar at 100.
constexpr int kMascaraZ = 5;
constexpr int kHairZ = 10;
constexpr int kEarringZ = 11;
constexpr int kBarZ = 15;
constexpr int kHeldZ = 100;
constexpr int kProgressZ = 100;
constexpr int kStylePanel = 1;
constexpr int kColourPanel = 2;
constexpr int kRibbonPanel = 3;
// Opacity 254 marks the ribbon as draggable; it looks the same as 255.
constexpr std::uint8_t kRibbonDraggable = 254;
constexpr std::uint8_t kRibbonFixed = 255;

}  // namespace

// The two rows point at the same pair of globals crosswise: the comb settles HairNo and gives up
// ColorNo, the brush the reverse.
const Level3Hair::ToolKind Level3Hair::kComb{"Pnl_Comb.png", "Use_Comb.png", {129, 139},
                                             {50, 70},       kStylePanel,    "Use_Hair_%d.png",
                                             &HairNo,        &ColorNo};
const Level3Hair::ToolKind Level3Hair::kBrush{
    "Pnl_ColorBrush.png", "Use_hairBrush.png",    {411, 154}, {-50, 70},
    kColourPanel,         "Use_HairColor_%d.png", &ColorNo,   &HairNo};

eng::Ref<eng::Scene> Level3Hair::createScene() { return createLevelScene<Level3Hair>(); }

Level3Hair::Level3Hair() : LevelScene(description()) {}

// The 1 in HairNo agrees with the Use_Hair_1.png that buildContent draws. A comb stroked to a full
// bar without a choice therefore keeps that hair and just sets ColorNo to 0.
void Level3Hair::setStartingValues() {
    ColorNo = 1;
    HairNo = 1;
}

void Level3Hair::buildContent() {
    const eng::Size visible = eng::director().visibleSize();
    eng::Sprite* background = addChild(eng::Sprite::create("Makeup_bg.png"), 0);
    background->setPosition(visible.width / 2, visible.height / 2);
    background->setScale(sx, sy);
    addSprite("makeup_def_whiteeye.png", kFace);
    addSprite("makeup_char.png", kFace);
    addMadeUpFace(*this, kFace, screenScale(),
                  {kFaceZ, kFaceZ, kFaceZ, kMascaraZ, kFaceZ, kFaceZ, kFaceZ});

    hairSprite = addSprite("Use_Hair_1.png", kHair, kHairZ);
    // The ribbon starts without a picture and gets one as the item target of the third panel.
    ribbonSprite = addChild(eng::Sprite::create(), kHairZ);
    ribbonSprite->setPosition(at(kRibbonStart));
    ribbonSprite->setScale(sx, sy);
    setItemTarget(kRibbonPanel, ribbonSprite);
    addSprite(numberedName("use_earring_%d.png", {EARRINGNO}), kFace, kEarringZ);

    bottomBar = addSprite("HairView_BtmPanel.png", {384, 72}, kBarZ);
    comb = addTool(kComb);
    colorBowl = addSprite("Pnl_ColorBowl.png", {348, 107});
    brush = addTool(kBrush);
    ribbonButton = addSprite("Pnl_Ribin.png", {648, 132}, kBarZ);

    // The bar and its back are moved in and out of view rather than shown and hidden: they wait at
    // x = -1000 while no tool is held.
    progressBack = addSprite("back.png", {kProgressParkedX, kProgressY}, kProgressZ);
    auto bar = eng::ProgressBar::create("front.png");
    bar->setMidpoint({1, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(0);
    bar->setScale(sx, sy);
    bar->setPosition(at(kProgressParkedX, kProgressY));
    progressBar = addChild(std::move(bar), kProgressZ);

    for (eng::Node* control :
         std::initializer_list<eng::Node*>{bottomBar, comb.button, brush.button, ribbonButton,
                                           colorBowl, comb.inHand, brush.inHand})
        hideForSnapshot(control);
}

Level3Hair::Tool Level3Hair::addTool(const ToolKind& kind) {
    Tool tool;
    tool.kind = &kind;
    tool.button = addSprite(kind.buttonPicture, kind.home, kBarZ);
    tool.inHand = addSprite(kind.inHandPicture, kOffScreen, kBarZ);
    return tool;
}

void Level3Hair::sceneTouchBegan(eng::Vec2 location) {
    for (Tool* tool : {&comb, &brush}) {
        // pickUp sets toolLock, so one touch cannot take both tools, nor open the ribbon panel as
        // well.
        if (tool->button->boundingBox().contains(location) && !toolLock) pickUp(*tool, location);
    }
    if (ribbonButton->boundingBox().contains(location) && !toolLock) ribbonToolTapped();
    // This test must follow the ones above: a tool or ribbon button that takes the touch has set
    // the opacity to 255 by now, so the same touch cannot also start a drag.
    if (ribbonSprite->boundingBox().contains(location) &&
        ribbonSprite->opacity() == kRibbonDraggable) {
        ribbonDragging = true;
        ribbonTakenFrom = ribbonSprite->position();
    }
}

void Level3Hair::pickUp(Tool& tool, eng::Vec2 location) {
    ribbonSprite->setOpacity(kRibbonFixed);
    TapSound();
    // A step the last pick-up left pending would otherwise fill the new bar without a pause.
    eng::unschedule(*this, &Level3Hair::loadingProcess);
    progressBar->setPercentage(0);
    doneShown = false;
    progressBar->setPosition(at(kProgressShownX, kProgressY));
    progressBack->setPosition(at(kProgressShownX, kProgressY));
    toolLock = true;
    eng::scheduleOnce(*this, &LevelScene::toolTouchEnabled, kToolLockSeconds);
    tool.active = true;
    // At scale 0 the button is neither seen nor hit while its tool is in the hand; putDown scales
    // it up again.
    tool.button->setScale(0);
    tool.inHand->setPosition(location);
    tool.inHand->setZOrder(kHeldZ);
    currentPanel = tool.kind->panel;
    outSidePanel();
}

void Level3Hair::ribbonToolTapped() {
    ribbonSprite->setOpacity(kRibbonFixed);
    TapSound();
    toolLock = true;
    eng::scheduleOnce(*this, &LevelScene::toolTouchEnabled, kToolLockSeconds);
    currentPanel = kRibbonPanel;
    outSidePanel();
    // The way to the next level comes with the ribbon button and not with a full bar, so the hair
    // need not be finished first.
    bringInNextLevel();
}

void Level3Hair::onTouchMoved(const eng::Touch& touch) {
    const eng::Vec2 location = convertToNodeSpace(touch.location);
    for (Tool* tool : {&comb, &brush}) {
        if (!tool->active) continue;
        // The offset is applied from the first move on; until then the tool lies right under the
        // finger, where pickUp put it.
        tool->inHand->setPosition(location + at(tool->kind->handOffset));
        progressStep(*tool);
    }
    if (ribbonDragging) ribbonSprite->setPosition(location);
}

// Filling and settling happen on different moves. From 95 the pending step brings the bar to 100,
// but the hair changes at the next move, which finds the bar full. Further moves repeat the
// settling with the same result, and doneShown keeps the sound and the burst to one per pick-up.
void Level3Hair::progressStep(const Tool& tool) {
    if (progressBar->percentage() < 100) {
        // Scheduling again while a step is pending restarts its wait: the bar grows only once
        // the finger has paused, or has been lifted.
        eng::scheduleOnce(*this, &Level3Hair::loadingProcess, kProgressPause);
        return;
    }
    if (!doneShown) {
        doneShown = true;
        playGuarded("UseDress.mp3");
        // The burst leaves the tree by itself once its particles are gone.
        (void)addBurst(*this, "KneetingComplete.plist", kDesignCentre, screenScale());
    }
    // What is handed on is what the hair shows: this tool's number as drawn, and the other
    // tool's choice given up.
    *tool.kind->hairNumber = std::max(1, *tool.kind->hairNumber);
    *tool.kind->givenUpWhenDone = 0;
    // If colour 3 was chosen, ColorNo is 3 and HairNo 0: a full bar with the brush draws
    // Use_HairColor_3.png. With the comb instead, HairNo is raised from 0 to 1, Use_Hair_1.png is
    // drawn and the colour is dropped to 0.
    hairSprite->setPicture(numberedName(tool.kind->hairPattern, {*tool.kind->hairNumber}));
}

void Level3Hair::loadingProcess(float /*elapsed*/) {
    const float p = progressBar->percentage();
    if (p < 100) progressBar->setPercentage(p + kProgressStep);
}

void Level3Hair::onTouchEnded(const eng::Touch& touch) {
    // A ribbon let go over the bottom bar would lie under it, and one let go off the screen could
    // not be reached: either goes back to where it was taken from.
    const eng::Vec2 location = convertToNodeSpace(touch.location);
    const eng::Rect screen{{0, 0}, eng::director().visibleSize()};
    if (ribbonDragging &&
        (bottomBar->boundingBox().contains(location) || !screen.contains(location)))
        ribbonSprite->setPosition(ribbonTakenFrom);
    ribbonDragging = false;
    for (Tool* tool : {&comb, &brush}) {
        if (tool->active) putDown(*tool);
    }
}

void Level3Hair::putDown(Tool& tool) {
    parkProgress();
    tool.active = false;
    // The tool needs 0.3 s to reach its button's place and then jumps off the screen; the button
    // waits the same 0.3 s before it reappears, so one seems to become the other.
    tool.inHand->runAction(
        eng::act::sequence(eng::act::moveTo(kFlyHomeSeconds, at(tool.kind->home)),
                           eng::act::moveTo(0, at(kOffScreen))));
    tool.button->runAction(
        eng::act::sequence(eng::act::delay(kFlyHomeSeconds), eng::act::scaleTo(0, sx, sy)));
}

void Level3Hair::parkProgress() {
    // Just the x changes. The percentage stays as it was until the next pickUp sets it to 0.
    for (eng::Node* node : std::initializer_list<eng::Node*>{progressBar, progressBack})
        node->setPosition(kProgressParkedX * sx, node->position().y);
}

void Level3Hair::sidePanelItem(int panel, int /*item*/) {
    // The kit has written the item's global and, for a ribbon, its picture.
    tooltapSound();
    // The other number drops to 0 as soon as an item is chosen, while the hair keeps its old
    // picture until a bar is full.
    if (panel == kStylePanel) ColorNo = 0;
    if (panel == kColourPanel) HairNo = 0;
    if (panel == kRibbonPanel) ribbonSprite->setOpacity(kRibbonDraggable);
}

}  // namespace vn
