// The loading screen: its label and bar, its hand-over to the scene LevelNo names (the routing
// table, with the main menu's music), and that it ignores taps and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/routing.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/progress_bar.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace {

using vn::test::GameTest;
using vn::test::kFrame;

// Both helpers search the running scene at each call, because a scene change replaces the nodes
// and a pointer kept from before would belong to the old scene. They return null when the scene
// has no such node, as after the hand-over.
class LoadingScreenTest : public GameTest {
  protected:
    eng::Label* label() {
        const auto labels = vn::test::nodesOfKind(scene(), "Label");
        // The cast is unchecked and relies on the list having been filtered by kind.
        return labels.empty() ? nullptr : static_cast<eng::Label*>(labels.front());
    }
    eng::ProgressBar* bar() {
        const auto bars = vn::test::nodesOfKind(scene(), "ProgressBar");
        return bars.empty() ? nullptr : static_cast<eng::ProgressBar*>(bars.front());
    }
};

TEST_F(LoadingScreenTest, LabelStartsWithTwoBlanksThenCountsWithOne) {
    runNamed("LoadingScreen");
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->string(), "0  %");
    EXPECT_EQ(bar()->percentage(), 0);

    advance(0.1f);
    // The label trails the bar by one: the step that brings the bar to 1 writes 0. With a step
    // each 0.1 s, 51 steps have run after 0.1 + 0.1 + 4.9 = 5.1 s, and the label says 50.
    EXPECT_EQ(label()->string(), "0 %");
    EXPECT_EQ(bar()->percentage(), 1);
    advance(0.1f);
    EXPECT_EQ(label()->string(), "1 %");
    advance(4.9f);
    EXPECT_EQ(label()->string(), "50 %");
}

TEST_F(LoadingScreenTest, LabelNeverShowsAHundredAndStillShowsNinetyNineAsTheNextSceneFadesIn) {
    runNamed("LoadingScreen");
    eng::Label* text = label();
    std::vector<std::string> shown{text->string()};
    // The time limit ends the loop if the scene never changes; the assertion after it then reports
    // the failure.
    while (sceneName() == "LoadingScreen" && eng::director().time() < 12) {
        frame();
        // The frame just run may have replaced the loading screen, so the scene is checked again
        // before its label is dereferenced. A text is stored only when it differs from the last
        // one.
        if (sceneName() == "LoadingScreen" && shown.back() != label()->string())
            shown.push_back(label()->string());
    }
    ASSERT_EQ(sceneName(), "HelloWorld");
    // The opening text with two blanks counts as one, and "0 %" to "99 %" make another hundred.
    ASSERT_EQ(shown.size(), 101u);
    EXPECT_EQ(shown[1], "0 %");
    EXPECT_EQ(shown.back(), "99 %");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "100 %"), 0);
    EXPECT_TRUE(eng::director().isFading());
}

TEST_F(LoadingScreenTest, TheBarIsFullAfterAboutTenSecondsAndTheNextSceneFollows) {
    runNamed("LoadingScreen");
    // The checks fall between the steps, so that a frame more or less cannot tip the count: 99
    // steps have run at 9.95 s and 100 at 10.05 s. The scene still stands at the full bar and has
    // changed by 10.2 s.
    advance(9.95f);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    EXPECT_LT(bar()->percentage(), 100);
    advance(0.1f);
    EXPECT_EQ(bar()->percentage(), 100);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    advance(0.15f);
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_TRUE(eng::director().isFading());
    advance(1.0f);
    EXPECT_FALSE(eng::director().isFading());
}

