// KneetingSelection: paging the three things with the arrows and their lock, and the choice.
#include <string>
#include <vector>

#include "app/game_state.h"
#include "tests/knitting/knitting_fixture.h"

namespace vn::test {
namespace {

// Drives the selection scene with taps at fixed design points and simulated time, then reads back
// which thing stands in the middle, which arrows are shown, what sounded and which scene is
// current. SetUp starts the scene and waits for the first thing to settle, so the tests begin on
// page one. The waiting times carry meaning: an arrow tap soon after another falls into the lock,
// a later one is accepted. A choice shows in ClothNo at once, while the scene changes about half a
// second later.
constexpr eng::Vec2 kNextArrow{711, 450};
constexpr eng::Vec2 kPrevArrow{60, 450};
constexpr eng::Vec2 kOnShow{390, 450};

class KneetingSelectionTest : public KnittingTest {
  protected:
    void SetUp() override {
        KnittingTest::SetUp();
        runNamed("KneetingSelection");
        advance(0.7f);  // choice 1 has slid in
    }
    eng::Node* choice(int k) const {
        return nodeShowing("Selection_" + std::to_string(k) + ".png");
    }
    // Both arrows show the same picture, so only their order in the list tells them apart: index 0
    // is next, index 1 is previous. The lookup has to return hidden arrows too, since tests ask
    // them for their visibility.
    eng::Node* nextArrow() const { return nodesShowing("nextprev.png").at(0); }
    eng::Node* prevArrow() const { return nodesShowing("nextprev.png").at(1); }
    // The number of the choice standing in the middle, 0 when none does.
    int choiceOnShow() const {
        for (int k = 1; k <= 3; ++k) {
            // A thing still sliding is further away than 0.1 points, so a result of 0 also covers
            // a page that has not settled.
            if (eng::distance(choice(k)->position(), kOnShow) < 0.1f) return k;
        }
        return 0;
    }
    void tapAt(eng::Vec2 p) { tap(p.x, p.y); }
};

TEST_F(KneetingSelectionTest, StartsWithTheFirstThingSlidInAndOnlyTheNextArrowShown) {
    EXPECT_EQ(choiceOnShow(), 1);
    // With a design 768 points wide, x = 1500 is far beyond the right edge, where things wait for
    // their page.
    EXPECT_AT(choice(2), 1500, 450);
    EXPECT_AT(choice(3), 1500, 450);
    EXPECT_TRUE(nextArrow()->isVisible());
    EXPECT_FALSE(prevArrow()->isVisible());
    EXPECT_TRUE(prevArrow()->flipX());
}

struct PagingCase {
    const char* name;
    std::vector<char> taps;  // 'n' next, 'p' previous, each after the lock has gone
    int onShow;
    bool nextShown, prevShown;
};

void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

class KneetingPaging : public KneetingSelectionTest,
                       public ::testing::WithParamInterface<PagingCase> {};

TEST_P(KneetingPaging, EachAcceptedArrowTapPagesOnceAndTheArrowsMatchThePage) {
    const PagingCase& c = GetParam();
    // The 1.1 s after each tap outlast both the slide and the lock, so no tap is dropped. For n,
    // n, n, p the page goes 1, 2, 3, 3, 2 and four taps sound.
    for (char t : c.taps) {
        tapAt(t == 'n' ? kNextArrow : kPrevArrow);
        advance(1.1f);
    }
    EXPECT_EQ(choiceOnShow(), c.onShow);
    EXPECT_EQ(nextArrow()->isVisible(), c.nextShown);
    EXPECT_EQ(prevArrow()->isVisible(), c.prevShown);
    // Every accepted tap sounds, also one with nowhere to go.
    EXPECT_EQ(effectCount("tapbutton.mp3"), int(c.taps.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, KneetingPaging,
    ::testing::Values(PagingCase{"next", {'n'}, 2, true, true},
                      PagingCase{"nextTwice", {'n', 'n'}, 3, false, true},
                      PagingCase{"pastTheLast", {'n', 'n', 'n'}, 3, false, true},
                      PagingCase{"hiddenPreviousOnTheFirst", {'p'}, 1, true, false},
                      PagingCase{"nextThenBack", {'n', 'p'}, 1, true, false},
                      PagingCase{"lastThenBack", {'n', 'n', 'p'}, 2, true, true},
                      PagingCase{"pastTheLastThenBack", {'n', 'n', 'n', 'p'}, 2, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KneetingSelectionTest, ArrowsHideWhileTheThingsSlide) {
    tapAt(kNextArrow);
    advance(0.5f);
    EXPECT_FALSE(nextArrow()->isVisible());
    EXPECT_FALSE(prevArrow()->isVisible());
    EXPECT_GT(choice(2)->position().x, kOnShow.x);  // still on its way in
}

TEST_F(KneetingSelectionTest, ASecondArrowTapWithinTheLockIsIgnored) {
    tapAt(kNextArrow);
    advance(0.8f);
    tapAt(kNextArrow);
    // Long enough to expose a tap that was queued instead of dropped: the page would then reach 3.
    advance(1.5f);
    EXPECT_EQ(choiceOnShow(), 2);
    EXPECT_EQ(effectCount("tapbutton.mp3"), 1);
    tapAt(kNextArrow);  // the lock has gone
    advance(1.1f);
    EXPECT_EQ(choiceOnShow(), 3);
}

TEST_F(KneetingSelectionTest, AChoiceWhileTheThingsSlideIsIgnored) {
    tapAt(kNextArrow);
    advance(0.5f);
    tapAt(kOnShow);
    // Well past the half second between a choice and its scene change, so an accepted tap would
    // show here.
    advance(2.0f);
    EXPECT_EQ(ClothNo, 0);
    EXPECT_EQ(sceneName(), "KneetingSelection");
}

struct ChoiceCase {
    int pagesForward;
    int cloth;
    int cheers;  // "UseDress.mp3" plays twice together for the first thing
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << "thing " << c.cloth; }

class KneetingChoice : public KneetingSelectionTest,
                       public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(KneetingChoice, TappingTheThingOnShowChoosesItAndFadesToThePatterns) {
    const ChoiceCase& c = GetParam();
    for (int i = 0; i < c.pagesForward; ++i) {
        tapAt(kNextArrow);
        advance(1.1f);
    }
    // Drops the sounds of the paging taps; with two pages forward the tap count below would
    // otherwise be 3, not 1.
    audio.clear();
    tapAt(kOnShow);
    EXPECT_EQ(ClothNo, c.cloth);
    EXPECT_EQ(effectCount("tapbutton.mp3"), 1);
    EXPECT_EQ(effectCount("UseDress.mp3"), c.cheers);
    EXPECT_EQ(countOfKind("ParticleSystem"), 1);
    advance(0.2f);
    EXPECT_NEAR(choice(c.cloth)->scaleX(), 1.1f, 0.02f);  // the pulse at its peak
    // Now 0.45 s after the tap and still in the old scene; the next advance reaches 0.55 s, so the
    // two checks bracket the change.
    advance(0.25f);
    EXPECT_EQ(sceneName(), "KneetingSelection");
    advance(0.1f);  // 0.5 s after the choice the fade to the patterns begins
    EXPECT_EQ(sceneName(), "PaternSelection");
}

INSTANTIATE_TEST_SUITE_P(Things, KneetingChoice,
                         ::testing::Values(ChoiceCase{0, 1, 2}, ChoiceCase{1, 2, 1},
                                           ChoiceCase{2, 3, 1}));

TEST_F(KneetingSelectionTest, AfterTheChoiceNoArrowOrThingReacts) {
    tapAt(kOnShow);
    audio.clear();
    // Stays inside the half second before the scene changes, so both taps still meet the selection
    // scene.
    advance(0.3f);
    tapAt(kNextArrow);
    tapAt(kOnShow);
    EXPECT_TRUE(audio.effects().empty());
    EXPECT_EQ(ClothNo, 1);
    EXPECT_AT(choice(2), 1500, 450);
}

TEST_F(KneetingSelectionTest, WithoutSoundTheChoiceStillWorks) {
    // Set while the scene is already running, so the flag has to take effect when a sound is due,
    // not just at start.
    MUSIC = 0;
    tapAt(kNextArrow);
    advance(1.1f);
    tapAt(kOnShow);
    advance(2.0f);
    EXPECT_EQ(ClothNo, 2);
    EXPECT_TRUE(audio.effects().empty());
    EXPECT_EQ(sceneName(), "PaternSelection");
}

TEST_F(KneetingSelectionTest, AfterASnapshotEachArrowKeepsItsOwnVisibility) {
    advance(1.0f);  // the camera has popped in
    tap(713, 740);
    advance(0.8f);
    // Checked with the preview open and again after it closes, because showing both arrows alike
    // at either moment would reveal the previous arrow on page one.
    EXPECT_TRUE(nextArrow()->isVisible());
    EXPECT_FALSE(prevArrow()->isVisible()) << "the first page has nowhere to go back to";
    tapOn(nodeShowing("cancle.png"));
    advance(0.6f);
    EXPECT_FALSE(prevArrow()->isVisible());
    tapAt(kNextArrow);
    advance(1.1f);
    EXPECT_EQ(choiceOnShow(), 2);
    EXPECT_TRUE(prevArrow()->isVisible());
}

TEST_F(KneetingSelectionTest, BackKeyLeadsToTheMainMenuAndKeepsTheRoutingCode) {
    LevelNo = 1;
    key(eng::kKeyBack);
    advance(0.6f);
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_EQ(LevelNo, 1);
}

TEST_F(KneetingSelectionTest, OtherKeysDoNothing) {
    key(4);
    // The same wait as in the back key test, enough for a scene change to show.
    advance(0.6f);
    EXPECT_EQ(sceneName(), "KneetingSelection");
}

}  // namespace
}  // namespace vn::test
