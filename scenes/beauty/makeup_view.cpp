/*
 * Lets the player paint make-up by rubbing a canvas away. The live face stands at z 0 and
 * faceCanvas covers it at z 3: choosing an item bakes the face without that kind into the canvas,
 * and each stroke erases a piece of it so that the layer underneath shows through. stepNo says
 * which tool stands in the bottom bar, and the arrows change it through two tables of moves.
 * toolLoaded, toolState, layerApplied and flyingHome follow a kind from the chosen item through
 * pick-up and stroke to the flight home.
 */
#include "scenes/beauty/makeup_view.h"

#include <string>

#include "app/game_state.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/texture.h"

namespace vn {

namespace {

using Part = MakeupView::FacePart;
using eng::act::delay;
using eng::act::easeBackOut;
using eng::act::moveTo;
using eng::act::sequence;

constexpr eng::Vec2 kFaceAt{407, 407};
constexpr int kLiveFaceZ = 0;
// The canvas must lie between the live face at 0 and the parts at 5. The hair, the base mascara
// and the earrings are above it, so they stay visible without being in a bake.
constexpr int kCanvasZ = 3;
constexpr int kOverFaceZ = 5;
constexpr int kBarZ = 10;
constexpr int kArrowZ = 15;
constexpr int kUseToolZ = 20;
constexpr int kEraserZ = -100;
constexpr float kParkedY = -500;
constexpr eng::Vec2 kParked{384, kParkedY};
constexpr eng::Vec2 kUseToolParked{11711, 80};
constexpr eng::Vec2 kUseToolAway{150000, 1200000};
constexpr eng::Vec2 kEraserParked{1000000, 100000};
// The opacity is also the state of an arrow: arrowLive accepts a touch at exactly 255, so 150 both
// dims the arrow and switches it off.
constexpr std::uint8_t kDeadArrow = 150;
constexpr float kArrowScale = 0.8f;
// The lock outlasts the step moves, which take 0.4 s out and 0.2 + 0.4 = 0.6 s in, so the pieces
// are at rest before another arrow tap moves them.
constexpr float kLockSeconds = 1;
constexpr float kListResetSeconds = 0.3f;
constexpr float kFlightHomeSeconds = 0.8f;
// A number outside 1 to 8: every side panel slides out.
constexpr int kArrowPanelNumber = 10;
constexpr int kEyeColourPanel = 7;
constexpr int kEarringsPanel = 8;

// The layer sets in the order they are added (equal z: the order they draw in the live face).
struct LayerSetSpec {
    int category;
    std::string_view pattern;
    std::string_view itemZero;  // empty: a sprite without a picture
};
constexpr std::array<LayerSetSpec, MakeupView::kCategories> kLayerSets{{
    {MakeupView::kEyeshadow, "use_eyeshadow_%d.png", "use_blank_image.png"},
    {MakeupView::kEyebrows, "use_eyebrow_%d.png", "use_eyebrow_0.png"},
    {MakeupView::kEyeliner, "use_eyeliner_%d.png", "use_blank_image.png"},
    {MakeupView::kMascara, "use_maskara_%d.png", ""},
    {MakeupView::kBlusher, "use_blusher_%d.png", "use_blank_image.png"},
    {MakeupView::kLips, "use_lips_%d.png", "use_lips_0.png"},
}};

// Target areas by category: only their rectangles matter.
constexpr std::array<eng::Vec2, MakeupView::kCategories + 1> kTargetAreas{{
    {0, 0},
    {394, 599},
    {386, 429},
    {389, 540},
    {388, 528},
    {390, 567},
    {388, 387},
}};

// The index is the tool's number and also the number of the panel it opens. It is not the number
// in the file name: index 4 holds btmtool5 and index 5 holds btmtool4.
constexpr std::array<std::string_view, 9> kToolPictures = {
    "",
    "btmtool1_eyebrow.png",
    "btmtool2_blusherbox.png",
    "btmtool3_eyeshade.png",
    "btmtool5_eyelinercap.png",
    "btmtool4_maskarabottel.png",
    "btmtool6_lips.png",
    "btmtool7_eyeball.png",
    "btmtool9_earring.png",
};
// Brush n goes with tool n + 1: brush 1 stands beside the blusher box, which is tool 2.
constexpr std::array<std::string_view, 5> kBrushPictures = {
    "",
    "btmtool2_blushbrush.png",
    "btmtool3_eyeshadebrush.png",
    "btmtool5_eyelinerebrush.png",
    "btmtool4_maskarabrush.png",
};

// A tool button or a brush of the bottom bar.
struct Piece {
    bool brush = false;
    int number = 0;
};
constexpr Piece tool(int n) { return {false, n}; }
constexpr Piece brush(int n) { return {true, n}; }

constexpr eng::Vec2 kToolOneHome{366, 71};

// The bakes' drawing orders: each painted kind's leaves out only its own layer set.
constexpr std::array<Part, 12> kEyebrowClear{Part::Background, Part::WhiteEyes, Part::Character,
                                             Part::Eyeshadow,  Part::Eyeball,   Part::BaseEyeliner,
                                             Part::Eyeliner,   Part::Mascara,   Part::BaseEyebrow,
                                             Part::Blusher,    Part::BaseLips,  Part::Lips};
// Later parts are drawn over earlier ones, so in every list a base part must come before the
// painted set that covers it, as BaseEyebrow comes before Eyebrows.
constexpr std::array<Part, 12> kBlusherClear{Part::Background, Part::WhiteEyes, Part::Character,
                                             Part::Eyeshadow,  Part::Eyeball,   Part::BaseEyeliner,
                                             Part::Eyeliner,   Part::Mascara,   Part::BaseEyebrow,
                                             Part::Eyebrows,   Part::BaseLips,  Part::Lips};
constexpr std::array<Part, 12> kEyeshadowClear{
    Part::Background,   Part::WhiteEyes, Part::Character, Part::BaseEyebrow,
    Part::Eyebrows,     Part::BaseLips,  Part::Lips,      Part::Eyeball,
    Part::BaseEyeliner, Part::Eyeliner,  Part::Mascara,   Part::Blusher};
constexpr std::array<Part, 12> kEyelinerClear{
    Part::Background,  Part::WhiteEyes,    Part::Character, Part::Eyeshadow,
    Part::BaseEyebrow, Part::Eyebrows,     Part::BaseLips,  Part::Lips,
    Part::Eyeball,     Part::BaseEyeliner, Part::Mascara,   Part::Blusher};
constexpr std::array<Part, 12> kMaskaraClear{Part::Background,   Part::WhiteEyes,   Part::Character,
                                             Part::Eyeshadow,    Part::BaseEyebrow, Part::Eyebrows,
                                             Part::BaseLips,     Part::Lips,        Part::Eyeball,
                                             Part::BaseEyeliner, Part::Eyeliner,    Part::Blusher};
constexpr std::array<Part, 12> kLipsClear{Part::Background, Part::WhiteEyes, Part::Character,
                                          Part::Eyeshadow,  Part::Eyeball,   Part::BaseEyeliner,
                                          Part::Eyeliner,   Part::Mascara,   Part::BaseEyebrow,
                                          Part::Eyebrows,   Part::BaseLips,  Part::Blusher};
// Nothing is left out here, because an eye colour is not painted on: the bake shows the whole face
// with the new eyeball at once.
constexpr std::array<Part, 13> kEyeBallClear{
    Part::Background,   Part::WhiteEyes, Part::Character, Part::Eyeshadow,   Part::Eyeball,
    Part::BaseEyeliner, Part::Eyeliner,  Part::Mascara,   Part::BaseEyebrow, Part::Eyebrows,
    Part::Blusher,      Part::BaseLips,  Part::Lips};

// What a painted kind needs, by category.
struct PaintedKind {
    int step;  // the step whose bar holds the pick-up, at home; below the screen in the others
    Piece pickUp;
    std::string_view useTool;  // empty: no picture until an item is chosen
    eng::Vec2 anchor;
    // The use tool flies back here, and the pick-up reappears here. The step tables slide the
    // pick-up to the same point, so a change must be made in both places.
    eng::Vec2 home;
    // From the finger to the centre of the eraser, in design points, so that the rubbing happens
    // at the tool's tip and not under the finger.
    eng::Vec2 tipOffset;
    std::span<const Part> bake;
    float wiggleOut, wiggleBack;  // degrees of the chosen swatch's wiggle
};
// The row number is the category, and row 0 is a filler. Category k belongs to step k - 1.
// Eyebrows and lips have no brush of their own: the tool button is also what gets picked up.
const std::array<PaintedKind, MakeupView::kCategories + 1> kKinds{{
    {},
    {0,
     tool(1),
     "usetool1_eyebrow.png",
     {0.8f, 0.15f},
     kToolOneHome,
     {0, 130},
     kEyebrowClear,
     5,
     10},
    {1, brush(1), "usetool2_blush.png", {0.5f, 0.2f}, {405, 121}, {0, 130}, kBlusherClear, 2, 4},
    {2,
     brush(2),
     "usetool3_eyeshade.png",
     {0.2f, 0.2f},
     {442, 119},
     {45, 110},
     kEyeshadowClear,
     2,
     4},
    {3,
     brush(3),
     "usetool5_eyeliner.png",
     {0.8f, 0.25f},
     {368, 146},
     {0, 150},
     kEyelinerClear,
     2,
     4},
    {4,
     brush(4),
     "usetool4_maskara.png",
     {0.8f, 0.2f},
     {398, 156},
     {-10, 150},
     kMaskaraClear,
     2,
     4},
    {5, tool(6), "", {0.8f, 0.2f}, {360, 117}, {0, 130}, kLipsClear, 2, 4},
}};

// One move of a step change: out is a 0.4 s move-to below the screen, in a 0.2 s wait and the
// ease back-out of a 0.4 s move-to.
enum class Slide { Out, In };
struct PieceMove {
    Piece piece;
    eng::Vec2 to;
    Slide slide = Slide::In;
};
// The moves of reaching a step, and the arrows' opacities after it (0 leaves one as it is).
struct StepChange {
    std::array<PieceMove, 4> moves;
    // How many of the four moves are real. The rest name piece 0, for which no sprite is made, so
    // a count that is too high would reach an empty slot.
    int count = 0;
    std::uint8_t nextOpacity = 0, prevOpacity = 0;
    bool bringsNextLevel = false;
};
// The x is the place to leave towards, not always the one the piece stood at: tool 2 comes in at x
// 315 and leaves towards 372, so it slides out at a slant.
constexpr eng::Vec2 below(float x) { return {x, kParkedY}; }

// Indexed by the step reached.
constexpr std::array<StepChange, MakeupView::kSteps> kForward{{
    {},
    {{{{tool(1), below(366), Slide::Out}, {tool(2), {315, 124}}, {brush(1), {405, 121}}}},
     3,
     255,
     255},
    {{{{tool(2), below(372), Slide::Out},
       {brush(1), below(405), Slide::Out},
       {tool(3), {332, 100}},
       {brush(2), {442, 119}}}},
     4},
    {{{{tool(3), below(332), Slide::Out},
       {brush(2), below(442), Slide::Out},
       {tool(4), {330, 80}},
       {brush(3), {368, 146}}}},
     4},
    {{{{tool(4), below(352), Slide::Out},
       {brush(3), below(368), Slide::Out},
       {tool(5), {352, 138}},
       {brush(4), {398, 156}}}},
     4},
    {{{{tool(5), below(352), Slide::Out},
       {brush(4), below(398), Slide::Out},
       {tool(6), {360, 117}}}},
     3},
    {{{{tool(6), below(360), Slide::Out}, {tool(7), {372, 91}}}}, 2},
    {{{{tool(7), below(372), Slide::Out}, {tool(8), {393, 111}}}}, 2, kDeadArrow, 255, true},
}};
// Also indexed by the step reached. The last row is empty because going back cannot reach the last
// step, just as going forward cannot reach step 0.
constexpr std::array<StepChange, MakeupView::kSteps> kBackward{{
    {{{{tool(2), below(372), Slide::Out},
       {brush(1), below(405), Slide::Out},
       {tool(1), kToolOneHome}}},
     3,
     255,
     kDeadArrow},
    {{{{tool(3), below(332), Slide::Out},
       {brush(2), below(442), Slide::Out},
       {tool(2), {315, 124}},
       {brush(1), {405, 121}}}},
     4},
    {{{{tool(4), below(352), Slide::Out},
       {brush(3), below(368), Slide::Out},
       {tool(3), {332, 100}},
       {brush(2), {442, 119}}}},
     4},
    {{{{tool(5), below(352), Slide::Out},
       {brush(4), below(398), Slide::Out},
       {tool(4), {330, 80}},
       {brush(3), {368, 146}}}},
     4},
    {{{{tool(5), {352, 138}}, {brush(4), {398, 156}}, {tool(6), below(360), Slide::Out}}}, 3},
    {{{{tool(6), {360, 117}}, {tool(7), below(372), Slide::Out}}}, 2},
    // Reached backwards the eyeball tool stands a little lower than on the way forward.
    {{{{tool(7), {370, 65}}, {tool(8), below(393), Slide::Out}}}, 2, 255, 255},
    {},
}};

// Takes a point already converted by at(), like moveTo. The 0.2 s wait gives the leaving pieces a
// head start.
eng::ActionRef slideIn(eng::Vec2 to) {
    return sequence(delay(0.2f), easeBackOut(moveTo(0.4f, to)));
}

constexpr std::array<eng::Vec2, 2> kEyeSparkles{{{289, 533}, {481, 533}}};
constexpr std::array<eng::Vec2, 2> kEarringSparkles{{{231, 431}, {548, 427}}};

// Meant for the painted sets alone: any other part falls into the default and would be taken for
// the lips without a warning. bake keeps to this by handling the parts up to BaseLips first.
int categoryOf(Part set) {
    switch (set) {
        case Part::Eyebrows:
            return MakeupView::kEyebrows;
        case Part::Blusher:
            return MakeupView::kBlusher;
        case Part::Eyeshadow:
            return MakeupView::kEyeshadow;
        case Part::Eyeliner:
            return MakeupView::kEyeliner;
        case Part::Mascara:
            return MakeupView::kMascara;
        default:
            return MakeupView::kLips;
    }
}

}  // namespace

eng::Ref<eng::Scene> MakeupView::createScene() { return createLevelScene<MakeupView>(); }

MakeupView::MakeupView() : LevelScene(description()) {}

void MakeupView::buildContent() {
    addFaceLayers();
    for (const LayerSetSpec& set : kLayerSets) {
        // The sets must be added after the single layers: they share z 0, and among equals the
        // later one is drawn on top. The slot is the category, not the position in kLayerSets.
        layerSets[std::size_t(set.category)] =
            LayerSet::create(*this, set.pattern, set.itemZero, kFaceAt, screenScale(), kLiveFaceZ);
    }
    for (int k = 1; k <= kCategories; ++k) {
        eng::Sprite* area =
            addSprite(numberedName("DmyMakeup_%d.png", {k}), kTargetAreas[std::size_t(k)]);
        // A hidden area still has its bounding box, which is all that onTouchMoved asks for.
        area->setVisible(false);
        targetAreas[std::size_t(k)] = area;
        setItemTarget(k, &layerSets[std::size_t(k)]);
    }
    setItemTarget(kEyeColourPanel, faceLayers[std::size_t(Part::Eyeball)]);
    setItemTarget(kEarringsPanel, earringHolder);
    addControls();

    hideForSnapshot(bottomBar);
    hideForSnapshot(nextButton);
    hideForSnapshot(prevButton);
    for (int n = 1; n <= 8; ++n) hideForSnapshot(bottomTools[std::size_t(n)]);
    for (int n = 1; n <= 4; ++n) hideForSnapshot(toolBrushes[std::size_t(n)]);
    // Both are passed as functions because the burst does not exist yet and is replaced with each
    // eye colour; they have to be asked when the snapshot is taken.
    hideForSnapshotWhen([this] { return sparkleLeft.get(); }, [this] { return sparkleKind == 1; });
}

void MakeupView::addFaceLayers() {
    // Files each sprite under its part, so that bake can draw it by name, and returns it so that
    // the background can be moved from the face's place to the centre.
    auto face = [this](Part part, std::string_view picture) {
        eng::Sprite* sprite = addSprite(picture, kFaceAt, kLiveFaceZ);
        faceLayers[std::size_t(part)] = sprite;
        return sprite;
    };
    face(Part::Background, "makeupbg.png")->setPosition(at(kDesignCentre));
    face(Part::WhiteEyes, "makeup_def_whiteeye.png");
    face(Part::Character, "makeup_char.png");
    face(Part::Eyeball, "use_eyeball_0.png");
    face(Part::BaseEyeliner, "use_eyeliner_0.png");
    // Not filed in faceLayers: it stands above the canvas, where no stroke can uncover or cover
    // it, so onTouchMoved and paintedItemChosen switch it by visibility.
    baseMascara = addSprite("use_maskara_0.png", kFaceAt, kOverFaceZ);
    face(Part::BaseEyebrow, "use_eyebrow_0.png");
    face(Part::BaseLips, "use_lips_0.png");
    addSprite("makeup_def_hair.png", kFaceAt, kOverFaceZ);
    earringHolder = addChild(eng::Sprite::create(), kOverFaceZ);
    earringHolder->setPosition(at(kFaceAt));
    earringHolder->setScale(sx, sy);
}

void MakeupView::addControls() {
    bottomBar = addSprite("HairView_BtmPanel.png", {384, 72}, kBarZ);

    nextButton = addSprite("nextprev.png", {650, 70}, kArrowZ);
    nextButton->setAnchorPoint({0, 0.5f});
    prevButton = addSprite("nextprev.png", {110, 70}, kArrowZ);
    prevButton->setFlipX(true);
    prevButton->setAnchorPoint({1, 0.5f});
    prevButton->setOpacity(kDeadArrow);
    for (eng::Sprite* arrow : {nextButton, prevButton}) {
        // Starting from scale 0, the arrows wait 0.8 s and grow for 0.5 s, so they reach full size
        // after 1.3 s.
        arrow->setScale(0);
        const ScalePair grown = scaleXY(kArrowScale);
        arrow->runAction(sequence(delay(0.8f), eng::act::scaleTo(0.5f, grown.x, grown.y)));
    }

    // All tools and brushes exist from the start and wait at y = -500, out of reach of a touch; a
    // step change just moves them. Tool 1 is sent in below because no step change leads to the
    // first step at the start.
    for (int n = 1; n <= 8; ++n)
        bottomTools[std::size_t(n)] = addSprite(kToolPictures[std::size_t(n)], kParked, kBarZ);
    for (int n = 1; n <= 4; ++n)
        toolBrushes[std::size_t(n)] = addSprite(kBrushPictures[std::size_t(n)], kParked, kBarZ);
    bottomTools[1]->setAnchorPoint({0.2f, 0.2f});
    bottomTools[1]->runAction(slideIn(at(kToolOneHome)));
}

// The use tools, the canvas and the eraser are made here and not in buildContent, so nothing may
// bake or draw a stroke before this has run.
void MakeupView::setSidePanel() {
    LevelScene::setSidePanel();
    for (int k = 1; k <= kCategories; ++k) {
        const PaintedKind& kind = kKinds[std::size_t(k)];
        eng::Ref<eng::Sprite> sprite =
            kind.useTool.empty() ? eng::Sprite::create() : eng::Sprite::create(kind.useTool);
        eng::Sprite* useTool = addChild(std::move(sprite), kUseToolZ);
        useTool->setAnchorPoint(kind.anchor);
        useTool->setScale(sx, sy);
        useTool->setPosition(at(kUseToolParked));
        useTools[std::size_t(k)] = useTool;
        hideForSnapshot(useTool);
    }
    // The frame's own pixels: a canvas a pixel short of them would sit half a pixel off and be
    // resampled over the whole frame at every stroke.
    auto canvas = eng::Canvas::create(eng::director().frameWidth(), eng::director().frameHeight());
    canvas->setPosition(at(kDesignCentre));
    faceCanvas = addChild(std::move(canvas), kCanvasZ);
    eraserBrush = addChild(eng::Sprite::create("Main_Brush_1.png"), kEraserZ);
    // The sum of both factors, not their mean: on a screen where sx and sy are 1 the brush is
    // drawn at twice its size.
    eraserBrush->setScale(sx + sy);
    eraserBrush->setBlend(eng::Blend::Erase);
    eraserBrush->setPosition(kEraserParked);
}

// --- steps

bool MakeupView::arrowLive(const eng::Sprite* arrow, eng::Vec2 p) const {
    // The opacity test is also what keeps stepNo in range. The next arrow goes dead at step 7 and
    // the previous one at step 0, so runStep cannot be sent past either end of its tables.
    return arrow->boundingBox().contains(p) && !nextPrevLock && arrow->opacity() == 255;
}

// The arrows come first: a tap on one sets nextPrevLock, which stops the other arrow and the tool
// buttons from taking the same touch.
void MakeupView::sceneTouchBegan(eng::Vec2 p) {
    if (arrowLive(nextButton, p)) arrowTapped(nextButton, +1);
    if (arrowLive(prevButton, p)) arrowTapped(prevButton, -1);
    toolButtonChecks(p);
    pickUpChecks(p);
}

void MakeupView::arrowTapped(eng::Sprite* arrow, int stepChange) {
    playGuarded("button_tap.mp3");
    nextPrevLock = true;
    eng::scheduleOnce(*this, &LevelScene::nextprevEnabled, kLockSeconds);
    stepNo += stepChange;
    currentPanel = kArrowPanelNumber;
    // This has to come before runStep, since it stops the brushes' actions and would otherwise
    // halt the slides that runStep starts.
    outUseTool();
    outSidePanel();
    eng::scheduleOnce(*this, &MakeupView::restartScroll, kListResetSeconds);
    pressPulse(arrow, uniform(0.9f), scaleXY(kArrowScale));
    nexttapSound();
    runStep(stepNo, stepChange > 0);
}

void MakeupView::runStep(int newStep, bool forward) {
    // The table row belongs to the step being entered. Going from step 1 to 2 uses kForward[2],
    // which sends tool 2 and brush 1 down and brings tool 3 and brush 2 in.
    const StepChange& change = (forward ? kForward : kBackward)[std::size_t(newStep)];
    for (int i = 0; i < change.count; ++i) {
        const PieceMove& move = change.moves[std::size_t(i)];
        eng::Sprite* piece = move.piece.brush ? toolBrushes[std::size_t(move.piece.number)]
                                              : bottomTools[std::size_t(move.piece.number)];
        piece->runAction(move.slide == Slide::Out ? moveTo(0.4f, at(move.to))
                                                  : slideIn(at(move.to)));
    }
    if (change.nextOpacity != 0) nextButton->setOpacity(change.nextOpacity);
    if (change.prevOpacity != 0) prevButton->setOpacity(change.prevOpacity);
    if (change.bringsNextLevel) bringInNextLevel();
}

void MakeupView::toolButtonChecks(eng::Vec2 p) {
    for (int n = 1; n <= 8; ++n) {
        eng::Sprite* button = bottomTools[std::size_t(n)];
        // The first button hit sets both locks, so a touch where two boxes overlap opens one
        // panel.
        if (!button->boundingBox().contains(p) || toolLock || nextPrevLock) continue;
        nextPrevLock = true;
        eng::scheduleOnce(*this, &LevelScene::nextprevEnabled, kLockSeconds);
        pressPulse(button, 1.1f, scaleXY());
        toolLock = true;
        currentPanel = n;
        tooltapSound();
        eng::scheduleOnce(*this, &LevelScene::toolTouchEnabled, kLockSeconds);
        outSidePanel();
    }
}

// --- painting

eng::Sprite* MakeupView::pickUpSprite(int category) const {
    const Piece piece = kKinds[std::size_t(category)].pickUp;
    return piece.brush ? toolBrushes[std::size_t(piece.number)]
                       : bottomTools[std::size_t(piece.number)];
}

// A tool can be taken once an item has been chosen for it in the current step. There is no check
// of the locks, so a touch on the loaded eyebrow or lips tool can open its panel and pick the tool
// up as well.
void MakeupView::pickUpChecks(eng::Vec2 p) {
    for (int k = 1; k <= kCategories; ++k) {
        eng::Sprite* pickUp = pickUpSprite(k);
        if (!pickUp->boundingBox().contains(p) || !pickUp->isVisible() ||
            !toolLoaded[std::size_t(k)])
            continue;
        toolState = k;
        // A slide or pulse still running would go on moving the hidden sprite.
        pickUp->stopAllActions();
        pickUp->setVisible(false);
        useTools[std::size_t(k)]->setPosition(p);
        // Set again when a stroke reaches the target area. Until then a bake for another kind
        // leaves this one out.
        layerApplied[std::size_t(k)] = false;
    }
}

void MakeupView::onTouchMoved(const eng::Touch& touch) {
    if (toolState < 1 || toolState > kCategories) return;
    const int k = toolState;
    const PaintedKind& kind = kKinds[std::size_t(k)];
    const eng::Vec2 p = convertToNodeSpace(touch.location);
    useTools[std::size_t(k)]->setPosition(p);
    eraserBrush->setPosition(p + at(kind.tipOffset));
    // The canvas is rubbed out on every move, inside the target area or not; the area decides just
    // whether the make-up counts as applied.
    drawTexture();
    if (eraserBrush->boundingBox().intersects(targetAreas[std::size_t(k)]->boundingBox())) {
        layerApplied[std::size_t(k)] = true;
        // The base lashes stand above the canvas and would cover the painted ones, so they go at
        // the first stroke that reaches the eyes.
        if (k == kMascara) baseMascara->setVisible(false);
    }
    // The item's global, the first that the panel's item effect writes.
    if (layerApplied[std::size_t(k)])
        layerSets[std::size_t(k)].show(
            *description().sidePanels.itemEffects[std::size_t(k - 1)].globals[0]);
}

void MakeupView::onTouchEnded(const eng::Touch& /*touch*/) {
    if (toolState < 1 || toolState > kCategories) return;
    const int k = toolState;
    // Parks the state outside 1 to 6, so moves and ends are ignored until the next pick-up. The
    // blusher, category 2, becomes 200.
    toolState = 100 * k;
    flyingHome[std::size_t(k)] = true;
    useTools[std::size_t(k)]->runAction(
        moveTo(kFlightHomeSeconds, at(kKinds[std::size_t(k)].home)));
    // Timed to the length of the flight. The pick-up stays hidden meanwhile, so the tool cannot be
    // taken again in mid-air.
    eng::scheduleOnce(*this, &MakeupView::allToolTouchEnabled, kFlightHomeSeconds);
}

void MakeupView::allToolTouchEnabled(float) {
    // Every flight that has ended comes home, also one whose tool was followed in the hand by
    // another before it landed: left hidden, its tool could never be picked up again.
    for (int k = 1; k <= kCategories; ++k) {
        if (!flyingHome[std::size_t(k)] || toolState == k) continue;
        flyingHome[std::size_t(k)] = false;
        pickUpSprite(k)->setVisible(true);
        // The flight ends in this same frame; stopped first, it cannot put the tool back home.
        useTools[std::size_t(k)]->stopAllActions();
        useTools[std::size_t(k)]->setPosition(at(kUseToolAway));
    }
}

// Unloads every kind, so after a step change an item must be chosen again before a tool can be
// picked up.
void MakeupView::outUseTool() {
    toolLoaded.fill(false);
    for (int n = 1; n <= 4; ++n) toolBrushes[std::size_t(n)]->stopAllActions();
}

void MakeupView::drawTexture() {
    eng::textures::purgeUnused();
    // begin keeps what is on the canvas, so the strokes add up; beginCleared in bake is what wipes
    // them.
    faceCanvas->begin();
    eraserBrush->visit();
    faceCanvas->end();
}

void MakeupView::bake(std::span<const FacePart> order) {
    eng::textures::purgeUnused();
    faceCanvas->beginCleared({0, 0, 0, 0});
    for (const FacePart part : order) {
        // Relies on the order of FacePart: everything up to BaseLips is a single sprite in
        // faceLayers, everything after it a layer set. A new part put on the wrong side would be
        // looked up in the wrong array.
        if (part <= Part::BaseLips) {
            faceLayers[std::size_t(part)]->visit();
        } else if (layerApplied[std::size_t(categoryOf(part))]) {
            // Each applied set is drawn whole, however little of it was rubbed free. After one
            // stroke on the eyebrows, choosing a blusher bakes both brows complete, and the
            // blusher strokes start from there.
            layerSets[std::size_t(categoryOf(part))].visit();
        }
    }
    faceCanvas->end();
}

void MakeupView::bakeWithout(int category) { bake(kKinds[std::size_t(category)].bake); }

void MakeupView::eyebrowClear() { bakeWithout(kEyebrows); }
void MakeupView::blusherClear() { bakeWithout(kBlusher); }
void MakeupView::eyeshadowClear() { bakeWithout(kEyeshadow); }
void MakeupView::eyelinerClear() { bakeWithout(kEyeliner); }
void MakeupView::maskaraClear() { bakeWithout(kMascara); }
void MakeupView::lipsClear() { bakeWithout(kLips); }
void MakeupView::EyeBallClear() { bake(kEyeBallClear); }

// --- item panels

void MakeupView::sidePanelItem(int panel, int item) {
    // Panels 1 to 6 carry the same numbers as the painted categories, so the panel number is
    // passed on as the category.
    if (panel >= 1 && panel <= kCategories) paintedItemChosen(panel, item);
    if (panel == kEyeColourPanel) eyeColourChosen(item);
    if (panel == kEarringsPanel) earringsChosen(item);
}

// Prepares a kind for painting: the old make-up of this kind disappears from the canvas and the
// tool is loaded, but the new item shows up just where the player rubs.
void MakeupView::paintedItemChosen(int category, int item) {
    playCheer();
    layerApplied[std::size_t(category)] = false;
    wiggle(category, item);
    // Item 0 takes the painted lashes off, so the base ones return. For another item they are left
    // as they are until a stroke reaches the eyes.
    if (category == kMascara && item == 0) baseMascara->setVisible(true);
    if (category == kLips) {
        // Item 0 has no tool picture of its own here and borrows that of item 1.
        useTools[std::size_t(kLips)]->setPicture(
            numberedName("usetool6_lips_%d.png", {item == 0 ? 1 : item}));
    }
    // Stopped on its way in or out, the pick-up is put where the current step puts it.
    const PaintedKind& kind = kKinds[std::size_t(category)];
    eng::Sprite* pickUp = pickUpSprite(category);
    pickUp->stopAllActions();
    // The blusher belongs to step 1 with its home at (405, 121). Chosen in step 1, its brush is
    // put there; if an arrow tap has already led to step 2, it goes to (405, -500) instead.
    pickUp->setPosition(at(stepNo == kind.step ? kind.home : below(kind.home.x)));
    toolLoaded[std::size_t(category)] = true;
    panelItemTapSound();
    bakeWithout(category);
}

void MakeupView::eyeColourChosen(int item) {
    playCheer();
    if (item != 0) {
        sparkleKind = 1;
        replaceBurst(sparkleLeft, *this, "earringpartical.plist", kEyeSparkles[0], screenScale());
        replaceBurst(sparkleRight, *this, "earringpartical.plist", kEyeSparkles[1], screenScale());
    }
    // The eyeball sprite lies under the canvas, so without a new bake an earlier one would go on
    // showing the old colour.
    EyeBallClear();
    playGuarded("UseDress.mp3");
}

void MakeupView::earringsChosen(int item) {
    playCheer();
    if (item != 0) {
        // No bake is needed for earrings, since their holder stands above the canvas.
        for (const eng::Vec2 place : kEarringSparkles)
            addBurst(*this, "Earrings.plist", place, screenScale());
    }
    playGuarded("UseDress.mp3");
}

void MakeupView::wiggle(int panel, int item) {
    // Clears the whole panel first, so that one swatch at a time wiggles and choosing the same
    // item twice does not stack two endless actions on it.
    stopWiggles(panel);
    // The swatch swings unevenly about upright: for eyebrows to 5 degrees one way and 10 the
    // other, for the other kinds 2 and 4.
    const PaintedKind& kind = kKinds[std::size_t(panel)];
    itemButtons[std::size_t(panel)][std::size_t(item)]->runAction(eng::act::repeatForever(sequence(
        eng::act::rotateTo(0.5f, kind.wiggleOut), eng::act::rotateTo(0.5f, -kind.wiggleBack))));
}

void MakeupView::stopWiggles(int panel) {
    for (eng::Button* button : itemButtons[std::size_t(panel)]) {
        button->stopAllActions();
        // Stopping in mid-swing would leave the button tilted.
        button->setRotation(0);
    }
}

// Runs 0.3 s after an arrow tap, once the panels have been sent out. Eye colours and earrings are
// not in the loop because their swatches are not made to wiggle.
void MakeupView::restartScroll(float) {
    jumpListsToTop();
    for (int panel = 1; panel <= kCategories; ++panel) stopWiggles(panel);
}

}  // namespace vn
