// The side item panels for the four classes that have them: geometry, sliding by panel number,
// list resets, and telling a tap on an item from a scroll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "tests/kit/kit_fixture.h"

namespace vn::test {
namespace {

// Checks the sliding item panels of four levels: where they rest, how long they take to slide,
// when their lists jump back to the top, and which touches apply an item. A test names a panel by
// writing currentPanel and then calls outSidePanel, which slides that panel in and the rest out.
// Panels count from 1, while rows within a panel count from 0. Because the panels move, item
// positions are read from the scene after a slide, and the waits are a little longer than the
// slides. A last test feeds in numbers beyond the fixed limits and expects the process to stop.
const std::vector<const LevelDescription*> kWithSidePanels = {
    &CardDecoration::description(), &MakeupView::description(), &Level3Hair::description(),
    &DressupView::description()};

// Puts n in place of the first "%d", so "a%d.png" with 3 gives "a3.png". The pattern must contain
// "%d": otherwise find returns npos and replace throws std::out_of_range.
std::string numbered(std::string_view pattern, int n) {
    std::string s(pattern);
    s.replace(s.find("%d"), 2, std::to_string(n));
    return s;
}

class SidePanelTest : public KitTest,
                      public ::testing::WithParamInterface<const LevelDescription*> {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        setVisibleSize({720, 1280});
    }
    const SidePanelLayout& p() const { return GetParam()->sidePanels; }

