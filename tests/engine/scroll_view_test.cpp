// The scroll view through the engine's touch dispatch: telling a tap from a scroll, which touches
// it takes from the layer beneath, clipping, flinging and catching, bouncing, touch turned off, the
// scroll bar, jumping to the top and the container that is never smaller than the window.
#include "engine/scroll_view.h"

#include <string>
#include <vector>

#include "engine/dump.h"
#include "tests/engine/widget_stage.h"

namespace vn::test {
namespace {

using eng::Button;
using eng::ScrollView;
using eng::Vec2;

// A side-panel list: a window of 130 x 400 with its bottom-left corner at (300, 200) and six items
// of 130 x 105 in a container of 630, so the window shows items 1 to 3 and the top of item 4.
constexpr Vec2 kWindowCorner{300, 200};
constexpr eng::Size kWindow{130, 400};
constexpr int kItems = 6;
constexpr float kItemX = 365;  // window x + 65

// Where the centre of item i (1 = top) is on the screen while the list is at its top.
constexpr float itemY(int item) {
    // With the list at its top, itemY(1) is 600 - 52.5 = 547.5 and itemY(4) is 232.5. Item 4
    // therefore spans 180 to 285 and is cut by the window's bottom edge at 200. The values hold
    // only at offset 0; scrolling by n points raises every item by n.
    return kWindowCorner.y + kWindow.height - 52.5f - 105 * float(item - 1);
}

class ScrollViewTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto view = ScrollView::create(kWindow);
        view->setPosition(kWindowCorner);
        view->setInnerSize({130, 105 * kItems});
        // Bounce and the bar are off for the whole fixture, so offsets stay within 0 to 230 and
        // pixels show only the items. Tests about either one turn it on themselves.
        view->setBounceEnabled(false);
        view->setScrollBarEnabled(false);
        list = stage->addChild(std::move(view), 15);
        for (int i = 1; i <= kItems; ++i) {
            Button* item = list->addItem(Button::create(itemPicture(i)));
            // Positions are in the container, measured from its bottom: item 1 is at 577.5 and
            // item 6 at 52.5. At the top the container hangs 230 points below the window's lower
            // edge, so 577.5 becomes 200 - 230 + 577.5 = 547.5 on the screen, which matches
            // itemY(1).
            item->setPosition(65, 105 * kItems - 52.5f - 105 * float(i - 1));
            recordEvents(*item, events[i - 1]);
            items.push_back(item);
        }
    }
    // Joins the records of the items that reported something, as in "item 2: Began Ended; ".
    // Silent items are left out, so comparing the whole string also proves that no other item
    // reacted.
    [[nodiscard]] std::string allEvents() const {
        std::string all;
        for (int i = 0; i < kItems; ++i)
            if (!events[i].empty())
                all += "item " + std::to_string(i + 1) + ": " + events[i] + "; ";
        return all;
    }

    ScrollView* list = nullptr;
    std::vector<Button*> items;
    // Each button's recorder keeps writing into its own string here, so tests empty the strings in
    // place between steps and must not replace or move them.
    std::string events[kItems];
};

struct Gesture {
    const char* name;
    std::vector<Vec2> path;  // down at the first point, a move to each further one, up at the last
    const char* events;      // what item 2 reports
    // Inclusive limits for the offset right after the finger lifts. A drag of 60 points gets a
    // range rather than one value: at least 50, and at most the full travel of 630 - 400 = 230.
    float offsetLow, offsetHigh;
};

TEST_F(ScrollViewTest, TellsATapFromAScroll) {
    const float y = itemY(2);
    // Vertical travel beyond the cancel distance of 7 turns a press into a scroll, even at the top
    // where the list cannot move. Sideways travel does not: 80 points out and back still gives
    // Ended, and lifting at x + 80 = 445 is Cancelled because the item ends at 430. Repeated moves
    // are recorded as a single Moved, and a first move of 10 points still reports Moved before
    // Cancelled.
    const Gesture gestures[] = {
        {"short tap", {{kItemX, y}}, "Began Ended", 0, 0},
        {"wobble under the cancel distance",
         {{kItemX, y}, {kItemX, y + 4}, {kItemX, y + 2}},
         "Began Moved Ended",
         0,
         0},
        {"drag up past the cancel distance, lift on the item",
         {{kItemX, y}, {kItemX, y + 4}, {kItemX, y + 10}, {kItemX, y + 30}, {kItemX, y + 60}},
         "Began Moved Cancelled",
         50,
         230},
        {"drag down at the top, lift on the item",
         {{kItemX, y}, {kItemX, y - 10}, {kItemX, y - 20}},
         "Began Moved Cancelled",
         0,
         0},
        {"leave the item sideways",
         {{kItemX, y}, {kItemX + 40, y}, {kItemX + 80, y}},
         "Began Moved Cancelled",
         0,
         0},
        {"leave the item and come back",
         {{kItemX, y}, {kItemX + 80, y}, {kItemX, y}},
         "Began Moved Ended",
         0,
         0},
    };
    start();
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        for (std::string& e : events) e.clear();
        // The paths are built from itemY, which is right only at offset 0, so the scroll left by
        // the previous gesture has to be undone first.
        list->jumpToTop();
        down(g.path.front().x, g.path.front().y);
        for (std::size_t i = 1; i < g.path.size(); ++i) move(g.path[i].x, g.path[i].y);
        up(g.path.back().x, g.path.back().y);
        EXPECT_EQ(allEvents(), "item 2: " + std::string(g.events) + "; ");
        EXPECT_GE(list->scrollOffset(), g.offsetLow);
        EXPECT_LE(list->scrollOffset(), g.offsetHigh);
        EXPECT_FALSE(items[1]->isPressed());
        // Lets any glide from this gesture run out before the next one begins.
        advance(2);
    }
    EXPECT_TRUE(stage->touches.empty()) << "touches inside the window stay with the list";
}

