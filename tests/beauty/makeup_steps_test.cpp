// MakeupView's steps: the arrows and their table in both directions, the tool buttons and their
// panels, the one-second locks, and where the level leads.
#include <algorithm>
#include <string>
#include <vector>

#include "app/build_constants.h"
#include "app/game_state.h"
#include "engine/director.h"
#include "tests/beauty/makeup_fixture.h"

namespace vn::test {
namespace {

// One tool button or brush and its resting place; `brush` decides whether `number` counts in
// kBrushes or in kToolButtons, both from 1.
struct OnScreen {
    bool brush;
    int number;
    eng::Vec2 at;
};
// What stands on the bottom bar once a step has been reached, and the arrows' opacities.
struct StepView {
    std::vector<OnScreen> pieces;
    std::uint8_t next, prev;
};
// The index is the step. Step n shows tool n + 1, and steps 1 to 4 also show brush n: entry 3
// holds tool 4 with brush 3. An arrow that leads nowhere is dimmed to 150, which is the previous
// one in step 0 and the next one in step 7.
const std::vector<StepView> kForwardView = {
    {{{false, 1, {366, 71}}}, 255, 150},
    {{{false, 2, {315, 124}}, {true, 1, {405, 121}}}, 255, 255},
    {{{false, 3, {332, 100}}, {true, 2, {442, 119}}}, 255, 255},
    {{{false, 4, {330, 80}}, {true, 3, {368, 146}}}, 255, 255},
    {{{false, 5, {352, 138}}, {true, 4, {398, 156}}}, 255, 255},
    {{{false, 6, {360, 117}}}, 255, 255},
    {{{false, 7, {372, 91}}}, 255, 255},
    {{{false, 8, {393, 111}}}, 150, 255},
};

class MakeupStepsTest : public MakeupTest {
  protected:
    // Checks both sides of a step: the listed pieces stand in their places, and every other tool
    // and brush is parked. `where` names the step in the messages, since one test calls this many
    // times.
    void expectStep(const StepView& expected, const std::string& where) {
        std::vector<const eng::Node*> shown;
        for (const OnScreen& piece : expected.pieces) {
            const eng::Node* node = piece.brush ? brush(piece.number) : toolButton(piece.number);
            expectAt(node, piece.at,
                     where + (piece.brush ? " brush " : " tool ") + std::to_string(piece.number));
            shown.push_back(node);
        }
        for (int n = 1; n <= 8; ++n) {
            const eng::Node* node = toolButton(n);
            // Nodes are compared by identity. A piece that is not listed must be parked at y -500,
            // so one left over from the step before fails here.
            if (std::find(shown.begin(), shown.end(), node) == shown.end()) {
                EXPECT_EQ(node->position().y, -500) << where << " tool " << n;
            }
        }
        for (int n = 1; n <= 4; ++n) {
            const eng::Node* node = brush(n);
            if (std::find(shown.begin(), shown.end(), node) == shown.end()) {
                EXPECT_EQ(node->position().y, -500) << where << " brush " << n;
            }
        }
        const auto arrows = nodesShowing("nextprev.png");
        // The next arrow comes first and the previous one second; both show the same picture. A
        // wrong count ends only this helper, before it reads past the list, and the calling test
        // goes on.
        ASSERT_EQ(arrows.size(), 2u);
        EXPECT_EQ(arrows[0]->opacity(), expected.next) << where << " next arrow";
        EXPECT_EQ(arrows[1]->opacity(), expected.prev) << where << " previous arrow";
    }
};

// Calls runNamed itself because start() would skip the 1.4 s in which the arrows grow and the tool
// slides in.
TEST_F(MakeupStepsTest, StartsInStepZeroWithToolOneComingInAndTheArrowsGrowing) {
    runNamed("MakeupView");
    MakeupView* v = view();
    EXPECT_EQ(v->step(), 0);
    const auto arrows = nodesShowing("nextprev.png");
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0]->scaleX(), 0);
    // One picture serves both arrows; the previous one is mirrored.
    EXPECT_TRUE(arrows[1]->flipX());
    advance(0.19f);
    EXPECT_AT(toolButton(1), 384, -500);  // the slide waits 0.2 s
    // At 1.39 s in total both the slide and the growth, which ends at scale 0.8, are over.
    advance(1.2f);
    EXPECT_AT(toolButton(1), 366, 71);
    EXPECT_NEAR(arrows[0]->scaleX(), 0.8f, 1e-4f);
    EXPECT_NEAR(arrows[1]->scaleY(), 0.8f, 1e-4f);
    for (int k = 1; k <= MakeupView::kCategories; ++k) {
        for (const eng::Sprite* s : v->layers(k).sprites()) EXPECT_FALSE(s->isVisible());
    }
}

