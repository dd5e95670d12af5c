// Actions: end values of every kind, composition, the easing curves, zero durations applying at the
// first step (never inside runAction), several actions at once and stopping where they stand.
#include "engine/action.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

using eng::Node;
using eng::Vec2;
namespace act = eng::act;

// Each test starts actions on a node of a running plain layer, drives the frames by hand and reads
// the node back. The order matters throughout: runAction only queues, one frame() gives the first
// step at elapsed 0, and advance() then covers the duration. SetUp leaves a shared node at (100,
// 200), on which the expected positions build unless a test moves it. The table of end values uses
// a fresh node for each row, so no row inherits another's state.
class ActionTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = runPlainLayer("Actions");
        node = layer->addChild(Node::create());
        node->setPosition(100, 200);
    }
    eng::Layer* layer = nullptr;
    // A plain pointer to a child of the layer. A test that removes the node must hold its own Ref
    // to read it afterwards, or leave this pointer alone.
    Node* node = nullptr;
};

// One row of the end value table. The action is a factory, so nothing is built until the row runs.
// seconds is the whole duration including nested parts, and 0 marks actions that finish in the
// first step.
struct EndValueCase {
    const char* name;
    std::function<eng::ActionRef()> action;
    float seconds;
    std::function<void(const Node&)> check;
};

// The check runs exactly when the duration is up, so an action that ends a step late or stops just
// short of its value fails here.
TEST_F(ActionTest, EveryActionEndsAtItsValue) {
    const std::vector<EndValueCase> cases = {
        {"moveTo",
         [] {
             return act::moveTo(0.5f, {300, 400});
         },
         0.5f,
         [](const Node& n) {
             EXPECT_EQ(n.position(), (Vec2{300, 400}));
         }},
        {"moveBy",
         [] {
             return act::moveBy(0.5f, {-50, 25});
         },
         0.5f,
         [](const Node& n) {
             // Relative to the start at (100, 200): 100 - 50 = 50 and 200 + 25 = 225.
             EXPECT_EQ(n.position(), (Vec2{50, 225}));
         }},
        {"scaleTo uniform", [] { return act::scaleTo(0.2f, 0.8f); }, 0.2f,
         [](const Node& n) {
             EXPECT_FLOAT_EQ(n.scaleX(), 0.8f);
             EXPECT_FLOAT_EQ(n.scaleY(), 0.8f);
         }},
        {"scaleTo x/y", [] { return act::scaleTo(0.2f, 2, 0.5f); }, 0.2f,
         [](const Node& n) {
             EXPECT_FLOAT_EQ(n.scaleX(), 2);
             EXPECT_FLOAT_EQ(n.scaleY(), 0.5f);
         }},
        {"rotateTo", [] { return act::rotateTo(1, 90); }, 1,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.rotation(), 90); }},
        {"rotateBy", [] { return act::rotateBy(1, 720); }, 1,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.rotation(), 720); }},
        {"fadeTo", [] { return act::fadeTo(0.3f, 0); }, 0.3f,
         [](const Node& n) { EXPECT_EQ(n.opacity(), 0); }},
        {"blink", [] { return act::blink(1, 3); }, 1,
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"hide", [] { return act::hide(); }, 0, [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"show after hide", [] { return act::sequence(act::hide(), act::show()); }, 0,
         [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
        {"delay", [] { return act::delay(0.5f); }, 0.5f,
         [](const Node& n) {
             EXPECT_EQ(n.position(), (Vec2{100, 200}));
         }},
        {"easeBackOut",
         [] {
             // Back-out passes the target on the way, but its curve is 1 at the end, so the final
             // position is the target itself.
             return act::easeBackOut(act::moveTo(0.4f, {0, 0}));
         },
         0.4f,
         [](const Node& n) {
             EXPECT_EQ(n.position(), (Vec2{0, 0}));
         }},
        {"easeBackInOut", [] { return act::easeBackInOut(act::scaleTo(0.4f, 3)); }, 0.4f,
         [](const Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 3); }},
        {"sequence",
         [] {
             // Durations add up in a sequence, 0.2 + 0.2 = 0.4, and the second moveBy starts from
             // where the first ended: (100, 200), (110, 200), (110, 210).
             return act::sequence(act::moveBy(0.2f, {10, 0}), act::moveBy(0.2f, {0, 10}));
         },
         0.4f,
         [](const Node& n) {
             EXPECT_EQ(n.position(), (Vec2{110, 210}));
         }},
        {"spawn",
         [] {
             // A spawn lasts as long as its longest part, here 0.4. The move is over at 0.2 and
             // must hold its end value while the fade goes on.
             return act::spawn(act::moveBy(0.2f, {10, 0}), act::fadeTo(0.4f, 100));
         },
         0.4f,
         [](const Node& n) {
             EXPECT_EQ(n.position(), (Vec2{110, 200}));
             EXPECT_EQ(n.opacity(), 100);
         }},
    };
    for (const EndValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The Ref keeps the node alive through the checks and its removal from the layer at the
        // end of the row.
        eng::Ref<Node> fresh = Node::create();
        fresh->setPosition(100, 200);
        layer->addChild(fresh);
        fresh->runAction(c.action());
        frame();  // the first step, at elapsed 0
        advance(c.seconds);
        c.check(*fresh);
        // A finished action must also leave the node's list, not just stop changing values.
        EXPECT_EQ(fresh->runningActionCount(), 0u);
        fresh->removeFromParent();
    }
}

