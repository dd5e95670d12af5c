// The level map: each level button (code, two taps, burst, advert, loading screen half a second
// later), the sound-off case, the more-games lock, home and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "app/build_constants.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace {

using vn::test::GameTest;

// Opens the level map for each test, taps it at design points or lets the clock run, and checks
// the scene, LevelNo, the sounds and the calls to the host. Level buttons are found by number
// through their picture, and pointOnlyOn picks a place to tap that can hit only the wanted one.
// Tests that change MUSIC run the scene again, because SetUp has already opened it with the sound
// on.
constexpr eng::Vec2 kMoreGames{55, 865};
constexpr eng::Vec2 kHome{700, 865};
// Entry i - 1 belongs to button i. The burst appears at this fixed point, wherever on the button
// the tap fell.
constexpr eng::Vec2 kBurstPoints[] = {{80, 582}, {143, 814}, {373, 870}, {586, 838}, {660, 658}};

class LevelMapTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        runNamed("LevelScreen");
    }
    // Takes 1 to 5. The longest name, with its closing zero, is 18 characters and fits the buffer.
    eng::Node* levelButton(int i) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "LevelButton_%d.png", i);
        return vn::test::nodeShowing(scene(), picture);
    }
    // A point on button i that lies on no other button.
    std::optional<eng::Vec2> pointOnlyOn(int i) {
        const eng::Rect box = levelButton(i)->boundingBox();
        // Searches outwards from the middle of the box: fy 0.5 is the centre line, 0.45 the rows
        // at 45% and 55% of the height, and so on towards both edges. The first point outside the
        // other four boxes wins. The boxes are those of the present moment of the swing, so the
        // point should be tapped before the clock moves on.
        for (float fy = 0.5f; fy > 0.05f; fy -= 0.05f) {
            for (float fx : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f}) {
                for (float y :
                     {box.minY() + fy * box.size.height, box.maxY() - fy * box.size.height}) {
                    const eng::Vec2 p{box.minX() + fx * box.size.width, y};
                    bool alone = true;
                    for (int j = 1; j <= 5; ++j) {
                        if (j != i && levelButton(j)->boundingBox().contains(p)) alone = false;
                    }
                    if (alone) return p;
                }
            }
        }
        return std::nullopt;
    }
};

class LevelButtonTest : public LevelMapTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelButtonTest, WritesItsCodeBurstsAsksForAnAdvertAndLoadsHalfASecondLater) {
    const int i = GetParam();
    const std::optional<eng::Vec2> at = pointOnlyOn(i);
    ASSERT_TRUE(at.has_value());
    tap(at->x, at->y);

    EXPECT_EQ(LevelNo, i);
    // One tap on the button sounds twice.
    EXPECT_EQ(audio.effects(), (std::vector<std::string>{"tapbutton.mp3", "tapbutton.mp3"}));
    ASSERT_EQ(hostCalls.calls.size(), 1u);
    EXPECT_EQ(hostCalls.calls[0].method, "openURL");
    EXPECT_EQ(hostCalls.calls[0].args, std::vector<std::string>{std::string(vn::build::kAdUnitId)});

    const auto bursts = vn::test::nodesOfKind(scene(), "ParticleSystem");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->zOrder(), 150);
    EXPECT_EQ(bursts[0]->position(), kBurstPoints[i - 1]);

    EXPECT_GT(levelButton(i)->scaleX(), 1.0f);
    // 0.4 s and then 0.15 s more, 0.55 s in all, enclose the half second after which the scene
    // changes.
    advance(0.4f);
    EXPECT_EQ(sceneName(), "LevelScreen");
    advance(0.15f);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    EXPECT_TRUE(eng::director().isFading());
}

// Range leaves out its end, so this gives 1 to 5, one for each entry in kBurstPoints.
INSTANTIATE_TEST_SUITE_P(OneToFive, LevelButtonTest, ::testing::Range(1, 6));

TEST_F(LevelMapTest, WithTheSoundOffALevelButtonStillAsksForTheAdvertAndMovesOnSilently) {
    MUSIC = 0;
    runNamed("LevelScreen");
    const std::optional<eng::Vec2> at = pointOnlyOn(3);
    ASSERT_TRUE(at.has_value());
    tap(at->x, at->y);
    EXPECT_EQ(LevelNo, 3);
    EXPECT_TRUE(audio.effects().empty());
    ASSERT_EQ(hostCalls.calls.size(), 1u);
    EXPECT_EQ(hostCalls.calls[0].args, std::vector<std::string>{std::string(vn::build::kAdUnitId)});
    advance(0.6f);
    EXPECT_EQ(sceneName(), "LoadingScreen");
}

TEST_F(LevelMapTest, TheLevelButtonsSwingAboutTheirFixingPoints) {
    const eng::Vec2 fixed = levelButton(1)->position();
    advance(1.0f);
    EXPECT_NEAR(levelButton(1)->rotation(), -10, 0.5f);
    advance(1.0f);
    EXPECT_NEAR(levelButton(1)->rotation(), 10, 0.5f);
    // The swing must turn the button without shifting it, so the position is compared exactly
    // while the angles get half a degree of play.
    EXPECT_EQ(levelButton(1)->position(), fixed);
}