    // Expects panel number in at the inner place and the others at the outer one. Passing 0
    // matches no panel, so it means that all are out.
    void expectPanelsAt(const LevelScene* l, int in) {
        for (int k = 1; k <= p().count; ++k) {
            const float x = (k == in ? p().inX : p().outX) * l->sx;
            EXPECT_NEAR(l->sidePanels[k]->position().x, x, 0.01f) << "panel " << k;
            EXPECT_NEAR(l->sidePanels[k]->position().y, p().y * l->sy, 0.01f) << "panel " << k;
        }
    }
    // Slides panel k in and waits until it is there.
    void showPanel(LevelScene* l, int k) {
        l->currentPanel = k;
        l->outSidePanel();
        // Covers both movements, the one second slide in and the 0.8 second slide out of the panel
        // before.
        advance(1.1f);
    }
    // Gives a world position for the present moment, so call it after showPanel. A centre read
    // before a slide points to the wrong spot afterwards.
    eng::Vec2 itemCentre(const LevelScene* l, int panel, int row) const {
        return l->itemButtons[panel][row]->worldBoundingBox().center();
    }
};

TEST_P(SidePanelTest, PanelsStartOutWithTheirListsAndItems) {
    LevelScene* l = start(*GetParam());
    EXPECT_EQ(l->currentPanel, 0);
    expectPanelsAt(l, 0);
    // A row takes 105 points. With seven items the height is 735, and the centre of row 0 lies at
    // 735 - 52.5 = 682.5 plus the first item offset, row 1 at 105 less.
    const float containerHeight = 105.0f * float(p().itemsPerPanel);
    for (int k = 1; k <= p().count; ++k) {
        const eng::Sprite* panel = l->sidePanels[k];
        EXPECT_EQ(panel->picture(), "HairView_SidePanel.png");
        EXPECT_TRUE(panel->flipX());
        EXPECT_EQ(panel->zOrder(), 15);
        EXPECT_FLOAT_EQ(panel->scaleX(), l->sx);
        EXPECT_FLOAT_EQ(panel->scaleY(), l->sy);
        const eng::ScrollView* list = l->itemLists[k];
        EXPECT_EQ(list->parent(), panel);
        EXPECT_EQ(list->position(), p().listAt);
        EXPECT_EQ(list->contentSize(), p().listWindow);
        EXPECT_EQ(list->innerSize(), (eng::Size{130, containerHeight}));
        EXPECT_FALSE(list->bounceEnabled());
        EXPECT_EQ(list->scrollBarEnabled(), p().scrollBar);
        EXPECT_EQ(list->scrollOffset(), 0);
        for (int row = 0; row < p().itemsPerPanel; ++row) {
            const eng::Button* item = l->itemButtons[k][row];
            ASSERT_NE(item, nullptr);
            const int number = l->itemNumber(row);
            // If the description puts a "none" item first, row 0 has a fixed picture. Patterns are
            // stored from index 0 and panels count from 1, hence k - 1.
            const std::string picture = p().noneItemFirst && row == 0
                                            ? "none.png"
                                            : numbered(p().itemPatterns[k - 1], number);
            EXPECT_EQ(item->picture(), picture);
            EXPECT_FLOAT_EQ(item->position().x, 65);
            EXPECT_FLOAT_EQ(item->position().y,
                            containerHeight - 52.5f + p().firstItemOffset - 105.0f * float(row));
        }
    }
}

// The drawn part of an item's picture (its pixels that are not fully transparent), in the scene.
eng::Rect drawnBox(const eng::Button& item) {
    const eng::Ref<eng::Texture> picture = eng::textures::get(item.picture());
    const eng::PixelRect drawn = picture->opaqueBounds();
    const float ppp = picture->pixelsPerPoint(), height = picture->size().height;
    // Pixel rows count down from the top and node space counts up from the bottom, so y is turned
    // over. With a height of 100 points, 2 pixels per point and drawn rows 20 to 120, the box runs
    // from 100 - 60 = 40 up to 100 - 10 = 90.
    const eng::Vec2 bottomLeft = item.convertToWorldSpace(
        {float(drawn.x) / ppp, height - float(drawn.y + drawn.height) / ppp});
    const eng::Vec2 topRight = item.convertToWorldSpace(
        {float(drawn.x + drawn.width) / ppp, height - float(drawn.y) / ppp});
    return {bottomLeft, {topRight.x - bottomLeft.x, topRight.y - bottomLeft.y}};
}

TEST_P(SidePanelTest, TheFirstRowIsShownWholeAtTheTopOfItsList) {
    LevelScene* l = start(*GetParam());
    for (int k = 1; k <= p().count; ++k) {
        showPanel(l, k);
        const eng::Rect window = l->itemLists[k]->worldBoundingBox();
        const eng::Rect drawn = drawnBox(*l->itemButtons[k][0]);
        // Compares drawn pixels rather than the item's full box, so a transparent margin may reach
        // past the window without failing.
        EXPECT_LE(drawn.maxY(), window.maxY()) << "panel " << k << ": the top is cut";
        EXPECT_GE(drawn.minX(), window.minX()) << "panel " << k;
        EXPECT_LE(drawn.maxX(), window.maxX()) << "panel " << k;
    }
}

TEST_P(SidePanelTest, OutSidePanelBringsTheNamedPanelInAndTheOthersOut) {
    LevelScene* l = start(*GetParam());
    // The panels are taken in turn, so from the second round on the check also covers the previous
    // panel leaving.
    for (int k = 1; k <= p().count; ++k) {
        showPanel(l, k);
        expectPanelsAt(l, k);
    }
}

TEST_P(SidePanelTest, NumbersThatNameNoPanelSendEveryPanelOut) {
    LevelScene* l = start(*GetParam());
    for (int number : {0, p().count + 1, 10, 12, 15, 17, -1}) {
        // Brings a panel in first. Otherwise all panels would be out already and the check would
        // pass without any movement.
        showPanel(l, 1);
        l->currentPanel = number;
        l->outSidePanel();
        advance(0.9f);
        expectPanelsAt(l, 0);
    }
}

TEST_P(SidePanelTest, PanelSlidesInInOneSecondAndOutInPointEight) {
    LevelScene* l = start(*GetParam());
    l->currentPanel = 1;
    l->outSidePanel();
    advance(0.5f);
    // Half of the one second slide in and 0.4 of the 0.8 second slide out both end at this
    // midpoint. The tolerance of 6 points leaves room for frame steps.
    const float halfway = (p().outX + p().inX) / 2 * l->sx;
    EXPECT_NEAR(l->sidePanels[1]->position().x, halfway, 6);
    advance(0.6f);
    l->currentPanel = 2;
    l->outSidePanel();
    advance(0.4f);
    EXPECT_NEAR(l->sidePanels[1]->position().x, halfway, 6);
}

TEST_P(SidePanelTest, ChoosingThePanelThatIsInKeepsItInAndResetsListsWhereTheClassDoes) {
    LevelScene* l = start(*GetParam());
    showPanel(l, 1);
    const eng::Vec2 from = itemCentre(l, 1, 2);
    drag(from, {from.x, from.y + 150}, 0.3f);
    advance(3.0f);  // the list has stopped gliding
    const float scrolled = l->itemLists[1]->scrollOffset();
    // If the drag had not moved the list, an offset of 0 would satisfy either branch below and
    // prove nothing.
    ASSERT_GT(scrolled, 0) << "the drag scrolled the list";
    // Names the same panel again, which must leave it in place. Whether its list returns to the
    // top depends on the description's flag.
    showPanel(l, 1);
    expectPanelsAt(l, 1);
    if (p().jumpToTopOnSlideIn) {
        EXPECT_EQ(l->itemLists[1]->scrollOffset(), 0);
    } else {
        EXPECT_EQ(l->itemLists[1]->scrollOffset(), scrolled);
    }
}

TEST_P(SidePanelTest, TapAppliesOneItemAndAScrollNone) {
    TestLevel* l = startTest(*GetParam());
    showPanel(l, 1);
    const eng::Vec2 first = itemCentre(l, 1, 0);
    tap(first.x, first.y);
    // The recorded pair is panel and item number. Comparing the whole list also rules out a second
    // application from the same tap.
    ASSERT_EQ(l->itemsApplied, (std::vector<std::pair<int, int>>{{1, l->itemNumber(0)}}));
    EXPECT_TRUE(l->sceneTouches.empty()) << "touches on a list stay with the list";

    const eng::Vec2 second = itemCentre(l, 1, 1);
    // Begins on an item just as a tap does, but travels 120 points before the release, which makes
    // it a scroll.
    drag(second, {second.x, second.y + 120}, 0.3f);
    advance(1.0f);
    EXPECT_EQ(l->itemsApplied.size(), 1u) << "a scroll applies nothing";

    showPanel(l, 2);
    const eng::Vec2 other = itemCentre(l, 2, 0);
    tap(other.x, other.y);
    // The item number equals that of the first tap, so only the panel half of the pair tells the
    // two apart.
    EXPECT_EQ(l->itemsApplied.back(), (std::pair<int, int>{2, l->itemNumber(0)}))
        << "same number, other panel";
    EXPECT_EQ(l->itemsApplied.size(), 2u);
}

TEST_P(SidePanelTest, OnlyTheEndedEventAppliesAnItem) {
    TestLevel* l = startTest(*GetParam());
    // The last item of the last panel exercises the highest indices in use. The events are passed
    // in directly, so the panel need not be on screen.
    eng::Button& item = *l->itemButtons[p().count][p().itemsPerPanel - 1];
    using E = eng::Button::TouchEvent;
    for (E e : {E::Began, E::Moved, E::Cancelled}) l->event(item, e);
    EXPECT_TRUE(l->itemsApplied.empty());
    l->event(item, E::Ended);
    EXPECT_EQ(
        l->itemsApplied,
        (std::vector<std::pair<int, int>>{{p().count, l->itemNumber(p().itemsPerPanel - 1)}}));
}

TEST_P(SidePanelTest, CameraSendsEveryPanelOut) {
    LevelScene* l = start(*GetParam());
    showPanel(l, 1);
    // The camera button has scale 0 until its delay has passed, so an earlier tap would find
    // nothing to hit.
    advance(GetParam()->settings.cameraPopDelay);
    tapOn(l->cameraButton);
    EXPECT_EQ(l->currentPanel, p().cameraPanelNumber);
    advance(0.9f);
    expectPanelsAt(l, 0);
}

TEST_P(SidePanelTest, MutedItemSoundPlaysNothing) {
    LevelScene* l = start(*GetParam());
    // Shows that MUSIC also governs this effect, not just the background music.
    MUSIC = 0;
    l->panelItemTapSound();
    EXPECT_TRUE(audio.effects().empty());
}

TEST_P(SidePanelTest, RestartScrollTimerJumpsEveryListToItsTop) {
    LevelScene* l = start(*GetParam());
    showPanel(l, 1);
    const eng::Vec2 from = itemCentre(l, 1, 2);
    drag(from, {from.x, from.y + 150}, 0.3f);
    advance(3.0f);
    ASSERT_GT(l->itemLists[1]->scrollOffset(), 0);
    eng::scheduleOnce(*l, &LevelScene::restartScroll, 0.3f);  // as the makeup scene's arrows do
    // The timer is set to 0.3 seconds, so the list must still be scrolled at 0.2 and back at the
    // top by 0.4.
    advance(0.2f);
    EXPECT_GT(l->itemLists[1]->scrollOffset(), 0);
    advance(0.2f);
    for (int k = 1; k <= p().count; ++k) EXPECT_EQ(l->itemLists[k]->scrollOffset(), 0) << k;
}

// Numbers of a description that would index past the panels' fixed arrays stop the scene in every
// build, naming the number, instead of writing past them.
using SidePanelLimitTest = KitTest;

TEST_F(SidePanelLimitTest, ANumberPastTheFixedArraysStopsTheScene) {
    // In this style GoogleTest runs the test binary again for the death check instead of
    // continuing in a plain fork, which matters if threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        int count, itemsPerPanel;
        const char* message;
    };
    // Both cases go one past a limit, and the texts spell out the numbers 9 and 8. Changing
    // kMaxSidePanels or kMaxPanelItems means changing these texts as well.
    for (const Case& c : {Case{kMaxSidePanels + 1, 6, "the panel count 9 is outside 0..8"},
                          Case{7, kMaxPanelItems + 1, "the items per panel 8 is outside 0..7"}}) {
        // Works on a copy, so the shared description that other tests use keeps its numbers.
        LevelDescription d = CardDecoration::description();
        d.sidePanels.count = c.count;
        d.sidePanels.itemsPerPanel = c.itemsPerPanel;
        EXPECT_DEATH_IF_SUPPORTED((void)startTest(d), c.message);
    }
    TestLevel* l = startTest(CardDecoration::description());
    // Valid panels for an item target start at 1, whereas the panel count may be 0. The cast gives
    // the null pointer the sprite type.
    EXPECT_DEATH_IF_SUPPORTED(
        l->setItemTarget(kMaxSidePanels + 1, static_cast<eng::Sprite*>(nullptr)),
        "the item target's panel 9 is outside 1..8");
}

INSTANTIATE_TEST_SUITE_P(FourLevels, SidePanelTest, ::testing::ValuesIn(kWithSidePanels),
                         classNameOf);

}  // namespace
}  // namespace vn::test