TEST_F(ActionTest, IntermediateValuesFollowTheElapsedTime) {
    node->runAction(act::moveTo(1, {200, 200}));
    frame();
    advance(0.5f);
    EXPECT_NEAR(node->position().x, 150, 0.5f);
    advance(0.5f);
    EXPECT_EQ(node->position(), (Vec2{200, 200}));
}

// From 350 to 10 the short way is 20 degrees up through 360, so halfway reads 360; the long way
// down would read 180. The end must read 10 and not 370.
TEST_F(ActionTest, RotateToTurnsTheShortWayRound) {
    node->setRotation(350);
    node->runAction(act::rotateTo(1, 10));
    frame();
    advance(0.5f);
    EXPECT_NEAR(node->rotation(), 360, 0.5f);
    advance(0.5f);
    EXPECT_FLOAT_EQ(node->rotation(), 10);
}

TEST_F(ActionTest, BlinkTogglesVisibility) {
    node->runAction(act::blink(1, 2));
    frame();
    std::vector<bool> seen;
    // Two blinks in one second make four phases of 0.25 s. Starting at 0.125 samples the middle of
    // each phase (0.125, 0.375, 0.625, 0.875), clear of the instants where visibility flips. The
    // last advance in the loop passes the end of the action.
    advance(0.125f);
    for (int i = 0; i < 4; ++i) {
        seen.push_back(node->isVisible());
        advance(0.25f);
    }
    // Each blink is half off, half on; it ends visible as it started.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, EasingCurvesArePureAndOvershoot) {
    // Both curves must hit 0 and 1 at their ends, otherwise an eased action would jump at the
    // start or miss its target.
    for (auto curve : {eng::ease::backOut, eng::ease::backInOut}) {
        EXPECT_NEAR(curve(0), 0, 1e-6);
        EXPECT_NEAR(curve(1), 1, 1e-6);
    }
    EXPECT_GT(eng::ease::backOut(0.6f), 1.0f) << "back-out overshoots before settling";
    EXPECT_LT(eng::ease::backInOut(0.15f), 0.0f) << "back-in-out pulls back first";
    EXPECT_GT(eng::ease::backInOut(0.85f), 1.0f);
    // The in-out curve is symmetric about its midpoint, so the values at t and 1 - t add up to 1,
    // for example at 0.1 and 0.9.
    for (float t : {0.1f, 0.3f, 0.45f})
        EXPECT_NEAR(eng::ease::backInOut(t) + eng::ease::backInOut(1 - t), 1, 1e-5);
    // Pins the amount of overshoot. The usual back-out curve gives 1 - 2.70158 / 8 + 1.70158 / 4 =
    // 1.0876975 at one half.
    EXPECT_NEAR(eng::ease::backOut(0.5f), 1.0876975f, 1e-5);
}

TEST_F(ActionTest, EaseShapesTheWrappedAction) {
    node->setPosition(0, 0);
    node->runAction(act::easeBackOut(act::moveTo(1, {100, 0})));
    frame();
    advance(0.6f);
    EXPECT_GT(node->position().x, 100) << "the move overshoots its target under back-out";
    advance(0.4f);
    EXPECT_FLOAT_EQ(node->position().x, 100);
}

TEST_F(ActionTest, ZeroDurationAppliesAtTheFirstStepNotInsideRunAction) {
    node->runAction(act::hide());
    EXPECT_TRUE(node->isVisible()) << "runAction itself changes nothing";
    frame();
    EXPECT_FALSE(node->isVisible());

    bool seenInsideTimer = false;
    // A timer with no delay fires in the next frame. The move it starts must not show inside the
    // call-back, yet must show once that frame is over, so actions have to be stepped after
    // timers.
    layer->scheduleOnce("start", 0, [&](float) {
        node->runAction(act::moveTo(0, {5, 5}));
        // Read inside the call-back, because by the time frame() returns the move has been
        // applied.
        seenInsideTimer = node->position() == Vec2{5, 5};
    });
    frame();
    EXPECT_FALSE(seenInsideTimer);
    EXPECT_EQ(node->position(), (Vec2{5, 5})) << "applied in the same frame, before it is drawn";
}

