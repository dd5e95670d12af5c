// Frames in which taps land allocate nothing once the same taps have run before: the actions a tap
// starts, their lists, call-backs with their captures and the timers it schedules all reuse the
// storage of the taps before it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bench/support/silent_stand_ins.h"
#include "engine/action.h"
#include "engine/layer.h"
#include "tests/support/game_test.h"
#include "tools/heap_count/heap_count.h"

namespace {

// Heap allocations made while `frames` runs.
template <class F>
std::uint64_t allocationsDuring(F frames) {
    const std::uint64_t before = vn::heap_count::allocations();
    frames();
    return vn::heap_count::allocations() - before;
}

// A layer whose every tap does what the scenes' taps do: a press pulse, a spawn, a call-back with
// a capture too big for a function object's own storage, a named timer and a member timer.
class TappedLayer final : public eng::Layer {
  public:
    TappedLayer() {
        enableTouch();
        button = addChild(vn::test::cornerSprite(100, 100, 0xff2060a0));
        button->setPosition(50, 50);
    }
    bool onTouchBegan(const eng::Touch&) override {
        using namespace eng::act;
        const std::array<double, 6> capture{1, 2, 3, 4, 5, 6};
        button->runAction(sequence(scaleTo(0.1f, 1.2f), scaleTo(0.1f, 1.0f),
                                   call([this, capture] { sum += capture[5]; })));
        button->runAction(spawn(fadeTo(0.2f, 128), rotateBy(0.2f, 5), delay(0.1f)));
        scheduleOnce("a timer named longer than a short string", 0.05f,
                     [this, capture](float) { sum += capture[0]; });
        eng::scheduleOnce(*this, &TappedLayer::settle, 0.1f);
        return true;
    }
    void settle(float) { ++settled; }

    eng::Sprite* button = nullptr;
    double sum = 0;
    int settled = 0;
};

class TapFramesTest : public vn::test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The recording stand-ins of the tests keep a list that grows with every sound.
        eng::setAudio(&silentAudio);
        vn::setHost(&silentHost);
    }
    void TearDown() override {
        vn::setHost(nullptr);
        GameTest::TearDown();
    }
    vn::bench::SilentAudio silentAudio;
    vn::bench::SilentHost silentHost;
};

TEST_F(TapFramesTest, TapsThatStartActionsAndTimersAllocateNothingOnceWarm) {
    auto layer = eng::make<TappedLayer>();
    TappedLayer* tapped = layer.get();
    run(eng::Scene::create(layer, "Tapped"));
    const auto taps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            tap(60, 60);
            advance(0.3f);
        }
    };
    taps(3);
    EXPECT_EQ(allocationsDuring([&] { taps(5); }), 0u);
    EXPECT_EQ(tapped->settled, 8);
    EXPECT_DOUBLE_EQ(tapped->sum, 8 * 7.0);
}

// The scenes' own taps, alternating between two places, after a few rounds of them.
struct SceneTaps {
    std::string_view scene;
    eng::Vec2 a, b;
    float between = 1;  // seconds from one tap to the next
};

const SceneTaps kSceneTaps[] = {
    {"KneetingSelection", {711, 450}, {60, 450}, 1.25f},
};

class SceneTapFramesTest : public TapFramesTest, public testing::WithParamInterface<SceneTaps> {};

TEST_P(SceneTapFramesTest, AllocateNothingOnceTheTapsHaveRun) {
    const SceneTaps& c = GetParam();
    runNamed(c.scene);
    advance(3);
    const auto taps = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            tap(c.a.x, c.a.y);
            advance(c.between);
            tap(c.b.x, c.b.y);
            advance(c.between);
        }
    };
    taps(4);
    ASSERT_EQ(sceneName(), c.scene);
    EXPECT_EQ(allocationsDuring([&] { taps(3); }), 0u);
    EXPECT_EQ(sceneName(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneTapFramesTest, testing::ValuesIn(kSceneTaps),
                         [](const testing::TestParamInfo<SceneTaps>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