// Goes through all the steps up and down again, since the way back uses its own moves. next() and
// prev() wait 1.05 s, so each position is read at rest.
TEST_F(MakeupStepsTest, TheStepTableForwardAndBackward) {
    start();
    expectStep(kForwardView[0], "start");
    for (int step = 1; step <= 7; ++step) {
        next();
        ASSERT_EQ(view()->step(), step);
        expectStep(kForwardView[std::size_t(step)], "forward to " + std::to_string(step));
    }
    for (int step = 6; step >= 0; --step) {
        prev();
        ASSERT_EQ(view()->step(), step);
        // A copy, because step 6 alone needs a different place on the way back: tool 7 rests at
        // (370, 65) instead of (372, 91).
        StepView expected = kForwardView[std::size_t(step)];
        if (step == 6) expected.pieces[0].at = {370, 65};  // lower when reached backwards
        expectStep(expected, "back to " + std::to_string(step));
    }
}

TEST_F(MakeupStepsTest, TheNextLevelButtonComesInAtStepSevenAndStays) {
    start();
    eng::Node* nextLevel = nodeShowing("nextlevelButton.png");
    stepTo(6);
    // Still waiting outside the screen in step 6; the move belongs to the step to 7.
    EXPECT_AT(nextLevel, 1100, 800);
    next();
    EXPECT_AT(nextLevel, 710, 850);
    // Two steps back, to step 5, to show that the button is not taken away again.
    prev();
    prev();
    EXPECT_AT(nextLevel, 710, 850);
}

TEST_F(MakeupStepsTest, ArrowsPlayTheirSoundsAndSlideEveryPanelOut) {
    MakeupView* v = start();
    openPanel(1);
    EXPECT_EQ(v->currentPanel, 1);
    // Drops the tool button's sound, so only the two sounds of the arrow tap remain to compare.
    audio.clear();
    next();
    EXPECT_EQ(audio.effects(), (std::vector<std::string>{"button_tap.mp3", "menuitemclick.mp3"}));
    // 10 stands for no open panel, as the panels are numbered 1 to 8.
    EXPECT_EQ(v->currentPanel, 10);
    for (int k = 1; k <= 8; ++k) EXPECT_NEAR(v->sidePanels[k]->position().x, 1000, 0.01f) << k;
}

// The wait decides whether the arrows are still growing (0.7 s) or ready (1.4 s); the step is
// reached after it.
struct DeadArrowCase {
    const char* name;
    float waitAfterStart;
    int step;
    eng::Vec2 arrow;
};

class MakeupDeadArrowTest : public MakeupTest,
                            public ::testing::WithParamInterface<DeadArrowCase> {};

TEST_P(MakeupDeadArrowTest, TheTapDoesNothingAndPlaysNothing) {
    const DeadArrowCase& c = GetParam();
    runNamed("MakeupView");
    advance(c.waitAfterStart);
    // Does nothing for step 0, so the growing cases tap at 0.7 s. For step 7 it ends with the last
    // lock already over, so the arrow is dead because the steps end there and not because of the
    // lock.
    stepTo(c.step);
    const int before = view()->step();
    // Without this the arrow taps of stepTo would count as sounds of the dead arrow.
    audio.clear();
    tap(c.arrow.x, c.arrow.y);
    advance(0.5f);
    EXPECT_EQ(view()->step(), before);
    EXPECT_TRUE(audio.effects().empty());
}

