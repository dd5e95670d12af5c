// Touch dispatch: topmost drawn first, claiming and swallowing, moved/ended to the claimer alone,
// hidden and transparent nodes still asked, and handlers that change the tree while a touch is
// being delivered.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

using eng::Layer;
using eng::Node;
using eng::Ref;
using eng::Scene;
using eng::Touch;
using eng::TouchListener;

// Sends made-up touches through the director into a small tree of nodes and compares what the
// listeners heard with an expected list. The fixture puts one plain layer on stage, and listeners
// append words to a shared journal, which most tests compare whole, so an extra or misplaced call
// fails as surely as a lost one. Some tests use the fixture's tap, down, move and up helpers.
// Others queue input on the director directly and then call frame() to have it delivered, which
// lets several events land in a single frame.
class TouchTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runPlainLayer("Touches");
    }
    // A listener that writes "name phase" into the journal; began claims when `claims` says so.
    TouchListener recorder(const std::string& name, bool claims, bool swallow = true) {
        TouchListener l;
        // Captures by value because the listener runs long after name and claims have gone out of
        // scope. The journal is reached through this, so a listener must not be called once the
        // fixture is gone.
        l.began = [=, this](const Touch&) {
            journal.push_back(name + " began");
            return claims;
        };
        l.moved = [=, this](const Touch&) { journal.push_back(name + " moved"); };
        l.ended = [=, this](const Touch&) { journal.push_back(name + " ended"); };
        l.cancelled = [=, this](const Touch&) { journal.push_back(name + " cancelled"); };
        l.swallow = swallow;
        return l;
    }
    // Declines by default, so one tap goes on to ask every listener in turn and the journal shows
    // the whole order.
    Node* child(Node* parent, const std::string& name, int z, bool claims = false) {
        Node* n = parent->addChild(Node::create(), z);
        n->setName(name);
        n->setTouchListener(recorder(name, claims));
        return n;
    }
    Layer* layer = nullptr;
    std::vector<std::string> journal;
};

TEST_F(TouchTest, ListenersAreAskedTopmostDrawnFirst) {
    layer->setTouchListener(recorder("layer", false));
    Node* a = child(layer, "a", 1);
    child(layer, "b", 1);
    child(layer, "below", -1);
    child(a, "a1", 0);
    child(layer, "top", 5);
    tap(10, 10);
    // The expected list is the draw order reversed: below (z -1) is drawn before its parent, then
    // layer, a, a1 over its parent a, b, and top. a and b share z 1, so the one added later counts
    // as higher. Nobody claims, hence no ended entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"top began", "b began", "a1 began", "a began",
                                                 "layer began", "below began"}));
}

TEST_F(TouchTest, ZOrderChangesTheOrderOfAsking) {
    Node* first = child(layer, "first", 0);
    child(layer, "second", 0);
    // With equal z the later sibling, second, would be asked first; raising first to 2 turns that
    // round.
    first->setZOrder(2);
    tap(10, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"first began", "second began"}));
}

struct ClaimCase {
    const char* name;
    bool upperClaims, upperSwallows;
    std::vector<std::string> expected;
};

