// Whole journeys through the shell, from launch: muting on the menu survives the round trip through
// the diary and the level map, and home brings the tune back at the muted volume.
#include <gtest/gtest.h>

#include "app/application.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace {

using vn::test::GameTest;

TEST_F(GameTest, MutedOnTheMenuTheTuneRestartsAtVolumeZeroAfterHome) {
    ASSERT_TRUE(vn::nativeInit().applicationDidFinishLaunching());
    advance(11.2f);
    ASSERT_EQ(sceneName(), "HelloWorld");
    tap(704, 852);
    ASSERT_EQ(MUSIC, 0);

    down(253, 275);
    move(485, 350);
    up(485, 350);
    advance(4.4f);
    ASSERT_EQ(sceneName(), "WrittingPage");
    tap(685, 870);
    ASSERT_EQ(sceneName(), "LevelScreen");

    audio.clear();
    tap(700, 865);
    EXPECT_EQ(sceneName(), "LoadingScreen");
    advance(10.3f);
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_EQ(audio.music(), "BG_Sound.mp3");
    EXPECT_EQ(audio.musicVolume(), 0);
    EXPECT_TRUE(audio.effects().empty()) << "nothing sounds while muted";
    EXPECT_EQ(vn::test::nodesShowing(scene(), "mute.png").size(), 1u)
        << "the new menu shows the sound off";
}

}  // namespace
