// Frames in which taps land allocate nothing once the same taps have run before: the actions a tap
// starts, their lists, call-backs with their captures and the timers it schedules all reuse the
// storage of the taps before it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/silent_stand_ins.h"
#include "engine/action.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/progress_bar.h"
#include "scenes/kit/level_scene.h"
#include "scenes/shell/level_screen.h"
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

// The scenes' own taps, alternating between two places (or choosing a side panel's items in
// turn), after a few rounds of them.
struct SceneTaps {
    std::string_view scene;
    eng::Vec2 a{}, b{};
    float between = 1;            // seconds from one tap to the next
    int panel = 0;                // a side panel whose items are chosen instead of tapping
    void (*prepare)() = nullptr;  // the globals the scene reads when built
    void (*afterTap)(eng::Layer& layer) = nullptr;  // undoes a tap's way out of the scene
};

void knittingChosen() {
    ClothNo = 1;
    PatternNo = 1;
}

void levelTripCancelled(eng::Layer& layer) {
    eng::unschedule(dynamic_cast<vn::LevelScreen&>(layer), &vn::LevelScreen::replaceScreen);
}

const SceneTaps kSceneTaps[] = {
    {.scene = "LevelScreen",
     .a = {387, 760},
     .b = {192, 650},
     .between = 0.5f,
     .afterTap = levelTripCancelled},
    {.scene = "KneetingSelection", .a = {711, 450}, .b = {60, 450}, .between = 1.25f},
    {.scene = "PaternSelection",
     .a = {159, 126},
     .b = {407, 124},
     .between = 0.67f,
     .prepare = knittingChosen},
    {.scene = "CardDecoration", .between = 0.5f, .panel = 1},
};

class SceneTapFramesTest : public TapFramesTest, public testing::WithParamInterface<SceneTaps> {
  protected:
    void tapAt(eng::Vec2 p) {
        tap(p.x, p.y);
        if (GetParam().afterTap) GetParam().afterTap(*scene()->layer());
    }
    // Chooses every item of the panel once, as its button does at the end of a press.
    void chooseItems(int panel) {
        auto& level = dynamic_cast<vn::LevelScene&>(*scene()->layer());
        for (eng::Button* item : level.itemButtons[std::size_t(panel)]) {
            if (!item) continue;
            level.event(*item, eng::Button::TouchEvent::Ended);
            advance(GetParam().between);
        }
    }
};

TEST_P(SceneTapFramesTest, AllocateNothingOnceTheTapsHaveRun) {
    const SceneTaps& c = GetParam();
    if (c.prepare) c.prepare();
    runNamed(c.scene);
    advance(3);
    const auto taps = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            if (c.panel > 0) {
                chooseItems(c.panel);
                continue;
            }
            tapAt(c.a);
            advance(c.between);
            tapAt(c.b);
            advance(c.between);
        }
    };
    taps(4);
    ASSERT_EQ(sceneName(), c.scene);
    EXPECT_EQ(allocationsDuring([&] { taps(3); }), 0u);
    EXPECT_EQ(sceneName(), c.scene);
}

// A counter gains a digit as it counts on ("9 %" to "10 %"): its label draws the longer text into
// the picture it already has.
TEST_F(TapFramesTest, ACountingLabelAllocatesNothingAsItGainsADigit) {
    auto layer = eng::make<eng::Layer>();
    // Every glyph the counts use is drawn once first: the font keeps them.
    layer->addChild(eng::Label::create("0123456789 %", "fonts/arial.ttf", 30));
    eng::Label* label = layer->addChild(eng::Label::create("0  %", "fonts/arial.ttf", 30));
    label->setPosition(384, 512);
    run(eng::Scene::create(layer, "Counting"));
    EXPECT_EQ(allocationsDuring([&] {
                  for (int percent = 0; percent < 100; ++percent) {
                      label->setString(std::to_string(percent) + " %");
                      advance(1.0f / 60);
                  }
              }),
              0u);
}

// The card page's burst of a card-sized picture shrinks as it fades: the halves of the picture it
// reads as it gets smaller are made with the first, not one in each later frame.
TEST_F(TapFramesTest, AShrinkingBurstOfABigPictureAllocatesNothingAfterItsFirstFrame) {
    auto layer = eng::make<eng::Layer>();
    eng::ParticleSystem* burst =
        layer->addChild(eng::ParticleSystem::create("Carddecoration.plist"));
    ASSERT_TRUE(burst->setTexture("Use_Shaden_1.png"));
    burst->setPosition(384, 512);
    run(eng::Scene::create(layer, "Burst"));
    advance(1.0f / 60);
    EXPECT_EQ(allocationsDuring([&] {
                  for (int frame = 0; frame < 120; ++frame) advance(1.0f / 60);
              }),
              0u);
}

// A fade meets each opacity for the first time in one of its frames, and a frame may fire more
// timers at once than any before it: neither allocates in that frame.
TEST_F(TapFramesTest, NewOpacitiesAndMoreTimersAtOnceAllocateNothing) {
    auto layer = eng::make<eng::Layer>();
    eng::Sprite* sprite = layer->addChild(vn::test::cornerSprite(200, 200, 0xff2060a0));
    sprite->setPosition(384, 512);
    sprite->setOpacity(128);
    int fired = 0;
    for (int i = 0; i < 40; ++i)
        layer->scheduleOnce("timer " + std::to_string(i), 0.5f, [&fired](float) { ++fired; });
    run(eng::Scene::create(layer, "Fading"));
    advance(1.0f / 60);
    EXPECT_EQ(allocationsDuring([&] {
                  for (int opacity = 1; opacity < 255; ++opacity) {
                      sprite->setOpacity(std::uint8_t(opacity));
                      advance(1.0f / 60);
                  }
              }),
              0u);
    EXPECT_EQ(fired, 40);
}

// A loading bar drawn scaled (a picture of another density than the frame's) grows by a pixel of
// its picture every few frames: it draws its new part without making an image for it.
TEST_F(TapFramesTest, AScaledBarAllocatesNothingAsItGrows) {
    auto layer = eng::make<eng::Layer>();
    eng::ProgressBar* bar = layer->addChild(
        eng::ProgressBar::create(eng::Sprite::create(vn::test::solidTexture(200, 20, 0xff3080c0))));
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setScale(1.7f);
    bar->setPosition(384, 512);
    bar->setPercentage(50);
    run(eng::Scene::create(layer, "Loading"));
    advance(1.0f / 60);  // the first draw of the picture scaled sets up its image once
    EXPECT_EQ(allocationsDuring([&] {
                  for (int step = 0; step <= 100; ++step) {
                      bar->setPercentage(float(step));
                      advance(1.0f / 60);
                  }
              }),
              0u);
}

// Scenes that go on moving by themselves (a label counting on, a knitted piece swinging, the pen
// writing): once settled, their frames allocate nothing, also in the frame that first brings the
// cached backdrop beneath the changing draws to a longer list of draws.
class SteadyFramesTest : public TapFramesTest,
                         public testing::WithParamInterface<std::string_view> {};

TEST_P(SteadyFramesTest, AllocateNothingOnceSettled) {
    knittingChosen();
    runNamed(GetParam());
    advance(3);
    EXPECT_EQ(allocationsDuring([&] { advance(4); }), 0u);
    EXPECT_EQ(sceneName(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFramesTest,
                         testing::Values("LoadingScreen", "Level1Kneeting", "WrittingPage"),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                             return std::string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Scenes, SceneTapFramesTest, testing::ValuesIn(kSceneTaps),
                         [](const testing::TestParamInfo<SceneTaps>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