// A tap is tested against each button's box, which grows as the button turns: anywhere in the
// swing, a point inside one box must lie outside the others.
TEST_F(LevelMapTest, NoTwoLevelButtonsBoxesOverlapAnywhereInTheirSwing) {
    std::map<std::pair<int, int>, float> firstOverlapAt;  // (i, j) -> button 1's angle then
    float fewestDegrees = 0, mostDegrees = 0;
    // 61 looks 0.05 s apart span three seconds, which takes in both ends of the swing, at about
    // one and two seconds.
    for (int step = 0; step <= 60; ++step) {
        const float angle = levelButton(1)->rotation();
        for (int i = 1; i <= 5; ++i) {
            // Starting at i + 1 takes each pair once and never sets a button against itself.
            for (int j = i + 1; j <= 5; ++j) {
                const eng::Rect a = levelButton(i)->boundingBox(),
                                b = levelButton(j)->boundingBox();
                // Boxes overlap when their spans cross on both axes. The comparisons are strict,
                // so boxes that only share an edge do not count: spans 0 to 10 and 10 to 20 fail
                // at 10 < 10.
                const bool overlap = a.minX() < b.maxX() && b.minX() < a.maxX() &&
                                     a.minY() < b.maxY() && b.minY() < a.maxY();
                // try_emplace keeps the first angle noted for a pair, so an overlap lasting many
                // steps is reported once, with the angle at which it began.
                if (overlap) firstOverlapAt.try_emplace({i, j}, angle);
            }
        }
        fewestDegrees = std::min(fewestDegrees, angle);
        mostDegrees = std::max(mostDegrees, angle);
        advance(0.05f);
    }
    for (const auto& [pair, angle] : firstOverlapAt)
        ADD_FAILURE() << "buttons " << pair.first << " and " << pair.second << " overlap at "
                      << angle << " degrees";
    // Guards the test itself: had the buttons hung still, finding no overlap would say little.
    EXPECT_NEAR(fewestDegrees, -10, 0.5f) << "the swing was seen to its ends";
    EXPECT_NEAR(mostDegrees, 10, 0.5f);
}

TEST_F(LevelMapTest, MoreGamesIsLockedForOnePointOneSecondsAfterATap) {
    tap(kMoreGames.x, kMoreGames.y);
    advance(1.0f);
    tap(kMoreGames.x, kMoreGames.y);
    ASSERT_EQ(hostCalls.calls.size(), 1u);
    // Now 1.2 s after the first tap, past the lock. It is only 0.2 s after the second, so this
    // also shows that a tap during the lock does not start it again.
    advance(0.2f);
    tap(kMoreGames.x, kMoreGames.y);
    ASSERT_EQ(hostCalls.calls.size(), 2u);
    for (const vn::HostCall& c : hostCalls.calls) {
        EXPECT_EQ(c.method, "openURL");
        EXPECT_EQ(c.args, std::vector<std::string>{"moreshow"});
    }
    // Two sounds for three taps: the locked tap is silent as well.
    EXPECT_EQ(audio.effects().size(), 2u);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

struct HomeCase {
    std::int32_t music;
    float volume;
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << "MUSIC " << c.music; }

class HomeTest : public LevelMapTest, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(HomeTest, HomeGoesAtOnceToALoadingScreenThatRestartsTheMenuMusic) {
    MUSIC = GetParam().music;
    // Any value but 0 would do; it makes the reset to 0 visible.
    LevelNo = 4;
    runNamed("LevelScreen");
    tap(kHome.x, kHome.y);
    EXPECT_EQ(LevelNo, 0);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    EXPECT_FALSE(eng::director().isFading());
    EXPECT_TRUE(hostCalls.calls.empty());
    advance(10.3f);
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_EQ(audio.music(), "BG_Sound.mp3");
    // With the sound off the tune is still started, only at volume 0.
    EXPECT_FLOAT_EQ(audio.musicVolume(), GetParam().volume);
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, HomeTest,
                         ::testing::Values(HomeCase{1, 0.3f}, HomeCase{0, 0.0f}));

TEST_F(LevelMapTest, TheBackKeyFadesStraightToTheMainMenu) {
    LevelNo = 5;
    // Some other key, which must leave the map as it is.
    key(3);
    EXPECT_EQ(sceneName(), "LevelScreen");
    key(eng::kKeyBack);
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_TRUE(eng::director().isFading());
    advance(0.55f);
    EXPECT_FALSE(eng::director().isFading());
    // Unlike the home button, the back key leaves the level code alone.
    EXPECT_EQ(LevelNo, 5);
    EXPECT_TRUE(audio.events().empty());
}

TEST_F(LevelMapTest, EmptySpaceIsClaimedButChangesNothing) {
    tap(384, 300);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_TRUE(hostCalls.calls.empty());
    EXPECT_TRUE(audio.events().empty());
}

}  // namespace

namespace {

TEST_F(LevelMapTest, TheEyeBlinksOnceEveryTwoSeconds) {
    eng::Node* eye = vn::test::nodeShowing(scene(), "Levelscreen_close_eye.png");
    const std::vector<std::pair<float, bool>> timeline = {
        {0.5f, false}, {1.5f, true}, {2.5f, false}, {3.5f, true}};
    // The first frame is taken as already gone. The times in the table count from the start, so
    // each advance covers only the difference: 0.5 less a frame, then 1.0 each time.
    float now = vn::test::kFrame;
    for (const auto& [at, visible] : timeline) {
        advance(at - now);
        now = at;
        // The closed eye is hidden at 0.5 and 2.5 s and shown at 1.5 and 3.5 s, so the same state
        // returns after two seconds.
        EXPECT_EQ(eye->isVisible(), visible) << at;
    }
}

}  // namespace