TEST_F(LoadingScreenTest, TapsAndTheBackKeyChangeNothing) {
    // The same stretch of frames with and without input shows the same count.
    runNamed("LoadingScreen");
    advance(2);
    // Taps and keys use up frames themselves. Their number is measured here and spent as plain
    // frames in the second run, so both labels are read after equally many frames.
    const std::uint64_t inputStart = eng::director().frames();
    tap(384, 329);
    tap(384, 512);
    key(eng::kKeyBack);
    const std::uint64_t inputFrames = eng::director().frames() - inputStart;
    // Both runs stay near five seconds, well before a full bar would change the scene by itself.
    advance(3);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    EXPECT_TRUE(hostCalls.calls.empty());
    EXPECT_TRUE(audio.events().empty());
    const std::string withInput = label()->string();

    setVisibleSize({768, 1024});
    runNamed("LoadingScreen");
    advance(2);
    for (std::uint64_t i = 0; i < inputFrames; ++i) frame();
    advance(3);
    EXPECT_EQ(label()->string(), withInput);
}

struct RouteCase {
    int levelNo;
    const char* scene;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stand in the
// same namespace as the struct.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << "LevelNo " << c.levelNo << ": " << c.scene;
}

class RoutingTest : public LoadingScreenTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingTest, AFullBarOpensTheSceneTheCodeNames) {
    LevelNo = GetParam().levelNo;
    runNamed("LoadingScreen");
    // This is late enough for the hand-over, which is done by 10.2 s, and early enough to catch
    // the one-second fade still running.
    advance(10.3f);
    EXPECT_EQ(sceneName(), GetParam().scene);
    EXPECT_FALSE(logged("no scene class"));
    EXPECT_TRUE(eng::director().isFading()) << "routing fades over a second";
    EXPECT_EQ(vn::sceneClassForLevel(GetParam().levelNo),
              std::optional<std::string_view>(GetParam().scene));
    const bool startsMusic = GetParam().levelNo == 0;
    // Comparing two truth values covers both directions: code 0 must start the tune, and the other
    // codes must not.
    EXPECT_EQ(audio.music() == "BG_Sound.mp3", startsMusic);
}

// The scene name becomes part of the test name, so it must be unique in the list and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryCode, RoutingTest,
                         ::testing::Values(RouteCase{0, "HelloWorld"},
                                           RouteCase{1, "KneetingSelection"},
                                           RouteCase{2, "MakeupView"}, RouteCase{3, "Level3Hair"},
                                           RouteCase{4, "DressupView"},
                                           RouteCase{5, "CardDecoration"},
                                           RouteCase{6, "LevelScreen"}),
                         [](const auto& info) { return std::string(info.param.scene); });

class UnknownCodeTest : public LoadingScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownCodeTest, LeavesTheLoadingScreenStanding) {
    LevelNo = GetParam();
    runNamed("LoadingScreen");
    // Two seconds beyond the full bar, the count has ended at 99 and still nothing has opened.
    advance(12);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    EXPECT_EQ(label()->string(), "99 %");
    EXPECT_FALSE(vn::sceneClassForLevel(GetParam()).has_value());
    EXPECT_TRUE(audio.events().empty());
}

// The codes -1 and 7 lie directly on either side of the valid range 0 to 6, and 42 lies far
// outside.
INSTANTIATE_TEST_SUITE_P(OutsideTheTable, UnknownCodeTest, ::testing::Values(-1, 7, 42));

struct MusicCase {
    std::int32_t music;
    float volume;
};

void PrintTo(const MusicCase& c, std::ostream* os) { *os << "MUSIC " << c.music; }

class MainMenuMusicTest : public LoadingScreenTest,
                          public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MainMenuMusicTest, TheMainMenuStartsTheTuneAtTheVolumeOfTheSoundFlag) {
    MUSIC = GetParam().music;
    runNamed("LoadingScreen");
    advance(10.3f);
    ASSERT_EQ(sceneName(), "HelloWorld");
    // Exactly two events, in this order: the tune is started even with the sound off, and the
    // volume set after it makes it silent. The assertion also guards the indexing below.
    ASSERT_EQ(audio.events().size(), 2u);
    EXPECT_EQ(audio.events()[0].kind, eng::AudioEvent::Kind::MusicPlay);
    EXPECT_EQ(audio.events()[0].file, "BG_Sound.mp3");
    EXPECT_TRUE(audio.events()[0].loop);
    EXPECT_EQ(audio.events()[1].kind, eng::AudioEvent::Kind::MusicVolume);
    EXPECT_FLOAT_EQ(audio.events()[1].value, GetParam().volume);
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, MainMenuMusicTest,
                         ::testing::Values(MusicCase{1, 0.3f}, MusicCase{0, 0.0f}));

}  // namespace