TEST_F(ScrollViewTest, TheCancelDistanceIsAFixedLengthAtTheScreensDensity) {
    EXPECT_FLOAT_EQ(list->cancelDistance(), 7);
    // Copying the current options changes the density alone. The list already exists when the
    // director is reset, so the second check also shows that the distance follows the current
    // density and is not fixed at creation.
    eng::DirectorOptions dense = eng::director().options();
    dense.dpi = 320;
    eng::director().reset(dense);
    EXPECT_FLOAT_EQ(list->cancelDistance(), 14);
}

TEST_F(ScrollViewTest, TakesOnlyTouchesInsideItsWindow) {
    struct Case {
        const char* where;
        Vec2 at;
        int item;  // the item that reports Began, 0 for none
        bool layerGetsIt;
    };
    // Item 4 spans 180 to 285 and the window starts at 200, so the same item takes the touch at
    // 210 and must not see the one at 190, which goes to the layer.
    const Case cases[] = {
        {"on item 1", {kItemX, itemY(1)}, 1, false},
        {"on the visible top of item 4", {kItemX, 210}, 4, false},
        {"on item 4 below the window", {kItemX, 190}, 0, true},
        {"on item 6, far below the window", {kItemX, itemY(6)}, 0, true},
        {"beside the window", {250, 400}, 0, true},
        {"above the window", {kItemX, 620}, 0, true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        for (std::string& e : events) e.clear();
        stage->touches.clear();
        tap(c.at.x, c.at.y);
        EXPECT_EQ(allEvents(), c.item ? "item " + std::to_string(c.item) + ": Began Ended; " : "");
        EXPECT_EQ(stage->touches.size(), c.layerGetsIt ? 1u : 0u);
    }
}

TEST_F(ScrollViewTest, ClipsItsContentToTheWindow) {
    start();
    EXPECT_TRUE(near(framePixel({kItemX, itemY(1)}), kItemColours[0]));
    EXPECT_TRUE(near(framePixel({kItemX, 205}), kItemColours[3])) << "inside the window";
    EXPECT_TRUE(near(framePixel({kItemX, 195}), kBackground)) << "item 4 just below the window";
    EXPECT_TRUE(near(framePixel({kItemX, itemY(5)}), kBackground));
    EXPECT_TRUE(near(framePixel({kItemX, itemY(6)}), kBackground));

    // The finger travels 350 points but the list has only 230 to give, so it ends exactly at its
    // bottom stop. Item 6's centre rises from 22.5 to 252.5, which puts its lower edge on the
    // window's at 200.
    drag({kItemX, 250}, {kItemX, 600}, 0.5f);  // to the bottom: 230 points
    advance(2);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 230);
    EXPECT_TRUE(near(framePixel({kItemX, 205}), kItemColours[5]))
        << "item 6 at the bottom of the window";
    EXPECT_TRUE(near(framePixel({kItemX, 595}), kItemColours[2]))
        << "item 3 at the top of the window";
    EXPECT_TRUE(near(framePixel({kItemX, 605}), kBackground)) << "item 2 above the window";
}

TEST_F(ScrollViewTest, AFlungListGlidesOnAndStopsWithinItsEnds) {
    start();
    // A quick drag of 80 points leaves about 150 of the 230 still to go, so there is room to see
    // the list glide after release.
    drag({kItemX, 250}, {kItemX, 330}, 0.1f, 6);
    const float released = list->scrollOffset();
    EXPECT_GT(released, 60);
    EXPECT_TRUE(list->isScrolling());
    advance(0.2f);
    EXPECT_GT(list->scrollOffset(), released) << "keeps moving after the finger lifts";
    advance(3);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_LE(list->scrollOffset(), 230);
    // Remembered to show that the list has really come to rest, not just slowed down: another
    // second must not change it.
    const float stopped = list->scrollOffset();
    advance(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), stopped);
}

