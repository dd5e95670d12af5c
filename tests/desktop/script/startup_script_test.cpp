// The start-up script played by the real executable, headless: it must end without a failed
// expectation, and its trace must show the scenes, the menu music, the taps and the advert request
// in the order and at the times a player would meet them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/build_constants.h"
#include "tests/desktop/script/script_suite.h"

namespace {

using vn::test::ScriptRun;
using vn::test::timeOf;

constexpr char kStartup[] = "startup.txt";

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StartupScriptTest : public vn::test::ScriptSuite<kStartup> {};

TEST_F(StartupScriptTest, PlaysToTheEndWithoutAFailedExpectation) {
    EXPECT_EQ(run->exitCode, 0) << run->errors;
}

TEST_F(StartupScriptTest, TheScenesFollowEachOtherAtTheirTimes) {
    const std::vector<std::string> scenes = run->ofType("scene");
    std::vector<std::string> names;
    for (const std::string& line : scenes) names.push_back(ScriptRun::withoutTime(line));
    const std::vector<std::string> expected = {
        R"({"type":"scene","name":"LoadingScreen"})", R"({"type":"scene","name":"HelloWorld"})",
        R"({"type":"scene","name":"WrittingPage"})",  R"({"type":"scene","name":"LevelScreen"})",
        R"({"type":"scene","name":"LoadingScreen"})",
    };
    ASSERT_EQ(names, expected);
    EXPECT_NEAR(timeOf(scenes[1]), 10.1, 0.1) << "a hundred steps of 0.1 s";
    // The key is picked up (its tap sound) as the one-second drag begins and reaches the lock on
    // the way; 3.3 s of unlocking follow.
    const std::vector<std::string> sounds = run->ofType("sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_GT(timeOf(scenes[2]) - timeOf(sounds[0]), 3.3);
    EXPECT_LT(timeOf(scenes[2]) - timeOf(sounds[0]), 1 + 3.3 + 0.1);
    EXPECT_NEAR(timeOf(scenes[3]) - timeOf(scenes[2]), 29.2, 0.1) << "146 eraser steps of 0.2 s";
}

TEST_F(StartupScriptTest, TheMainMenuStartsItsTuneAndThePlayerHearsTheTaps) {
    std::vector<std::string> audio;
    for (const std::string& line : run->trace) {
        if (line.find(R"("type":"music")") != std::string::npos ||
            line.find(R"("type":"sound")") != std::string::npos) {
            audio.push_back(ScriptRun::withoutTime(line));
        }
    }
    const std::vector<std::string> expected = {
        R"({"type":"music","op":"play","file":"BG_Sound.mp3","loop":true})",
        R"({"type":"music","op":"volume","value":0.3})",
        R"({"type":"sound","file":"tapbutton.mp3"})",  // the key picked up
        R"({"type":"sound","file":"tapbutton.mp3"})",  // the level button, twice
        R"({"type":"sound","file":"tapbutton.mp3"})",
    };
    EXPECT_EQ(audio, expected);
}

TEST_F(StartupScriptTest, TheLevelButtonAsksTheHostForTheAdvertOnce) {
    const std::vector<std::string> host = run->ofType("host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(ScriptRun::withoutTime(host[0]), R"({"type":"host","call":"openURL","args":[")" +
                                                   std::string(vn::build::kAdUnitId) + R"("]})");
}

TEST_F(StartupScriptTest, TheOnlyLogLineIsTheStartUpLine) {
    const std::vector<std::string> logs = run->ofType("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(R"("text":"main: )"), std::string::npos) << logs[0];
}

// Runs of this script go at once under a parallel ctest: each must write its own files and leave
// only whole copies in the shared frames folder.
TEST_F(StartupScriptTest, TheCapturesAreTheRunsOwnAndArePublishedWhole) {
    const std::vector<std::string> files = vn::test::scriptOutputs(script());
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files) {
        const std::filesystem::path own = outputs() / name;
        ASSERT_TRUE(std::filesystem::exists(own)) << own;
        EXPECT_EQ(contentsOf(std::filesystem::path(VN_TEST_FRAMES) / name), contentsOf(own))
            << name;
    }
}

}  // namespace