TEST_F(ActionTest, ActionsStartedByACallBackTakeTheirFirstStepInTheSameFrame) {
    // The inner hide is added while the node's own actions are being stepped. It has to take
    // effect with no further frame() after the delay, or the node would show for one frame too
    // long.
    node->runAction(
        act::sequence(act::delay(0.1f), act::call([this] { node->runAction(act::hide()); })));
    frame();
    advance(0.1f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, SequenceRunsInOrderAndCallsBackOnce) {
    int calls = 0;
    node->runAction(act::sequence(act::moveTo(0.5f, {0, 200}), act::call([&] { ++calls; }),
                                  act::moveTo(0.5f, {0, 0})));
    frame();
    advance(0.5f);
    EXPECT_NEAR(node->position().y, 200, 0.01f);
    EXPECT_EQ(calls, 1);
    advance(0.5f);
    EXPECT_EQ(node->position(), (Vec2{0, 0}));
    // A second past the end shows that the finished sequence does not run its call-back again.
    advance(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RepeatForeverKeepsGoing) {
    node->setPosition(0, 0);
    node->runAction(
        act::repeatForever(act::sequence(act::moveBy(0.5f, {10, 0}), act::moveBy(0.5f, {-10, 0}))));
    Node* spinner = layer->addChild(Node::create());
    spinner->runAction(act::repeatForever(act::rotateBy(1, 360)));
    frame();
    // Ten full rounds: the moves cancel out each second, so x is back at 0, while the spinner adds
    // up to 10 x 360 = 3600 because its rotation is not wrapped. Half a round later x is 10.
    advance(10);
    EXPECT_NEAR(node->position().x, 0, 0.01f);
    EXPECT_NEAR(spinner->rotation(), 3600, 0.5f);
    advance(0.5f);
    EXPECT_NEAR(node->position().x, 10, 0.01f);
    EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(ActionTest, SeveralActionsRunTogetherAndStopWhereTheyStand) {
    node->setPosition(0, 0);
    node->runAction(act::moveTo(1, {100, 0}));
    node->runAction(act::fadeTo(1, 0));
    frame();
    advance(0.5f);
    EXPECT_EQ(node->runningActionCount(), 2u);
    node->stopAllActions();
    const Vec2 stoppedAt = node->position();
    const std::uint8_t opacityAt = node->opacity();
    EXPECT_NEAR(stoppedAt.x, 50, 0.5f);
    // Half of the fade from 255 to 0 is 127.5, so either neighbouring whole number is accepted.
    EXPECT_NEAR(opacityAt, 128, 1);
    advance(1);
    EXPECT_EQ(node->position(), stoppedAt);
    EXPECT_EQ(node->opacity(), opacityAt);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, ACallBackMayRemoveItsNodeOrStopItsActions) {
    // Once the call-back takes the node out of the layer, this Ref is what keeps it alive for the
    // parent() check below.
    eng::Ref<Node> held = node;
    node->runAction(
        act::sequence(act::call([this] { node->removeFromParent(); }), act::moveBy(0, {1, 1})));
    Node* other = layer->addChild(Node::create());
    other->runAction(act::sequence(act::call([other] { other->stopAllActions(); }), act::hide()));
    frame();
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_TRUE(other->isVisible()) << "stopping the sequence from its call-back ends it there";

    node = layer->addChild(Node::create());
    // No Ref is held this time. The call-back reads the fixture's node pointer when it runs, so
    // the pointer must already name this new node, and it must not be used after the removal.
    node->runAction(act::sequence(act::delay(0.1f), act::call([this] { node->removeFromParent(); }),
                                  act::moveBy(1, {5, 5})));
    frame();
    advance(0.5f);  // the node is destroyed while its own sequence runs
    // Only `other` is left, as both nodes that removed themselves are gone.
    EXPECT_EQ(layer->children().size(), 1u);
}

TEST_F(ActionTest, ActionsWaitWhileTheirNodeIsOutsideTheScene) {
    eng::Ref<Node> detached = Node::create();
    detached->runAction(act::moveTo(0.5f, {50, 50}));
    // Twice the action's duration passes while the node is detached. None of it may count, so
    // after joining the layer the action still needs its first step and the full 0.5 s.
    advance(1);
    EXPECT_EQ(detached->position(), (Vec2{0, 0}));
    layer->addChild(detached);
    frame();
    advance(0.5f);
    EXPECT_EQ(detached->position(), (Vec2{50, 50}));
}

}  // namespace
}  // namespace vn::test
