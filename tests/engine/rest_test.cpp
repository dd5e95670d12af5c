// When the running scene next changes without input: what lets the window runner sleep between
// events instead of drawing frames that are all alike.
#include "engine/rest.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "tests/support/engine_test.h"

namespace {

class RestTest : public vn::test::EngineTest {};

TEST_F(RestTest, ASceneRestsUntilItsSoonestTimerAndNotWhileAnythingMoves) {
    eng::Layer* layer = runPlainLayer("Resting");
    eng::Sprite* child = layer->addChild(vn::test::cornerSprite(20, 20, 0xff102030));
    frame();
    EXPECT_EQ(eng::secondsUntilNextChange(), std::nullopt) << "only input can change it";

    child->scheduleOnce("later", 2, [](float) {});
    layer->scheduleOnce("sooner", 0.5f, [](float) {});
    frame();
    ASSERT_TRUE(eng::secondsUntilNextChange());
    // The frame above has already taken 1/60 s off this timer, which leaves about 0.483 s.
    EXPECT_NEAR(*eng::secondsUntilNextChange(), 0.5 - 1.0 / 60, 1e-3);
    advance(0.5f);
    ASSERT_TRUE(eng::secondsUntilNextChange());
    // The 0.5 s timer has run out by now, so the answer moves on to the other one: 2 - 0.5 - 2/60
    // is about 1.467 s. The tolerance is a little more than one frame of 0.0167 s.
    EXPECT_NEAR(*eng::secondsUntilNextChange(), 2 - 0.5 - 2.0 / 60, 0.02);

    child->runAction(eng::act::delay(1));  // moves nothing, yet it runs out in time
    EXPECT_EQ(eng::secondsUntilNextChange(), 0.0);
    // Outlasts the 1 s delay, so the answer comes from the 2 s timer again, with roughly 0.37 s
    // left.
    advance(1.1f);
    ASSERT_TRUE(eng::secondsUntilNextChange());
    EXPECT_GT(*eng::secondsUntilNextChange(), 0);

    layer->schedule("every frame", 0, [](float) {});
    EXPECT_EQ(eng::secondsUntilNextChange(), 0.0);
    layer->unschedule("every frame");

    // The 2 s timer is still pending here, so the empty answer below comes from the stopped loop
    // and not from an empty schedule.
    eng::director().stopAnimation();
    EXPECT_EQ(eng::secondsUntilNextChange(), std::nullopt) << "the frame loop is stopped";
    eng::director().startAnimation();
}

TEST_F(RestTest, AFadeBetweenScenesKeepsFramesComing) {
    runPlainLayer("Before");
    eng::director().replaceScene(eng::Scene::create(eng::Layer::create(), "After"), 1);
    frame();
    EXPECT_EQ(eng::secondsUntilNextChange(), 0.0);
    // Runs past the end of the 1 s fade.
    advance(1.1f);
    EXPECT_EQ(eng::secondsUntilNextChange(), std::nullopt);
}

}  // namespace
