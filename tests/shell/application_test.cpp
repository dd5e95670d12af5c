// Start-up and the application's life: the first scene and the menu music, background and
// foreground, the native entry point's log line, and the scene table with its placeholders.
#include "app/application.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/label.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace {

using vn::test::GameTest;

TEST_F(GameTest, LaunchShowsTheLoadingScreenThenTheMainMenuWithItsMusic) {
    vn::Application& app = vn::nativeInit();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frame();
    EXPECT_EQ(sceneName(), "LoadingScreen");
    EXPECT_EQ(LevelNo, 0);
    advance(10.3f);
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_EQ(audio.music(), "BG_Sound.mp3");
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
    EXPECT_FALSE(audio.musicPaused());
}

TEST_F(GameTest, TheBackgroundStopsTheFrameLoopAndPausesTheMusicAndTheForegroundUndoesIt) {
    vn::Application& app = vn::nativeInit();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    advance(10.3f);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(eng::director().isAnimating());
    EXPECT_TRUE(audio.musicPaused());
    EXPECT_EQ(sceneName(), "HelloWorld");
    app.applicationWillEnterForeground();
    EXPECT_TRUE(eng::director().isAnimating());
    EXPECT_FALSE(audio.musicPaused());
    EXPECT_EQ(sceneName(), "HelloWorld");
}

TEST_F(GameTest, TheGlContextAsksForEightBitColourDepthTwentyFourAndStencilEight) {
    const vn::GlContextAttributes gl = vn::Application::glContextAttributes();
    EXPECT_EQ(gl.red, 8);
    EXPECT_EQ(gl.green, 8);
    EXPECT_EQ(gl.blue, 8);
    EXPECT_EQ(gl.alpha, 8);
    EXPECT_EQ(gl.depth, 24);
    EXPECT_EQ(gl.stencil, 8);
}

TEST_F(GameTest, TheNativeEntryPointLogsOneLineUnderMainAndReplacesTheApplication) {
    vn::nativeInit();
    const auto mainLines = [&] {
        return std::count_if(logs().begin(), logs().end(),
                             [](const std::string& l) { return l.rfind("main: ", 0) == 0; });
    };
    EXPECT_EQ(mainLines(), 1);
    EXPECT_EQ(logs().size(), 1u);
    vn::Application* first = vn::application();
    ASSERT_NE(first, nullptr);
    vn::Application& second = vn::nativeInit();
    EXPECT_EQ(mainLines(), 2);
    EXPECT_EQ(vn::application(), &second);
}

TEST_F(GameTest, RegisteringTheScenesAgainKeepsOneEntryPerClass) {
    const std::size_t before = vn::registeredScenes().size();
    vn::registerGameScenes();
    vn::registerGameScenes();
    EXPECT_EQ(vn::registeredScenes().size(), before);
    for (const char* name : {"HelloWorld", "LoadingScreen", "LevelScreen", "WrittingPage"}) {
        EXPECT_EQ(std::count_if(vn::registeredScenes().begin(), vn::registeredScenes().end(),
                                [&](const vn::SceneEntry& e) { return e.name == name; }),
                  1)
            << name;
    }
}

TEST_F(GameTest, AnUnbuiltClassGetsAPlaceholderThatSaysWhichAndLeadsBackToTheLevelMap) {
    runNamed("NoSuchScene");
    EXPECT_EQ(sceneName(), "Placeholder");
    const auto labels = vn::test::nodesOfKind(scene(), "Label");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(static_cast<eng::Label*>(labels[0])->string().rfind("NoSuchScene", 0), 0u);
    EXPECT_TRUE(logged("NoSuchScene"));
    key(eng::kKeyBack);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

}  // namespace
