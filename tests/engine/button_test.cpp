// The button widget through the engine's touch dispatch: what it reports for each gesture, that it
// keeps its touches from the layer beneath, its pressed and disabled looks, and call-backs that
// remove the button.
#include "engine/button.h"

#include <string>
#include <vector>

#include "tests/engine/widget_stage.h"

namespace vn::test {
namespace {

using eng::Button;
using eng::Vec2;

constexpr Vec2 kCentre{384, 512};  // the button's centre; it spans 319..449 x 459.5..564.5

// Each test places a button on the stage, calls start(), sends touches, and then compares two
// records: the events the button reported, and the touches that reached the layer beneath it.
class ButtonTest : public WidgetTest {
  protected:
    // The reference is moved into the stage, so the returned plain pointer is good for as long as
    // the button stays there. Events are recorded into the fixture's string, separated by spaces.
    Button* place(eng::Ref<Button> created) {
        created->setPosition(kCentre);
        Button* b = stage->addChild(std::move(created), 5);
        recordEvents(*b, events);
        return b;
    }
    std::string events;
};

TEST_F(ButtonTest, ReportsEachGesture) {
    struct Gesture {
        const char* name;
        std::vector<Vec2>
            path;  // down at the first point, a move to each further one, up at the last
        // Where the finger goes down decides whether the button reports anything; where it lifts
        // decides between Ended and Cancelled.
        const char* events;
        std::size_t layerTouches;
    };
    // The button reaches 52.5 points above its centre and 65 to each side. A move of 40 up is
    // therefore still on it, while 80 up or 100 across is off.
    const Gesture gestures[] = {
        {"tap", {kCentre}, "Began Ended", 0},
        {"tap beside it", {{300, 512}}, "", 1},
        {"long move on the button (no list to scroll)",
         {kCentre, kCentre + Vec2{0, 30}, kCentre + Vec2{40, 40}},
         "Began Moved Ended",
         0},
        {"slide off and lift",
         {kCentre, kCentre + Vec2{0, 40}, kCentre + Vec2{0, 80}},
         "Began Moved Cancelled",
         0},
        {"slide off and back", {kCentre, kCentre + Vec2{100, 0}, kCentre}, "Began Moved Ended", 0},
        {"start beside it and slide on", {{300, 512}, kCentre}, "", 1},
    };
    Button* button = place(Button::create(itemPicture(1)));
    start();
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        // One button serves all the gestures, so both records are emptied first and each gesture
        // is judged by itself.
        events.clear();
        stage->touches.clear();
        down(g.path.front().x, g.path.front().y);
        // Starts at the second point, so a path of one point is a plain tap: down and up at the
        // same place with no move.
        for (std::size_t i = 1; i < g.path.size(); ++i) move(g.path[i].x, g.path[i].y);
        up(g.path.back().x, g.path.back().y);
        EXPECT_EQ(events, g.events);
        EXPECT_EQ(stage->touches.size(), g.layerTouches);
        EXPECT_FALSE(button->isPressed());
    }
}

TEST_F(ButtonTest, WithoutAPressedPictureItGrowsWhileHeld) {
    Button* button = place(Button::create(itemPicture(1)));
    start();
    // Three points past the right edge, at x = 452. It shows background at rest and the button's
    // colour once the held button has grown by about 5 percent or more.
    const Vec2 justOutside{kCentre.x + 65 + 3, kCentre.y};
    EXPECT_TRUE(near(framePixel(justOutside), kBackground));
    down(kCentre.x, kCentre.y);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(near(framePixel(justOutside), kItemColours[0]));
    EXPECT_FLOAT_EQ(button->scaleX(), 1) << "the look is drawn; the node keeps its scale";
    // 35 points past the edge with the finger still down: the pressed state ends on leaving the
    // button, before the lift.
    move(kCentre.x + 100, kCentre.y);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(near(framePixel(justOutside), kBackground)) << "the look follows the finger off";
    up(kCentre.x + 100, kCentre.y);
}

TEST_F(ButtonTest, ShowsItsPressedAndDisabledPictures) {
    // The pictures are given in the order normal, pressed, disabled. Picture numbers count from 1
    // and kItemColours from 0, so picture 2 is checked against colour 1.
    Button* button = place(Button::create(itemPicture(1), itemPicture(2), itemPicture(3)));
    start();
    EXPECT_EQ(button->picture(), itemPicture(1));
    down(kCentre.x, kCentre.y);
    EXPECT_EQ(button->picture(), itemPicture(2));
    EXPECT_TRUE(near(framePixel(kCentre), kItemColours[1]));
    EXPECT_TRUE(near(framePixel({kCentre.x + 65 + 3, kCentre.y}), kBackground))
        << "no growing with a picture";
    up(kCentre.x, kCentre.y);
    EXPECT_EQ(button->picture(), itemPicture(1));
    EXPECT_EQ(events, "Began Ended");

    button->setEnabled(false);
    frame();
    EXPECT_EQ(button->picture(), itemPicture(3));
    EXPECT_TRUE(near(framePixel(kCentre), kItemColours[2]));
    events.clear();
    tap(kCentre.x, kCentre.y);
    EXPECT_EQ(events, "");
    EXPECT_EQ(stage->touches.size(), 1u) << "a disabled button lets the touch through";
    button->setEnabled(true);
    EXPECT_EQ(button->picture(), itemPicture(1));
}

TEST_F(ButtonTest, DisablingItDuringAPressCancelsThePress) {
    Button* button = place(Button::create(itemPicture(1)));
    start();
    down(kCentre.x, kCentre.y);
    // Disabled while the finger is still down: the press closes with a single Cancelled, and the
    // later lift must not add an Ended.
    button->setEnabled(false);
    up(kCentre.x, kCentre.y);
    EXPECT_EQ(events, "Began Cancelled");
}

TEST_F(ButtonTest, HiddenButtonsTakeNoTouches) {
    Button* button = place(Button::create(itemPicture(1)));
    start();
    // Hides the button itself, then its parent, since a button under a hidden node must not react
    // either. The casts give both list entries the same type.
    for (eng::Node* hidden : {static_cast<eng::Node*>(button), static_cast<eng::Node*>(stage)}) {
        hidden->setVisible(false);
        tap(kCentre.x, kCentre.y);
        hidden->setVisible(true);
    }
    EXPECT_EQ(events, "");
    EXPECT_EQ(stage->touches.size(), 2u)
        << "the layer takes both (layers take touches while hidden)";
}

TEST_F(ButtonTest, TheHitAreaFollowsTheNodesPlacement) {
    Button* button = place(Button::create(itemPicture(1)));
    button->setScale(0.5f);
    button->setRotation(90);
    start();
    // Unscaled, the button is 130 x 105. Halved and turned it reaches 26.25 points sideways and
    // 32.5 up, so 30 up hits and 30 across misses. Without the turn, the two results would be
    // swapped.
    tap(kCentre.x, kCentre.y + 30);  // inside the rotated, halved button (52.5 wide, 65 high)
    tap(kCentre.x + 30, kCentre.y);  // outside it, inside a halved one that is not rotated
    EXPECT_EQ(events, "Began Ended");
    EXPECT_EQ(stage->touches.size(), 1u);
}

TEST_F(ButtonTest, ACallbackMayRemoveTheButton) {
    Button* button = place(Button::create(itemPicture(1)));
    button->setCallback([](Button& sender, Button::TouchEvent event) {
        // The button leaves the stage in the middle of its own touch handling, so the dispatch has
        // to cope with that. The test does not use its pointer after the tap.
        if (event == Button::TouchEvent::Ended) sender.removeFromParent();
    });
    start();
    // Compared with a count taken beforehand, so the test does not depend on what else the stage
    // holds.
    const std::size_t before = stage->children().size();
    tap(kCentre.x, kCentre.y);
    EXPECT_EQ(stage->children().size(), before - 1);
    tap(kCentre.x, kCentre.y);
    EXPECT_EQ(stage->touches.size(), 1u) << "the layer gets the next touch";
}

TEST_F(ButtonTest, AMissingPictureGivesAnEmptyButtonAndOneLogLine) {
    Button* button = place(Button::create("widgets/no such item.png"));
    start();
    // Without a picture the button has no size and so no area to hit; the tap on its position goes
    // to the layer.
    EXPECT_EQ(button->contentSize(), (eng::Size{0, 0}));
    EXPECT_TRUE(logged("widgets/no such item.png"));
    tap(kCentre.x, kCentre.y);
    EXPECT_EQ(events, "");
    EXPECT_EQ(stage->touches.size(), 1u);
}

}  // namespace
}  // namespace vn::test
