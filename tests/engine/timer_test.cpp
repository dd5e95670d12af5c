// Timers: one-shot and repeating, next-frame delay 0, restart on re-scheduling, unscheduling,
// catch-up in long frames, and timers dying with their node or their frozen scene.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/director.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

using eng::Layer;
using eng::Node;

// Each test schedules timers on a node, moves the engine's clock and checks which call-backs ran,
// how often and in what order. The fixture puts up a plain layer and keeps the names of fired
// timers, which the one-shot helper appends. Time passed through advance comes in frames of
// kFrame, while a direct tick of the director is a single long frame, as the catch-up tests need.
class TimerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runPlainLayer("Timers");
    }
    // Schedules a named one-shot that records `what` when it fires.
    void once(Node* node, const std::string& what, float delay) {
        // The text is copied into the call-back, which runs after this call has returned. It is
        // also the timer's key, so a second call with the same text on the same node replaces the
        // first.
        node->scheduleOnce(what, delay, [this, what](float) { fired.push_back(what); });
    }
    Layer* layer = nullptr;
    std::vector<std::string> fired;
};

TEST_F(TimerTest, OneShotFiresOnceAfterItsDelay) {
    once(layer, "a", 0.5f);
    // Stops one frame short, so the single frame that follows must bring the timer to its due
    // time.
    advance(0.5f - kFrame);
    EXPECT_TRUE(fired.empty());
    frame();
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
    advance(1);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(layer->isScheduled("a"));
}

TEST_F(TimerTest, DelayZeroMeansTheNextFrameEvenFromInsideATimer) {
    once(layer, "zero", 0);
    EXPECT_TRUE(fired.empty());
    frame();
    EXPECT_EQ(fired, std::vector<std::string>{"zero"});

    // The outer timer records nothing, so the count stays at 1 in the frame that runs it.
    layer->scheduleOnce("outer", 0, [this](float) { once(layer, "inner", 0); });
    frame();
    EXPECT_EQ(fired.size(), 1u) << "a timer scheduled inside a timer waits for the next frame";
    frame();
    EXPECT_EQ(fired.back(), "inner");
}

TEST_F(TimerTest, ReschedulingAPendingTimerRestartsItsWait) {
    once(layer, "lock", 1.0f);
    advance(0.75f);
    // The two waits add up to 1.5 seconds, past the first due time of 1.0 but only 0.75 into the
    // new wait.
    once(layer, "lock", 1.0f);
    advance(0.75f);
    EXPECT_TRUE(fired.empty()) << "the first wait must have been replaced";
    advance(0.25f);
    EXPECT_EQ(fired, std::vector<std::string>{"lock"});
}

TEST_F(TimerTest, UnscheduleStopsATimer) {
    int count = 0;
    layer->schedule("tick", 0.1f, [&](float) { ++count; });
    // Due at 0.1, 0.2 and 0.3; stopping halfway to 0.4 keeps rounding from changing the count.
    advance(0.35f);
    EXPECT_EQ(count, 3);
    layer->unschedule("tick");
    advance(1);
    EXPECT_EQ(count, 3);
}

TEST_F(TimerTest, ALongFrameFiresOncePerIntervalInTimeOrder) {
    layer->schedule("tenth", 0.1f, [this](float) { fired.push_back("tenth"); });
    once(layer, "quarter", 0.25f);
    // One tick spans the due times 0.1, 0.2, 0.25 and 0.3, so the two timers have to be
    // interleaved.
    eng::director().tick(0.35f);
    EXPECT_EQ(fired, (std::vector<std::string>{"tenth", "tenth", "quarter", "tenth"}));
}