TEST_F(TouchTest, AClaimingListenerKeepsTheTouch) {
    // In the declining case upperSwallows is true as well, which shows that swallowing has no
    // effect without a claim.
    const std::vector<ClaimCase> cases = {
        {"claims and swallows", true, true, {"upper began", "upper moved", "upper ended"}},
        {"declines", false, true, {"upper began", "lower began", "lower moved", "lower ended"}},
        {"claims without swallowing",
         true,
         false,
         {"upper began", "lower began", "upper moved", "lower moved", "upper ended",
          "lower ended"}},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // The nodes of the previous case would otherwise hear this case's touch too and write into
        // the same journal.
        layer->removeAllChildren();
        Node* lower = layer->addChild(Node::create(), 0);
        // The lower node claims in every case, so its silence in the first one can come only from
        // the upper node swallowing the touch.
        lower->setTouchListener(recorder("lower", true));
        Node* upper = layer->addChild(Node::create(), 1);
        upper->setTouchListener(recorder("upper", c.upperClaims, c.upperSwallows));
        down(10, 10);
        move(20, 20);
        up(20, 20);
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(TouchTest, CancelledGoesToTheClaimerAndTouchesCarryTheirLocations) {
    std::vector<Touch> seen;
    TouchListener l;
    l.began = [&](const Touch& t) {
        seen.push_back(t);
        return true;
    };
    l.moved = [&](const Touch& t) { seen.push_back(t); };
    l.cancelled = [&](const Touch& t) { seen.push_back(t); };
    layer->setTouchListener(l);
    eng::director().touchBegan(7, {10, 20});
    // Delivers the begin by itself; the move and the cancel after it then share one frame.
    frame();
    eng::director().touchMoved(7, {30, 40});
    eng::director().touchCancelled(7, {35, 45});
    frame();
    // Stops the test here on a wrong count, since the lines below index into seen.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].location, (eng::Vec2{30, 40}));
    EXPECT_EQ(seen[1].previousLocation, (eng::Vec2{10, 20}));
    // The previous location is that of the event before, even within one frame: the cancel at (35,
    // 45) reports the move's (30, 40), while its start stays at (10, 20).
    EXPECT_EQ(seen[2].previousLocation, (eng::Vec2{30, 40}));
    EXPECT_EQ(seen[2].startLocation, (eng::Vec2{10, 20}));
    EXPECT_EQ(seen[2].id, 7);
}

TEST_F(TouchTest, AFloodOfMovesWithoutFramesKeepsBeginsEndsAndTheNewestMoves) {
    std::vector<Touch> seen;
    std::vector<std::string> phases;
    TouchListener l;
    l.began = [&](const Touch& t) {
        phases.push_back("began " + std::to_string(t.id));
        return true;
    };
    l.moved = [&](const Touch& t) { seen.push_back(t); };
    l.ended = [&](const Touch& t) { phases.push_back("ended " + std::to_string(t.id)); };
    l.cancelled = [&](const Touch& t) { phases.push_back("cancelled " + std::to_string(t.id)); };
    layer->setTouchListener(l);
    // The game in the background: the host goes on sending input and no frame runs.
    eng::Director& director = eng::director();
    constexpr int kMoves = 1'000'000;
    director.touchBegan(1, {0, 0});
    for (int i = 1; i <= kMoves; ++i) {
        // A float holds every whole number up to 16,777,216 exactly, so a million distinct x
        // values stay distinct and can be compared for equality.
        director.touchMoved(1, {float(i), 0});
        // The second touch lives for ten moves in the middle of the flood, where dropping old
        // moves could easily lose its begin or cancel or change their order.
        if (i == kMoves / 2) director.touchBegan(2, {5, 5});
        if (i == kMoves / 2 + 10) director.touchCancelled(2, {6, 6});
    }
    director.touchEnded(1, {float(kMoves), 1});
    EXPECT_LE(director.queuedInput(), 10'000u);
    frame();
    EXPECT_EQ(phases, (std::vector<std::string>{"began 1", "began 2", "cancelled 2", "ended 1"}));
    const auto ofTouch1 =
        std::count_if(seen.begin(), seen.end(), [](const Touch& t) { return t.id == 1; });
    // Also guards seen.back() below, which needs at least one element.
    ASSERT_GT(ofTouch1, 0);
    EXPECT_LT(ofTouch1, 10'000);
    // The touch ends at y 1 and its moves have y 0, so this location can have come only from the
    // last move.
    EXPECT_EQ(seen.back().location, (eng::Vec2{float(kMoves), 0})) << "the newest moves are kept";
    EXPECT_EQ(director.touchesDown(), 0u);
}

TEST_F(TouchTest, MovesAndEndsOfTouchesThatNeverBeganAreIgnored) {
    layer->setTouchListener(recorder("layer", true));
    eng::Director& director = eng::director();
    for (int id = 0; id < 1000; ++id) director.touchMoved(id, {10, 10});
    // These ids lie outside the 0 to 999 used for the moves, so each event belongs to a touch
    // never mentioned before.
    director.touchEnded(5000, {10, 10});
    director.touchCancelled(5001, {10, 10});
    frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(director.touchesDown(), 0u);
    // A real touch afterwards is delivered whole.
    tap(10, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"layer began", "layer ended"}));
    EXPECT_EQ(director.touchesDown(), 0u);
}

TEST_F(TouchTest, ManyTouchesBegunAndCancelledInOneFrameEachReachTheirClaimers) {
    std::vector<std::pair<int, eng::Vec2>> cancelled;
    int began = 0;
    TouchListener l;
    // Counts the call and claims the touch in one expression, as the count is above zero after the
    // increment.
    l.began = [&](const Touch&) { return ++began > 0; };
    l.cancelled = [&](const Touch& t) { cancelled.emplace_back(t.id, t.startLocation); };
    layer->setTouchListener(l);
    constexpr int kTouches = 20'000;
    for (int id = 0; id < kTouches; ++id) eng::director().touchBegan(id, {float(id % 700), 1});
    // Cancels from 19,999 down to 0, the reverse of the begin order, at a location unlike any
    // start, so a mixed-up touch or location shows.
    for (int id = kTouches; id-- > 0;) eng::director().touchCancelled(id, {0, 0});
    frame();
    EXPECT_EQ(began, kTouches);
    ASSERT_EQ(cancelled.size(), std::size_t(kTouches));
    for (int i = 0; i < kTouches; ++i) {
        // For i = 0 this is id 19,999, which began at x = 19,999 % 700 = 399.
        const int id = kTouches - 1 - i;
        ASSERT_EQ(cancelled[i], std::make_pair(id, eng::Vec2{float(id % 700), 1}));
    }
    EXPECT_EQ(eng::director().touchesDown(), 0u);
}

TEST_F(TouchTest, HiddenAndTransparentNodesAreStillHitTested) {
    Node* hidden = child(layer, "hidden", 2);
    hidden->setVisible(false);
    Node* clear = child(layer, "clear", 1);
    clear->setOpacity(0);
    tap(10, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden began", "clear began"}));

    // A layer hit-testing a hidden, transparent drop zone by its bounding box.
    hidden->setContentSize({100, 100});
    hidden->setPosition(200, 200);
    hidden->setOpacity(0);
    // The box follows from size and position, whatever the visibility and opacity.
    EXPECT_TRUE(hidden->boundingBox().contains({250, 250}));
}

TEST_F(TouchTest, LayersReceiveThroughTheirHandlers) {
    // Leaves the cancel handler alone, so that the base class's own answer to a cancelled touch
    // can be seen at the end.
    struct Pad : Layer {
        std::vector<std::string> got;
        bool onTouchBegan(const Touch&) override {
            got.push_back("began");
            return true;
        }
        void onTouchMoved(const Touch&) override { got.push_back("moved"); }
        void onTouchEnded(const Touch&) override { got.push_back("ended"); }
    };
    Ref<Pad> pad = eng::make<Pad>();
    pad->enableTouch();
    run(Scene::create(pad, "Pad"));
    drag({10, 10}, {100, 10}, 0.1f, 2);
    EXPECT_EQ(pad->got, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    eng::director().touchBegan(40, {1, 1});
    eng::director().touchCancelled(40, {1, 1});
    frame();
    // Touch 40 has pushed its own "began" since the drag, so this "ended" cannot be the one left
    // over from the drag.
    EXPECT_EQ(pad->got.back(), "ended") << "a cancelled touch ends by default";
}

TEST_F(TouchTest, AHandlerMayRemoveTheNodesBelowOrItself) {
    Node* lower = child(layer, "lower", 0, true);
    Node* upper = layer->addChild(Node::create(), 1);
    TouchListener l = recorder("upper", false);
    l.began = [&](const Touch&) {
        journal.push_back("upper began");
        lower->removeFromParent();
        // Removes the node whose listener is running; nothing after this line touches either node.
        upper->removeFromParent();
        // Declining matters: a claim would swallow the touch, and lower's silence would then prove
        // nothing about its removal.
        return false;
    };
    upper->setTouchListener(l);
    tap(10, 10);
    EXPECT_EQ(journal, std::vector<std::string>{"upper began"})
        << "removed nodes get no further events";
    EXPECT_TRUE(layer->children().empty());
}

TEST_F(TouchTest, AClaimerRemovedBeforeItsTouchEndsHearsNothingMore) {
    Node* claimer = child(layer, "claimer", 0, true);
    down(10, 10);
    // The node had claimed the touch and its recorder writes every phase, so any later delivery
    // would show up in the journal.
    claimer->removeFromParent();
    move(20, 20);
    up(20, 20);
    EXPECT_EQ(journal, std::vector<std::string>{"claimer began"});
}

TEST_F(TouchTest, AHandlerMayClearItsOwnListener) {
    Node* n = layer->addChild(Node::create());
    TouchListener l;
    l.began = [&](const Touch&) {
        n->clearTouchListener();
        // Reads the captured this after the listener was cleared, so the function object has to
        // outlive its own removal until the call returns.
        journal.push_back("cleared");
        return true;
    };
    n->setTouchListener(l);
    tap(10, 10);
    // The second tap finds no listener, which keeps the journal at one entry.
    tap(10, 10);
    EXPECT_EQ(journal, std::vector<std::string>{"cleared"});
}

}  // namespace
}  // namespace vn::test