TEST_F(ScrollViewTest, ATouchCatchesAMovingList) {
    start();
    drag({kItemX, 250}, {kItemX, 330}, 0.1f, 6);
    const float flung = list->scrollOffset();
    frame();
    ASSERT_GT(list->scrollOffset(), flung) << "the list glides on";
    down(kItemX, itemY(3));
    const float caught = list->scrollOffset();
    // At 230 the list would stand still anyway, and the checks below would prove nothing about the
    // touch.
    ASSERT_LT(caught, 230) << "caught before it reached its end";
    advance(0.5f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), caught) << "held still under the finger";
    // The finger lifts where it went down, so it gives the list no new speed, and the old fling
    // must not resume.
    up(kItemX, itemY(3));
    advance(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), caught) << "and still once the finger lifts";
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ScrollViewTest, WithTouchOffTheListNeitherScrollsNorTakesTouches) {
    items[0]->removeFromParent();  // leaves the top of the window empty
    start();
    const float y = itemY(2);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "touch on" : "touch off");
        list->setTouchEnabled(on);
        for (std::string& e : events) e.clear();
        stage->touches.clear();
        down(kItemX, y - 40);
        // The finger goes from 402.5 to 482.5, inside item 2's span of 390 to 495. With touch off
        // the button therefore sees an ordinary press that ends on it; with touch on the same path
        // is a scroll.
        for (const float dy : {-20.0f, 0.0f, 20.0f, 40.0f}) move(kItemX, y + dy);
        up(kItemX, y + 40);
        EXPECT_EQ(events[1], on ? "Began Moved Cancelled" : "Began Moved Ended")
            << "without the list the item is a plain button";
        EXPECT_EQ(list->scrollOffset() > 0, on);
        advance(2);
        // Brings the gap left by item 1, 495 to 600, back under the tap at 547.5.
        list->jumpToTop();
        tap(kItemX, itemY(1));
        EXPECT_EQ(stage->touches.size(), on ? 0u : 1u) << "a tap on the empty part of the window";
    }
}

TEST_F(ScrollViewTest, BounceLetsTheListOvershootAndSpringBack) {
    list->setBounceEnabled(true);
    start();
    down(kItemX, itemY(1));
    // Eight moves of 10 pull the list 80 points down from its top. The offset turns negative
    // there, and the check asks for only a quarter of the finger's travel.
    for (int i = 1; i <= 8; ++i) move(kItemX, itemY(1) - 10 * float(i));
    EXPECT_LT(list->scrollOffset(), -20) << "pulled below its top";
    up(kItemX, itemY(1) - 80);
    advance(1.5f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    EXPECT_FALSE(list->isScrolling());

    list->setBounceEnabled(false);
    drag({kItemX, itemY(1)}, {kItemX, itemY(1) - 80}, 0.2f);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0) << "without bounce the top is firm";
}

TEST_F(ScrollViewTest, TheScrollBarShowsWhileScrollingOnlyWhenOn) {
    // The bar runs down the window's right edge, 2 points in; the item column beside it shows what
    // lies under the bar.
    const Vec2 bar{kWindowCorner.x + 130 - 4, 500}, beside{kItemX, 500};
    start();
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "bar on" : "bar off");
        list->setScrollBarEnabled(on);
        list->jumpToTop();
        advance(1);
        // Both pixels lie in the same row, so they show the same item at any offset and must match
        // exactly. A difference can come only from the bar.
        EXPECT_TRUE(near(framePixel(bar), framePixel(beside), 0)) << "no bar while the list rests";
        down(kItemX, 300);
        move(kItemX, 320);
        move(kItemX, 340);
        // Read while the finger is still down, since the bar is gone again once the list rests.
        EXPECT_EQ(near(framePixel(bar), framePixel(beside), 0), !on);
        up(kItemX, 340);
        advance(3);
        EXPECT_TRUE(near(framePixel(bar), framePixel(beside), 0))
            << "gone once the list rests again";
    }
}

TEST_F(ScrollViewTest, JumpsToTheTop) {
    start();
    drag({kItemX, 250}, {kItemX, 450}, 0.5f);
    advance(2);
    ASSERT_GT(list->scrollOffset(), 150);
    EXPECT_FALSE(near(framePixel({kItemX, itemY(1)}), kItemColours[0]));
    list->jumpToTop();
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    // The offset is already 0 before any frame runs. This frame draws the new position and would
    // also reveal any leftover speed.
    frame();
    EXPECT_TRUE(near(framePixel({kItemX, itemY(1)}), kItemColours[0]));
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0) << "no motion left over";
}

