// Start-up and the application's life: the first scene and the menu music, background and
// foreground, the native entry point's log line, and the scene table.
#include "app/application.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/routing.h"
#include "scenes/kit/level_description.h"
#include "scenes/levels.h"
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
    // The loading bar needs about ten seconds and the next scene follows within one more step of
    // 0.1 s, so 10.3 s is just past the hand-over.
    advance(10.3f);
    EXPECT_EQ(sceneName(), "HelloWorld");
    EXPECT_EQ(audio.music(), "BG_Sound.mp3");
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
    EXPECT_FALSE(audio.musicPaused());
}

TEST_F(GameTest, TheBackgroundStopsTheFrameLoopAndPausesTheMusicAndTheForegroundUndoesIt) {
    vn::Application& app = vn::nativeInit();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The loading screen plays nothing, so the test has to reach the menu first; before that there
    // would be no tune to pause.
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
    // The lambda reads the log afresh at each call, so the same check gives 1 after the first
    // start and 2 after the second. Searching with rfind from position 0 accepts the prefix only
    // at the very start of a line.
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
    // The address is compared with the second application, not with the first: a new object may
    // take the address of a destroyed one, so a difference from the first would be no sound test.
    EXPECT_EQ(vn::application(), &second);
}

TEST_F(GameTest, RegisteringTheScenesAgainKeepsOneEntryPerClass) {
    // The table must already be filled when the body starts. Were it empty here, the first call
    // would raise the size and the comparison would fail.
    const std::size_t before = vn::registeredScenes().size();
    vn::registerGameScenes();
    vn::registerGameScenes();
    EXPECT_EQ(vn::registeredScenes().size(), before);
    // An unchanged size would not reveal a duplicate that was there from the beginning, hence the
    // count by name.
    for (const char* name : {"HelloWorld", "LoadingScreen", "LevelScreen", "WrittingPage"}) {
        EXPECT_EQ(std::count_if(vn::registeredScenes().begin(), vn::registeredScenes().end(),
                                [&](const vn::SceneEntry& e) { return e.name == name; }),
                  1)
            << name;
    }
}

TEST_F(GameTest, AnUnknownClassLogsOneLineAndOpensAnEmptyPageThatLeadsBackToTheLevelMap) {
    runNamed("NoSuchScene");
    // The second run of the same unknown name must add no line of its own; the count below stays
    // at 1 for both runs together.
    runNamed("NoSuchScene");
    EXPECT_EQ(sceneName(), vn::kEmptySceneName);
    EXPECT_TRUE(vn::test::nodesOfKind(scene(), "Label").empty()) << "no class name on the page";
    EXPECT_EQ(std::count_if(
                  logs().begin(), logs().end(),
                  [](const std::string& l) { return l.find("NoSuchScene") != std::string::npos; }),
              1);
    key(eng::kKeyBack);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

// Every class a player can be led to: the routing codes, and each level's back key, restart, level
// and next targets.
TEST_F(GameTest, EveryClassTheGameLeadsToIsRegistered) {
    // The views own no text, so the names they refer to must outlive the loop at the end.
    std::vector<std::string_view> named;
    // Each result is dereferenced unchecked, which holds only while codes 0 to 6 all name a class;
    // 7 already gives an empty optional.
    for (int code = 0; code <= 6; ++code) named.push_back(*vn::sceneClassForLevel(code));
    for (const vn::LevelDescription* level : vn::AllLevels::descriptions()) {
        named.push_back(level->className);
        named.push_back(level->backKeyTarget);
        for (const vn::SceneTarget* target : {&level->restart, &level->level, &level->next}) {
            // A target may name no scene and is then left out. The class name and the back key
            // target are looked up whatever they hold.
            if (!target->scene.empty()) named.push_back(target->scene);
        }
    }
    const auto& table = vn::registeredScenes();
    for (std::string_view name : named) {
        EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const vn::SceneEntry& e) {
            return e.name == name;
        })) << name;
    }
}

}  // namespace
