// Level3Hair: what it builds, the comb and brush pick-ups, the progress step that waits for a
// pause, completion, the lift, the ribbon and the way on to the dress-up level.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/build_constants.h"
#include "scenes/kit/level_scene.h"
#include "tests/beauty/hair_fixture.h"

namespace vn::test {
namespace {

// One row of the layout table: the picture that finds the node, and the position and z order it
// must have as soon as the level has started.
struct Member {
    const char* picture;
    eng::Vec2 at;
    int z;
};

// googletest finds this overload through the argument's namespace and prints the picture name when
// a case fails, in place of the struct's raw bytes.
void PrintTo(const Member& m, std::ostream* os) { *os << m.picture; }

class HairMembers : public HairTest, public ::testing::WithParamInterface<Member> {};

// No time passes between the start and the checks, so the table holds the resting layout: the bar
// waits off screen at x -1000 and the tools for the hand are parked at 10000, 10000 until a
// pick-up brings them in.
TEST_P(HairMembers, StandsAtItsPlaceAndZOrder) {
    start();
    const Member& m = GetParam();
    eng::Node* node = nodeShowing(m.picture);
    ASSERT_NE(node, nullptr);
    EXPECT_AT(node, m.at.x, m.at.y);
    EXPECT_EQ(node->zOrder(), m.z);
    // Scale is part of the resting state because a pick-up hides the tool's button by scaling it
    // to 0.
    EXPECT_FLOAT_EQ(node->scaleX(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Level3Hair, HairMembers,
    ::testing::Values(
        Member{"Makeup_bg.png", {384, 512}, 0}, Member{"makeup_def_whiteeye.png", {407, 407}, 0},
        Member{"makeup_char.png", {407, 407}, 0}, Member{"use_eyeshadow_0.png", {407, 407}, 0},
        Member{"use_eyeball_0.png", {407, 407}, 0}, Member{"use_eyeliner_0.png", {407, 407}, 0},
        Member{"use_maskara_0.png", {407, 407}, 5}, Member{"use_eyebrow_0.png", {407, 407}, 0},
        Member{"use_blusher_0.png", {407, 407}, 0}, Member{"use_lips_0.png", {407, 407}, 0},
        Member{"Use_Hair_1.png", {391, 386}, 10}, Member{"use_earring_0.png", {407, 407}, 11},
        Member{"HairView_BtmPanel.png", {384, 72}, 15}, Member{"Pnl_Comb.png", {129, 139}, 15},
        Member{"Use_Comb.png", {10000, 10000}, 15}, Member{"Pnl_ColorBowl.png", {348, 107}, 0},
        Member{"Pnl_ColorBrush.png", {411, 154}, 15},
        Member{"Use_hairBrush.png", {10000, 10000}, 15}, Member{"Pnl_Ribin.png", {648, 132}, 15},
        Member{"back.png", {-1000, 429}, 100}, Member{"front.png", {-1000, 429}, 100}),
    [](const ::testing::TestParamInfo<Member>& info) {
        // googletest accepts only letters, digits and underscores in a case name, and the names
        // must differ within the suite. The extension is therefore cut at the first dot, so
        // "Makeup_bg.png" runs as "Makeup_bg".
        std::string name = info.param.picture;
        name = name.substr(0, name.find('.'));
        // The cast matters because isalnum is undefined for a negative char.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Compares places in the draw order rather than z values, so it also covers nodes that share a z,
// such as the face and its eye shadow, both at 0, where z alone does not settle which is on top.
TEST_F(HairTest, MembersAreAddedInTheOrderThatDrawsTheHairOverTheFaceAndTheToolsOverTheBar) {
    start();
    std::vector<std::string> order;
    for (eng::Node* n : scene()->layer()->childrenInDrawOrder()) order.push_back(n->picture());
    // A picture that is not in the list makes this false, so a missing node fails the test instead
    // of passing unnoticed. Where several nodes show the same picture, the first one drawn is
    // compared.
    auto before = [&](std::string_view a, std::string_view b) {
        const auto ia = std::find(order.begin(), order.end(), a);
        const auto ib = std::find(order.begin(), order.end(), b);
        return ia != order.end() && ib != order.end() && ia < ib;
    };
    EXPECT_TRUE(before("makeup_char.png", "use_eyeshadow_0.png"));
    EXPECT_TRUE(before("use_eyeshadow_0.png", "use_eyeball_0.png"));
    EXPECT_TRUE(before("use_lips_0.png", "use_maskara_0.png"));  // mascara is raised to 5
    EXPECT_TRUE(before("use_maskara_0.png", "Use_Hair_1.png"));
    EXPECT_TRUE(before("Use_Hair_1.png", "use_earring_0.png"));
    EXPECT_TRUE(before("Pnl_ColorBowl.png", "HairView_BtmPanel.png"));  // the bowl is at z 0
    EXPECT_TRUE(before("HairView_BtmPanel.png", "Pnl_Comb.png"));
    // Both parts of the bar are at z 100, so only their order keeps the filling front above its
    // back.
    EXPECT_TRUE(before("back.png", "front.png"));
}

// Until an item is chosen the ribbon has no picture to be found by, so it is recognised as the
// sprite at z 10 that shows nothing; the hair at the same z does show a picture.
TEST_F(HairTest, TheRibbonStartsEmptyAndFixedAboveTheHair) {
    start();
    std::vector<eng::Node*> empty;
    for (eng::Node* n : scene()->layer()->childrenInDrawOrder()) {
        if (n->kind() == "Sprite" && n->picture().empty() && n->zOrder() == 10) empty.push_back(n);
    }
    // Must stop the test on failure, since the lines below index the first element.
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_AT(empty[0], 315, 788);
    // Opacity doubles as the ribbon's state: 255 means fixed, and choosing a ribbon item turns it
    // to 254, which means draggable.
    EXPECT_EQ(empty[0]->opacity(), 255);
}

// The three numbers are set before the start to values other than 1, so the checks can tell a
// number the level resets from one it leaves alone.
TEST_F(HairTest, StartingSetsStyleAndColourToOneAndKeepsTheRibbon) {
    HairNo = 4;
    ColorNo = 0;
    RIBINNO = 5;
    start();
    EXPECT_EQ(HairNo, 1);
    EXPECT_EQ(ColorNo, 1);
    EXPECT_EQ(RIBINNO, 5);
    EXPECT_EQ(percent(), 0);
}

class HairFace : public HairTest, public ::testing::WithParamInterface<int> {};

TEST_P(HairFace, ShowsTheMakeupNumbersTheMakeupLevelLeft) {
    const int n = GetParam();
    // The globals must be set before the start, because the face is checked right after it with no
    // further step that would refresh the layers.
    for (std::int32_t* global : {&EYESHADOWNO, &EYEBALLNO, &EYELINERNO, &MASKARANO, &EYEBROWNO,
                                 &BLUSHERNO, &LIPSNO, &EARRINGNO})
        *global = n;
    start();
    for (const char* pattern : {"use_eyeshadow_", "use_eyeball_", "use_eyeliner_", "use_maskara_",
                                "use_eyebrow_", "use_blusher_", "use_lips_", "use_earring_"}) {
        const std::string picture = pattern + std::to_string(n) + ".png";
        eng::Node* layer = nodeShowing(picture);
        ASSERT_NE(layer, nullptr) << picture;
        EXPECT_TRUE(layer->isVisible()) << picture;
        // A width above 0 shows that the layer has something to draw and not just the right name.
        EXPECT_GT(layer->contentSize().width, 0) << picture;
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(logs().empty()) << logs().front();
}

// The end of the range is excluded: the cases are 0 to 6.
INSTANTIATE_TEST_SUITE_P(Level3Hair, HairFace, ::testing::Range(0, 7));

// HairFace gives all eight globals the same number and so cannot notice two layers reading each
// other's global; different numbers here can. The eyebrow, left untouched, must still show 0.
TEST_F(HairTest, TheFaceLayersDifferPerGlobal) {
    EYEBALLNO = 3;
    LIPSNO = 5;
    start();
    EXPECT_EQ(nodesShowing("use_eyeball_3.png").size(), 1u);
    EXPECT_EQ(nodesShowing("use_lips_5.png").size(), 1u);
    EXPECT_EQ(nodesShowing("use_eyebrow_0.png").size(), 1u);
}

// The finger lands one point off the button's centre, which proves that the comb jumps to the
// finger and not to the button at 129, 139.
TEST_F(HairTest, PickingUpTheCombShowsTheEmptyBarAndPutsTheCombInHand) {
    start();
    pickUp({130, 140});
    EXPECT_EQ(ColorNo, 1) << "the colour is given up only when the comb's bar is full";
    EXPECT_EQ(HairNo, 1);
    EXPECT_EQ(percent(), 0);
    EXPECT_AT(bar(), 125, 429);
    EXPECT_AT(nodeShowing("back.png"), 125, 429);
    EXPECT_FLOAT_EQ(nodeShowing("Pnl_Comb.png")->scaleX(), 0);
    eng::Node* comb = nodeShowing("Use_Comb.png");
    EXPECT_AT(comb, 130, 140);
    EXPECT_EQ(comb->zOrder(), 100);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    advance(1.1f);
    // The side panels share one picture and are told apart by index: 0 holds the styles, 1 the
    // colours, 2 the ribbons. A panel that is in stands at x 700, one that is out at 1000.
    EXPECT_AT(nodesShowing("HairView_SidePanel.png")[0], 700, 500);
    EXPECT_AT(nodesShowing("HairView_SidePanel.png")[1], 1000, 500);

    // Once the finger moves, the comb is held 50 to the right of it and 70 above: 300 + 50 and 600
    // + 70. The touch itself applies no offset.
    move(300, 600);
    EXPECT_AT(comb, 350, 670);
}

TEST_F(HairTest, PickingUpTheBrushKeepsTheStyleAndBringsInTheColours) {
    start();
    pickUp({411, 154});
    EXPECT_EQ(HairNo, 1) << "the style is given up only when the brush's bar is full";
    EXPECT_EQ(ColorNo, 1);
    EXPECT_FLOAT_EQ(nodeShowing("Pnl_ColorBrush.png")->scaleX(), 0);
    eng::Node* brush = nodeShowing("Use_hairBrush.png");
    EXPECT_EQ(brush->zOrder(), 100);
    advance(1.1f);
    EXPECT_AT(nodesShowing("HairView_SidePanel.png")[1], 700, 500);
    // The brush is held on the other side of the finger from the comb: 300 - 50 and 600 + 70.
    move(300, 600);
    EXPECT_AT(brush, 250, 670);
}

TEST_F(HairTest, ADragWithoutAPauseFillsNothingAndEachPauseAddsFivePercent) {
    start();
    pickUp(kCombButton);
    // Alternating between two points makes each move a real change of position. Each one puts the
    // step off again, so none comes during the whole drag.
    for (int i = 0; i < 120; ++i) move(i % 2 ? 300 : 340, 600);  // two seconds, a move every frame
    EXPECT_EQ(percent(), 0);
    advance(0.12f);
    EXPECT_EQ(percent(), 5);
    advance(1.0f);
    EXPECT_EQ(percent(), 5);  // one step per pause
    // Two more pauses of one step each: 5 + 2 * 5 = 15.
    strokeAndPause();
    strokeAndPause();
    EXPECT_EQ(percent(), 15);
    lift();
}

TEST_F(HairTest, LiftingTheFingerLetsThePendingStepCome) {
    start();
    pickUp(kCombButton);
    move(300, 600);
    lift();
    advance(0.12f);
    EXPECT_EQ(percent(), 5);
}

TEST_F(HairTest, CombingAChosenStyleToTheEndGivesTheStyleWithOneBurst) {
    start();
    openPanelWith(kCombButton);
    chooseItem(1, 4);
    EXPECT_EQ(HairNo, 4);
    // Choosing a style gives up the colour number at once, long before the picture follows.
    EXPECT_EQ(ColorNo, 0);
    EXPECT_EQ(hairPicture(), "Use_Hair_1.png");  // nothing changes until combing completes
    audio.clear();

    pickUp(kCombButton);
    // Stops one step short of full: 19 * 5 = 95.
    for (int i = 0; i < 19; ++i) strokeAndPause();
    EXPECT_EQ(percent(), 95);
    EXPECT_EQ(hairPicture(), "Use_Hair_1.png");
    strokeAndPause();
    EXPECT_EQ(percent(), 100);
    EXPECT_EQ(burstCount(), 0);  // the full bar completes on the next move
    move(320, 610);
    EXPECT_EQ(hairPicture(), "Use_Hair_4.png");
    EXPECT_EQ(burstCount(), 1);
    EXPECT_EQ(effectCount("UseDress.mp3"), 1);
    // The bar is still full and the finger still down, so these moves would complete again if
    // completion were not limited to once per pick-up.
    for (int i = 0; i < 5; ++i) move(300 + 5.0f * i, 610);
    EXPECT_EQ(burstCount(), 1);
    EXPECT_EQ(effectCount("UseDress.mp3"), 1);
    lift();
}

// The limit of one completion is lifted by the next pick-up, which also empties the bar. The wait
// between the two lets the comb fly home and its button return.
TEST_F(HairTest, EachPickUpStartsFromZeroAndCompletesOnceMore) {
    start();
    fillWith(kCombButton);
    lift();
    advance(1.1f);
    pickUp(kCombButton);
    EXPECT_EQ(percent(), 0);
    for (int i = 0; i < 20; ++i) strokeAndPause();
    move(320, 610);
    lift();
    EXPECT_EQ(effectCount("UseDress.mp3"), 2);
}

TEST_F(HairTest, ALastStepAfterTheLiftChangesNoHairAndTheNextPickUpStartsAgain) {
    start();
    openPanelWith(kCombButton);
    chooseItem(1, 3);
    pickUp(kCombButton);
    for (int i = 0; i < 19; ++i) strokeAndPause();
    // Starts the twentieth step, and the lift follows before it is due. The bar then reaches 100
    // with no finger down, and since completion needs a move, the hair stays as it was.
    move(300, 600);
    lift();
    advance(0.15f);
    EXPECT_EQ(percent(), 100);
    EXPECT_EQ(hairPicture(), "Use_Hair_1.png");
    EXPECT_EQ(burstCount(), 0);
    advance(1.0f);
    pickUp(kCombButton);
    EXPECT_EQ(percent(), 0);
    // With the bar emptied by the new pick-up, this move must not complete what the last one left
    // full.
    move(300, 600);
    EXPECT_EQ(hairPicture(), "Use_Hair_1.png");
    lift();
}

TEST_F(HairTest, AStepStillPendingFromTheLastPickUpDoesNotCountForTheNext) {
    start();
    pickUp(kCombButton);
    advance(1.1f);  // the tool lock is over while the comb is still held
    move(300, 600);
    lift();
    // No time passes between the comb's last move and this touch, so the comb's step would fall
    // due during the 0.3 seconds below if the new pick-up did not drop it.
    pickUp(kBrushButton);  // within the pause that the comb's last move started
    EXPECT_EQ(percent(), 0);
    advance(0.3f);
    EXPECT_EQ(percent(), 0);
    strokeAndPause();
    EXPECT_EQ(percent(), 5);
    lift();
}

// Style 5 leaves ColorNo at 0, for which there is no chosen colour to show. Completing with the
// brush then raises it to 1 and sets HairNo to 0, so picture and numbers agree.
TEST_F(HairTest, TheBrushAfterAStyleShowsColourOne) {
    start();
    openPanelWith(kCombButton);
    chooseItem(1, 5);
    advance(1.0f);
    fillWith(kBrushButton);
    EXPECT_EQ(HairNo, 0);
    EXPECT_EQ(ColorNo, 1) << "the colour shown is the colour handed on";
    EXPECT_EQ(hairPicture(), "Use_HairColor_1.png");
    lift();
}

TEST_F(HairTest, BrushingAChosenColourGivesThatColour) {
    start();
    openPanelWith(kBrushButton);
    chooseItem(2, 3);
    EXPECT_EQ(ColorNo, 3);
    EXPECT_EQ(HairNo, 0);
    fillWith(kBrushButton);
    EXPECT_EQ(hairPicture(), "Use_HairColor_3.png");
    lift();
}

// The mirror of the brush's fallback: colour 3 sets HairNo to 0, and a full comb bar turns that 0
// into style 1.
TEST_F(HairTest, TheCombWithoutAStyleChosenGivesStyleOne) {
    start();
    openPanelWith(kBrushButton);
    chooseItem(2, 3);  // HairNo 0
    advance(1.0f);
    fillWith(kCombButton);
    EXPECT_EQ(hairPicture(), "Use_Hair_1.png");
    EXPECT_EQ(burstCount(), 1);
    lift();
}

TEST_F(HairTest, TheLiftParksTheBarAndFliesTheToolHome) {
    start();
    pickUp(kCombButton);
    move(300, 600);
    lift();
    EXPECT_AT(bar(), -1000, 429);
    EXPECT_AT(nodeShowing("back.png"), -1000, 429);
    eng::Node* comb = nodeShowing("Use_Comb.png");
    eng::Node* button = nodeShowing("Pnl_Comb.png");
    advance(0.15f);
    // The flight runs from where the comb was held to the button at x 129. The upper bound is the
    // lift at 320 plus the comb's offset of 50.
    EXPECT_GT(comb->position().x, 129);  // on its way
    EXPECT_LT(comb->position().x, 320 + 50);
    EXPECT_FLOAT_EQ(button->scaleX(), 0);
    // After 0.35 seconds in all the flight is over: the comb is parked far off screen and the
    // button takes its place again, so the two are not shown together at rest.
    advance(0.2f);
    EXPECT_AT(comb, 10000, 10000);
    EXPECT_FLOAT_EQ(button->scaleX(), 1);
}

// The tool tapped first, which starts the lock, and the one tapped while it holds.
struct ToolTapCase {
    const char* name;
    eng::Vec2 first;
    eng::Vec2 second;
};

void PrintTo(const ToolTapCase& c, std::ostream* os) { *os << c.name; }

class HairToolLock : public HairTest, public ::testing::WithParamInterface<ToolTapCase> {};

TEST_P(HairToolLock, ASecondToolTapWithinOneSecondDoesNothing) {
    start();
    const ToolTapCase& c = GetParam();
    tap(c.first.x, c.first.y);
    advance(0.5f);
    // Taken after the first tap has done its work, so any difference below comes from the second
    // tap alone.
    const int hair = HairNo, colour = ColorNo, panel = layerAs<LevelScene>()->currentPanel;
    audio.clear();
    tap(c.second.x, c.second.y);
    EXPECT_EQ(HairNo, hair);
    EXPECT_EQ(ColorNo, colour);
    EXPECT_EQ(layerAs<LevelScene>()->currentPanel, panel);
    EXPECT_TRUE(audio.effects().empty());
    advance(0.6f);
    // The same tap about 1.1 seconds after the first is accepted, which shows that the lock, and
    // not a missed button, kept the earlier one silent.
    tap(c.second.x, c.second.y);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
}

INSTANTIATE_TEST_SUITE_P(
    Level3Hair, HairToolLock,
    ::testing::Values(ToolTapCase{"CombThenBrush", kCombButton, kBrushButton},
                      ToolTapCase{"BrushThenComb", kBrushButton, kCombButton},
                      ToolTapCase{"RibbonThenComb", kRibbonButton, kCombButton},
                      ToolTapCase{"CombThenRibbon", kCombButton, kRibbonButton}),
    [](const ::testing::TestParamInfo<ToolTapCase>& info) { return std::string(info.param.name); });

// The ribbon tool is also what makes the way out reachable: the same tap slides the button from x
// 1100 to the point the tests tap as kNextLevelIn.
TEST_F(HairTest, TheRibbonToolBringsInTheRibbonsAndTheNextLevelButton) {
    start();
    eng::Node* next = nodeShowing("nextlevelButton.png");
    EXPECT_AT(next, 1100, 865);
    tap(kRibbonButton.x, kRibbonButton.y);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    advance(1.1f);
    EXPECT_AT(next, 710, 850);
    EXPECT_AT(nodesShowing("HairView_SidePanel.png")[2], 700, 500);
}

TEST_F(HairTest, ARibbonItemIsDraggableUntilAToolButtonIsTapped) {
    // Differs from the item chosen below, so the 2 read afterwards must come from the choice.
    RIBINNO = 1;
    start();
    openPanelWith(kRibbonButton);
    audio.clear();
    chooseItem(3, 2);
    // Items and tool buttons have different sounds: button_tap.mp3 here, tapbutton.mp3 for a tool.
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"button_tap.mp3"});
    EXPECT_EQ(RIBINNO, 2);
    eng::Node* ribbon = nodeShowing("Use_Ribin_2.png");
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->opacity(), 254);
    EXPECT_AT(ribbon, 315, 788);

    drag({315, 788}, {380, 700}, 0.3f);
    EXPECT_AT(ribbon, 380, 700);
    drag({380, 700}, {400, 720}, 0.3f);  // any number of times
    EXPECT_AT(ribbon, 400, 720);

    // Any further drag must now leave the ribbon where it lies, although the finger starts right
    // on it.
    tap(kCombButton.x, kCombButton.y);
    EXPECT_EQ(ribbon->opacity(), 255);
    drag({400, 720}, {300, 800}, 0.3f);
    EXPECT_AT(ribbon, 400, 720);
    EXPECT_EQ(RIBINNO, 2);

    // Waits out the comb's tool lock; without it the tap on the ribbon button would be ignored.
    advance(1.1f);
    openPanelWith(kRibbonButton);
    chooseItem(3, 5);
    // Starts at 400, 720 because a newly chosen ribbon takes over the place of the last one
    // instead of going back to 315, 788.
    drag({400, 720}, {390, 760}, 0.3f);
    EXPECT_AT(nodeShowing("Use_Ribin_5.png"), 390, 760);
}

// Item 6 lies below the four visible rows, so this also covers choosing from a scrolled list.
TEST_F(HairTest, AStyleOrColourItemChangesOnlyTheGlobalsWithTheItemSound) {
    start();
    openPanelWith(kCombButton);
    audio.clear();
    chooseItem(1, 6);
    EXPECT_EQ(HairNo, 6);
    EXPECT_EQ(ColorNo, 0);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"button_tap.mp3"});
    EXPECT_EQ(hairPicture(), "Use_Hair_1.png");
}

// What the child does, in order: choose a style or a colour item, fill a tool's bar to the end and
// lift it, or only pick a tool up and put it down again.
struct HairStep {
    // Style and Colour read the item number; the other four kinds ignore it.
    enum Kind { Style, Colour, Comb, Brush, TouchComb, TouchBrush } kind;
    int item = 0;
};

// A play written as a list of steps, with the picture and the two numbers expected once the last
// step has settled.
struct ShownCase {
    const char* name;
    std::vector<HairStep> steps;
    std::string shown;    // the hair's picture at the end
    int hairNo, colorNo;  // what goes on to the dress-up level
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class HairShownIsHandedOn : public HairTest, public ::testing::WithParamInterface<ShownCase> {};

// The dress-up level shows "use_Dressup_Colorhair_<ColorNo>" when ColorNo is 1 or more, else
// "use_Dressup_hair_<HairNo, at least 1>": after any play the two numbers name the hair on screen.
TEST_P(HairShownIsHandedOn, TheNumbersHandedOnNameTheHairShown) {
    const ShownCase& c = GetParam();
    start();
    for (const HairStep& step : c.steps) {
        switch (step.kind) {
            case HairStep::Style:
                openPanelWith(kCombButton);
                chooseItem(1, step.item);
                break;
            case HairStep::Colour:
                openPanelWith(kBrushButton);
                chooseItem(2, step.item);
                break;
            case HairStep::Comb:
                fillWith(kCombButton);
                lift();
                break;
            case HairStep::Brush:
                fillWith(kBrushButton);
                lift();
                break;
            case HairStep::TouchComb:
                // A tap goes down and up without a stroke, so the bar gets no step and the hair
                // must not change.
                openPanelWith(kCombButton);
                break;
            case HairStep::TouchBrush:
                openPanelWith(kBrushButton);
                break;
        }
        // Lets the tool lock run out and the tool fly home, so that the next step's button takes
        // the touch.
        advance(1.1f);
    }
    EXPECT_EQ(hairPicture(), c.shown);
    EXPECT_EQ(HairNo, c.hairNo);
    EXPECT_EQ(ColorNo, c.colorNo);
}

// BrushedThenCombed traced: colour 3 makes the numbers 0 and 3 (HairNo, ColorNo), the brush shows
// Use_HairColor_3, and the comb, finding HairNo 0, falls back to style 1 and clears the colour,
// ending at 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Level3Hair, HairShownIsHandedOn,
    ::testing::Values(ShownCase{"BrushedThenOnlyTouchedWithTheComb",
                                {{HairStep::Colour, 3}, {HairStep::Brush}, {HairStep::TouchComb}},
                                "Use_HairColor_3.png",
                                0,
                                3},
                      ShownCase{"CombedThenOnlyTouchedWithTheBrush",
                                {{HairStep::Style, 4}, {HairStep::Comb}, {HairStep::TouchBrush}},
                                "Use_Hair_4.png",
                                4,
                                0},
                      ShownCase{"BrushedThenCombed",
                                {{HairStep::Colour, 3}, {HairStep::Brush}, {HairStep::Comb}},
                                "Use_Hair_1.png",
                                1,
                                0},
                      ShownCase{"CombedThenBrushedWithoutAColour",
                                {{HairStep::Style, 4}, {HairStep::Comb}, {HairStep::Brush}},
                                "Use_HairColor_1.png",
                                0,
                                1},
                      ShownCase{"AStyleChosenAndNeverCombed",
                                {{HairStep::Style, 2}, {HairStep::TouchComb}},
                                "Use_Hair_1.png",
                                2,
                                0}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// A point where the ribbon is let go and must not stay.
struct RibbonDrop {
    const char* name;
    eng::Vec2 to;
};

class HairRibbonDrop : public HairTest, public ::testing::WithParamInterface<RibbonDrop> {};

// A ribbon let go over the bottom bar (where it would slip under the bar and the tools) or off the
// screen goes back to where it was taken from, still draggable.
TEST_P(HairRibbonDrop, ARibbonLetGoWhereItCannotBeReachedGoesBack) {
    start();
    openPanelWith(kRibbonButton);
    chooseItem(3, 2);
    eng::Node* ribbon = nodeShowing("Use_Ribin_2.png");
    ASSERT_NE(ribbon, nullptr);
    // Moves the ribbon off its first place, so that going back to 380, 700 can be told from a
    // reset to 315, 788.
    drag({315, 788}, {380, 700}, 0.3f);
    drag({380, 700}, GetParam().to, 0.3f);
    EXPECT_AT(ribbon, 380, 700);
    EXPECT_EQ(ribbon->opacity(), 254);
    drag({380, 700}, {360, 760}, 0.3f);
    EXPECT_AT(ribbon, 360, 760);
    EXPECT_EQ(ColorNo, 1) << "the comb was not picked up";
}

// The drops cover a tool button, a part of the bar away from the tools, a point past the right and
// top edges, and one below the bottom edge.
INSTANTIATE_TEST_SUITE_P(Level3Hair, HairRibbonDrop,
                         ::testing::Values(RibbonDrop{"OntoTheComb", kCombButton},
                                           RibbonDrop{"OntoTheBar", {560, 40}},
                                           RibbonDrop{"OffTheScreen", {780, 1040}},
                                           RibbonDrop{"BelowTheScreen", {300, -20}}),
                         [](const ::testing::TestParamInfo<RibbonDrop>& info) {
                             return std::string(info.param.name);
                         });

// Items chosen before leaving, without any combing or brushing, and the numbers the dress-up level
// must then receive.
struct LeaveCase {
    const char* name;
    int style;   // 0: none chosen
    int colour;  // 0: none chosen
    int hairNo, colorNo;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class HairHandsOn : public HairTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(HairHandsOn, TheNextLevelButtonHandsTheChoicesToTheDressUpLevel) {
    const LeaveCase& c = GetParam();
    start();
    if (c.style) {
        openPanelWith(kCombButton);
        chooseItem(1, c.style);
    }
    if (c.colour) {
        openPanelWith(kBrushButton);
        chooseItem(2, c.colour);
    }
    // The button to the next level is out of reach until this tool is tapped, so each case ends
    // here, even the one that chooses nothing.
    openPanelWith(kRibbonButton);
    // Drops calls made earlier, so the single call counted below belongs to the tap on the button.
    hostCalls.calls.clear();
    tap(kNextLevelIn.x, kNextLevelIn.y);
    advance(0.1f);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    EXPECT_EQ(LevelNo, 4);
    EXPECT_EQ(HairNo, c.hairNo);
    EXPECT_EQ(ColorNo, c.colorNo);
    ASSERT_EQ(hostCalls.calls.size(), 1u);
    EXPECT_EQ(hostCalls.calls[0].args, std::vector<std::string>{std::string(build::kAdUnitId)});
}

// The later choice wins: style 3 gives 3 and 0, then colour 5 turns them into 0 and 5. With
// nothing chosen, the 1 and 1 set at the start go on unchanged.
INSTANTIATE_TEST_SUITE_P(Level3Hair, HairHandsOn,
                         ::testing::Values(LeaveCase{"NothingChosen", 0, 0, 1, 1},
                                           LeaveCase{"StyleNeverCombed", 4, 0, 4, 0},
                                           LeaveCase{"ColourNeverBrushed", 0, 2, 0, 2},
                                           LeaveCase{"StyleThenColour", 3, 5, 0, 5}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HairTest, TheNextLevelButtonStaysOutUntilTheRibbonTool) {
    start();
    // Shows that waiting alone does not bring the button in; the tap lands where it would stand
    // and the scene stays.
    advance(2.0f);
    tap(kNextLevelIn.x, kNextLevelIn.y);
    advance(0.2f);
    EXPECT_EQ(sceneName(), "Level3Hair");
}

TEST_F(HairTest, WithoutSoundEverythingWorksSilently) {
    // Set before the start. It silences the effects too, while the hair and the burst must come as
    // usual, so completion may not depend on a sound being played.
    MUSIC = 0;
    start();
    openPanelWith(kCombButton);
    chooseItem(1, 2);
    fillWith(kCombButton);
    lift();
    EXPECT_EQ(hairPicture(), "Use_Hair_2.png");
    EXPECT_EQ(burstCount(), 1);
    EXPECT_TRUE(audio.effects().empty());
}

}  // namespace
}  // namespace vn::test