INSTANTIATE_TEST_SUITE_P(Makeup, MakeupDeadArrowTest,
                         ::testing::Values(DeadArrowCase{"NextWhileGrowing", 0.7f, 0, kNextArrow},
                                           DeadArrowCase{"PrevWhileGrowing", 0.7f, 0, kPrevArrow},
                                           DeadArrowCase{"PrevInStepZero", 1.4f, 0, kPrevArrow},
                                           DeadArrowCase{"NextInStepSeven", 1.4f, 7, kNextArrow}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two equal taps, at 0.7 s and 1.4 s. The first must be dropped altogether and not kept until the
// arrows are ready, or the step would not still be 0 before the second.
TEST_F(MakeupStepsTest, TheArrowsReactOnceTheyHaveGrown) {
    runNamed("MakeupView");
    advance(0.7f);
    tap(kNextArrow.x, kNextArrow.y);
    EXPECT_EQ(view()->step(), 0);
    advance(0.7f);
    tap(kNextArrow.x, kNextArrow.y);
    EXPECT_EQ(view()->step(), 1);
}

// A first tap, a second within the lock, and the second again after it.
struct LockCase {
    const char* name;
    bool firstIsArrow, secondIsArrow;
};

class MakeupLockTest : public MakeupTest, public ::testing::WithParamInterface<LockCase> {
  protected:
    // Taps the next arrow, or the tool button of the step (tool n + 1 in step n); true when the
    // tap was taken.
    bool tapControl(bool arrow) {
        // The view and step are read on each call, so after an arrow tap the tool button tried is
        // that of the new step.
        MakeupView* v = view();
        const int step = v->step();
        if (arrow) {
            tap(kNextArrow.x, kNextArrow.y);
            // The step changes with the tap itself and not when the moves end, so the result can
            // be read at once.
            return v->step() != step;
        }
        // Forgets the panel of an earlier tap. In ToolThenTool both taps go to tool 1, and
        // currentPanel would still be 1 from the first, so an ignored second tap would look taken.
        v->currentPanel = 0;
        tapOn(toolButton(step + 1));
        return v->currentPanel == step + 1;
    }
};

// The second tap comes at 0.5 s and the third at 1.05 s, just past the lock. As the third must
// work, the ignored tap may not start the second over again: only 0.55 s have passed since it.
TEST_P(MakeupLockTest, ForOneSecondTheArrowsAndToolButtonsIgnoreTaps) {
    const LockCase& c = GetParam();
    start();
    ASSERT_TRUE(tapControl(c.firstIsArrow));
    advance(0.5f);
    EXPECT_FALSE(tapControl(c.secondIsArrow)) << "within the lock";
    advance(0.55f);
    EXPECT_TRUE(tapControl(c.secondIsArrow)) << "after the lock";
}

INSTANTIATE_TEST_SUITE_P(Makeup, MakeupLockTest,
                         ::testing::Values(LockCase{"ArrowThenArrow", true, true},
                                           LockCase{"ArrowThenTool", true, false},
                                           LockCase{"ToolThenArrow", false, true},
                                           LockCase{"ToolThenTool", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sound and currentPanel come with the tap; the pulse peaks near 1.1 after 0.2 s and is back
// at 1 when the panel has arrived at x 710.
TEST_F(MakeupStepsTest, AToolButtonSlidesItsPanelInWithItsSoundAndAPulse) {
    MakeupView* v = start();
    audio.clear();
    tapOn(toolButton(1));
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"dressupclick.mp3"});
    EXPECT_EQ(v->currentPanel, 1);
    advance(0.2f);
    EXPECT_NEAR(toolButton(1)->scaleX(), 1.1f, 0.02f);
    advance(0.9f);
    EXPECT_NEAR(toolButton(1)->scaleX(), 1.0f, 1e-4f);
    EXPECT_NEAR(v->sidePanels[1]->position().x, 710, 0.01f);
    // Panel 1 alone moves; the others stay at x 1000.
    for (int k = 2; k <= 8; ++k) EXPECT_NEAR(v->sidePanels[k]->position().x, 1000, 0.01f) << k;
}

TEST_F(MakeupStepsTest, TheNextLevelButtonLeadsThroughTheAdvertAndLoadingToTheHairLevel) {
    start();
    stepTo(7);
    // Leaves the button ample time to settle at (710, 850), where the next tap expects it.
    advance(1.0f);
    tap(710, 850);
    advance(0.6f);
    // LevelNo tells the loading screen which level to build, so it has to be set by the time that
    // screen runs.
    EXPECT_EQ(LevelNo, 3);
    ASSERT_FALSE(hostCalls.calls.empty());
    EXPECT_EQ(hostCalls.calls.back().args.front(), build::kAdUnitId);
    EXPECT_EQ(sceneName(), "LoadingScreen");
}

TEST_F(MakeupStepsTest, RoutingCodeTwoBuildsTheMakeupLevel) {
    // Set before the loading screen runs, which then has 12 s to finish and hand over to the
    // level.
    LevelNo = 2;
    runNamed("LoadingScreen");
    advance(12.0f);
    EXPECT_EQ(sceneName(), "MakeupView");
}

TEST_F(MakeupStepsTest, TheBackKeyLeadsToTheLevelMap) {
    // The key is pressed with the arrows already grown; 0.6 s are enough for the change of scene.
    start();
    key(eng::kKeyBack);
    advance(0.6f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

}  // namespace
}  // namespace vn::test