TEST_F(TimerTest, APerFrameTimerIsHandedTheFrameTime) {
    std::vector<float> handed;
    layer->schedule("each frame", 0, [&](float elapsed) { handed.push_back(elapsed); });
    layer->schedule("each half second", 0.5f, [&](float elapsed) { handed.push_back(elapsed); });
    advance(0.5f);
    ASSERT_EQ(handed.size(), 31u);
    EXPECT_EQ(std::count(handed.begin(), handed.end(), kFrame), 30);
    EXPECT_EQ(std::count(handed.begin(), handed.end(), 0.5f), 1);
}

TEST_F(TimerTest, CallBacksAreToldTheTimeSinceTheyLastFired) {
    std::vector<float> everyFrame, everyTenth;
    layer->schedule("frame", 0, [&](float e) { everyFrame.push_back(e); });
    layer->schedule("tenth", 0.1f, [&](float e) { everyTenth.push_back(e); });
    frame();
    // Time reaches about 0.267, so the tenth timer catches up twice and is told 0.1 each time,
    // while the per-frame timer runs once with the whole 0.25.
    eng::director().tick(0.25f);
    EXPECT_EQ(everyFrame, (std::vector<float>{kFrame, 0.25f}));
    EXPECT_EQ(everyTenth, (std::vector<float>{0.1f, 0.1f}));
}

TEST_F(TimerTest, EqualDueTimesFireInSchedulingOrder) {
    once(layer, "first", 0.2f);
    once(layer, "second", 0.2f);
    once(layer, "third", 0.2f);
    advance(0.2f);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "third"}));
}

struct Counter : Layer {
    int calls = 0;
    void count(float) { ++calls; }
};

TEST_F(TimerTest, MemberFunctionTimersUseTheFunctionAsKey) {
    auto counter = eng::make<Counter>();
    Counter* c = layer->addChild(counter);
    eng::scheduleOnce(*c, &Counter::count, 0.5f);
    EXPECT_TRUE(eng::isScheduled(*c, &Counter::count));
    advance(0.3f);
    // Same object and function, so this replaces the wait begun 0.3 seconds ago; otherwise the
    // call would come at 0.5, within the next advance.
    eng::scheduleOnce(*c, &Counter::count, 0.5f);
    advance(0.3f);
    EXPECT_EQ(c->calls, 0);
    advance(0.2f);
    EXPECT_EQ(c->calls, 1);
    eng::schedule(*c, &Counter::count, 0.25f);
    // Four intervals of 0.25 fit in the second, which takes the count from 1 to 5.
    advance(1);
    EXPECT_EQ(c->calls, 5);
    eng::unschedule(*c, &Counter::count);
    advance(1);
    EXPECT_EQ(c->calls, 5);
}

TEST_F(TimerTest, TimersDieWithTheirNodeAndWaitOutsideTheScene) {
    Node* child = layer->addChild(Node::create());
    once(child, "removed", 0.1f);
    child->removeFromParent();
    advance(0.5f);
    EXPECT_TRUE(fired.empty());

    // The reference keeps the node alive while no parent holds it.
    eng::Ref<Node> detached = Node::create();
    once(detached.get(), "later", 0.1f);
    advance(0.5f);
    EXPECT_TRUE(fired.empty()) << "a node outside the running scene gets no timers";
    layer->addChild(detached);
    advance(0.1f);
    EXPECT_EQ(fired, std::vector<std::string>{"later"});
}

TEST_F(TimerTest, ATimerMayRemoveItsOwnNodeAndOthers) {
    Node* a = layer->addChild(Node::create());
    Node* b = layer->addChild(Node::create());
    // Both timers are due at 0.1 and this one was scheduled first, so b's must be dropped although
    // already due. Node a goes last, so nothing in the call-back follows the removal of the
    // timer's own node.
    a->scheduleOnce("remove both", 0.1f, [&](float) {
        fired.push_back("a");
        b->removeFromParent();
        a->removeFromParent();
    });
    once(b, "b", 0.1f);
    advance(0.2f);
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
    EXPECT_TRUE(layer->children().empty());
}

}  // namespace
}  // namespace vn::test