namespace {

// Which of the three dots show at a time into their shared 1.5 s cycle.
struct DotsCase {
    // This may run past one cycle: 2.1 s is 0.6 s into the second round and shows the same dots as
    // 0.6 s.
    float at;
    std::array<bool, 3> shown;
};

void PrintTo(const DotsCase& c, std::ostream* os) { *os << "at " << c.at << " s"; }

class LoadingDotsTest : public LoadingScreenTest, public ::testing::WithParamInterface<DotsCase> {};

TEST_P(LoadingDotsTest, TheDotsAppearOneAfterAnotherAndVanishTogether) {
    runNamed("LoadingScreen");
    const std::vector<eng::Node*> dots = vn::test::nodesShowing(scene(), "Loadinddot.png");
    ASSERT_EQ(dots.size(), 3u);
    // The dots' actions took their first step with the first frame.
    advance(GetParam().at - vn::test::kFrame);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(dots[i]->isVisible(), GetParam().shown[i]) << "dot " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    OneCycleAndTheNext, LoadingDotsTest,
    ::testing::Values(DotsCase{0.45f, {false, false, false}}, DotsCase{0.6f, {true, false, false}},
                      DotsCase{0.9f, {true, true, false}}, DotsCase{1.2f, {true, true, true}},
                      DotsCase{1.6f, {false, false, false}}, DotsCase{2.1f, {true, false, false}}));

}  // namespace

// A pack still arriving when the bar is full holds the screen at 100 % with its dots running and
// nothing added to it; the next scene follows within a step of the pack's arrival.
TEST_F(LoadingScreenTest, AFullBarWaitsForThePackStillArriving) {
    bool arrived = false;
    // The query holds a reference to the flag, so setting the flag later changes the answer while
    // the screen is running.
    eng::files::setPackArrivalQuery([&arrived] { return arrived; });
    runNamed("LoadingScreen");
    advance(10.1f);
    ASSERT_EQ(bar()->percentage(), 100);
    // Counted once the bar is full, this is the number each waiting frame must keep; a sprite
    // added per step would show at once.
    const std::size_t nodes = vn::test::nodesOfKind(scene(), "Sprite").size();
    std::vector<bool> dotShown;
    // The wait has to cover enough of the dots' cycle to catch the first dot both shown and
    // hidden, which the two counts after the loop require.
    for (int step = 0; step < 300; ++step) {
        frame();
        const auto sprites = vn::test::nodesOfKind(scene(), "Sprite");
        ASSERT_EQ(sprites.size(), nodes);
        const auto dot = std::find_if(sprites.begin(), sprites.end(), [](eng::Node* n) {
            return n->picture() == "Loadinddot.png";
        });
        ASSERT_NE(dot, sprites.end());
        dotShown.push_back((*dot)->isVisible());
    }
    EXPECT_EQ(sceneName(), "LoadingScreen");
    EXPECT_EQ(label()->string(), "99 %");
    EXPECT_NE(std::count(dotShown.begin(), dotShown.end(), true), 0);
    EXPECT_NE(std::count(dotShown.begin(), dotShown.end(), false), 0);

    arrived = true;
    // One and a half steps, so at least one step falls into this stretch wherever the screen was
    // between two of them.
    advance(0.15f);
    EXPECT_EQ(sceneName(), "HelloWorld");
}