TEST_F(ScrollViewTest, JumpingToTheTopStopsAFling) {
    start();
    drag({kItemX, 250}, {kItemX, 330}, 0.1f, 6);
    // Without a running fling the jump would have nothing to stop, and the test would pass for no
    // reason.
    ASSERT_TRUE(list->isScrolling());
    list->jumpToTop();
    advance(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
}

TEST_F(ScrollViewTest, TheOffsetIsInTheNodeDump) {
    start();
    drag({kItemX, 250}, {kItemX, 350}, 0.5f);
    advance(2);
    const std::string dump = eng::dumpScene(*scene());
    // The offset is cut to a whole number and searched for as a prefix, so decimals following it
    // in the dump do not matter.
    const std::string expected = "\"offset\":" + std::to_string(int(list->scrollOffset()));
    EXPECT_NE(dump.find(expected), std::string::npos) << dump.substr(0, 400);
}

// The list inside a panel drawn at half size, as the scenes scale their panels to the screen.
TEST_F(WidgetTest, UnderAScaledPanelTheCancelDistanceIsInScreenPoints) {
    auto panel = eng::Node::create();
    panel->setScale(0.5f);
    panel->setPosition(100, 100);
    auto created = ScrollView::create(kWindow);
    created->setInnerSize({130, 630});
    created->setBounceEnabled(false);
    ScrollView* list = panel->addChild(std::move(created));
    Button* item = list->addItem(Button::create(itemPicture(1)));
    item->setPosition(65, 630 - 52.5f);
    std::string events;
    recordEvents(*item, events);
    stage->addChild(std::move(panel));
    start();
    // The item's centre is 400 - 52.5 = 347.5 above the list's lower edge, halved by the panel to
    // 173.75, so the point is (132.5, 273.75).
    const Vec2 onItem{100 + 32.5f, 100 + 0.5f * (400 - 52.5f)};
    drag(onItem, onItem + Vec2{0, 6}, 0.2f, 3);
    EXPECT_EQ(events, "Began Moved Ended") << "6 points on the screen are 12 in the list";
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    events.clear();
    down(onItem.x, onItem.y);
    move(onItem.x, onItem.y + 10);
    move(onItem.x, onItem.y + 30);
    // 30 screen points divided by the scale of 0.5 give 60 in the list. The travel counts from
    // where the finger went down, including the part that crossed the cancel distance. It is read
    // before the lift so that no fling can add to it.
    EXPECT_FLOAT_EQ(list->scrollOffset(), 60) << "the content follows the finger: 30 screen points";
    up(onItem.x, onItem.y + 30);
    EXPECT_EQ(events, "Began Moved Cancelled");
}

// A list whose container is set smaller than its window: five colour buttons 100 apart in a window
// of 130 x 600, container asked for 130 x 500.
TEST_F(WidgetTest, AContainerIsRaisedToTheWindowSoAListThatFitsCannotScroll) {
    auto created = ScrollView::create({130, 600});
    created->setPosition(10, 100);
    created->setInnerSize({130, 500});
    created->setBounceEnabled(false);
    ScrollView* colours = stage->addChild(std::move(created));
    EXPECT_EQ(colours->innerSize(), (eng::Size{130, 600}));
    std::string events;
    for (int k = 1; k <= 5; ++k) {
        Button* b = colours->addItem(Button::create(itemPicture(k)));
        // The centres run from 480 down to 80. The raised container is exactly as tall as the
        // window, so a button's screen height is its position plus 100, which gives 580 for button
        // 1 and 380 for button 3.
        b->setPosition(65, 580 - 100 * float(k));
        if (k == 3) recordEvents(*b, events);
    }
    start();
    EXPECT_TRUE(near(framePixel({75, 100 + 480}), kItemColours[0]))
        << "button 1 where the container says";
    const Vec2 third{75, 100 + 280};
    // Both directions are tried because the range is 600 - 600 = 0, leaving no room to scroll
    // either way.
    for (const float dy : {150.0f, -150.0f}) {
        SCOPED_TRACE(dy);
        events.clear();
        drag(third, third + Vec2{0, dy}, 0.3f);
        advance(1);
        EXPECT_FLOAT_EQ(colours->scrollOffset(), 0);
        EXPECT_EQ(events, "Began Moved Cancelled") << "still a scroll, so the press is cancelled";
    }
    tap(75, 100 + 590);  // the window's top strip, above every button
    // The touches are not emptied in this test, so this covers the two drags above as well as the
    // tap.
    EXPECT_TRUE(stage->touches.empty()) << "the empty part of the window is the list's too";
}

}  // namespace
}  // namespace vn::test
