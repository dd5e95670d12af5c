// The knitting script played by the real executable, headless: from the level map through the
// choice of thing and pattern, a hundred strokes, the completion, a snapshot shared and closed, and
// the next-level button on to the makeup level's routing code. Its trace must show what a player
// and the host would see, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/desktop/script/script_suite.h"

namespace {

using vn::test::field;
using vn::test::ScriptRun;
using vn::test::timeOf;

constexpr char kKnitting[] = "knitting.txt";

class KnittingScriptTest : public vn::test::ScriptSuite<kKnitting> {
  protected:
    static std::vector<std::string> during(const std::string& scene, const std::string& type) {
        return vn::test::linesDuring(*run, scene, type);
    }
    static std::vector<std::string> soundsDuring(const std::string& scene) {
        return vn::test::soundsDuring(*run, scene);
    }
};

TEST_F(KnittingScriptTest, PlaysToTheEndWithoutAFailedExpectation) {
    EXPECT_EQ(run->exitCode, 0) << run->errors;
}

TEST_F(KnittingScriptTest, TheKnittingScenesLeadOnToTheMakeupLevel) {
    std::vector<std::string> names;
    for (const std::string& line : run->ofType("scene")) names.push_back(field(line, "name"));
    ASSERT_EQ(names.size(), 10u);
    const std::vector<std::string> knitting(names.begin() + 3, names.end() - 1);
    const std::vector<std::string> expected = {"LevelScreen",       "LoadingScreen",
                                               "KneetingSelection", "PaternSelection",
                                               "Level1Kneeting",    "LoadingScreen"};
    EXPECT_EQ(knitting, expected);
    // The loading screen routes by LevelNo 2 to the makeup level.
    EXPECT_EQ(names.back(), "MakeupView");
}

TEST_F(KnittingScriptTest, TheThingAndThePatternAreChosenWithTheirSounds) {
    EXPECT_EQ(soundsDuring("KneetingSelection"),
              (std::vector<std::string>{"tapbutton.mp3", "tapbutton.mp3", "UseDress.mp3"}));
    const auto patterns = soundsDuring("PaternSelection");
    ASSERT_EQ(patterns.size(), 4u);
    EXPECT_EQ(patterns[0], "tapbutton.mp3");
    EXPECT_EQ(patterns[1], "UseDress.mp3");
    const std::vector<std::string> cheers = {"awesome_01.mp3", "good.mp3", "great.mp3", "wow.mp3"};
    EXPECT_NE(std::find(cheers.begin(), cheers.end(), patterns[2]), cheers.end()) << patterns[2];
    EXPECT_EQ(patterns[3], "tapbutton.mp3");  // the next-level button
}

TEST_F(KnittingScriptTest, EachStrokeKnitsOneStepAfterItsPauseAndTheNextMoveCompletes) {
    const auto sounds = soundsDuring("Level1Kneeting");
    std::vector<std::string> expected(100, "Steaching.mp3");
    for (const char* s : {"well_done.mp3", "UseDress.mp3", "tapbutton.mp3", "camera_sound.mp3",
                          "Bottoms.mp3", "closecamera.mp3", "tapbutton.mp3"})
        expected.push_back(s);
    EXPECT_EQ(sounds, expected);

    // One step per stroke, each 0.1 s after the stroke's last move: a 0.2 s drag, the frame that
    // ends it and the 0.15 s pause make 23 frames from one step to the next.
    const auto lines = during("Level1Kneeting", "sound");
    ASSERT_GE(lines.size(), 100u);
    for (std::size_t i = 1; i < 100; ++i) {
        EXPECT_NEAR(timeOf(lines[i]) - timeOf(lines[i - 1]), 23.0 / 60, 0.002) << "step " << i;
    }
}

TEST_F(KnittingScriptTest, TheSnapshotIsSavedAndSharedAndTheNextButtonAsksForTheAdvert) {
    vn::test::expectSnapshotThenAdvert(*run, "Level1Kneeting", true);
}

TEST_F(KnittingScriptTest, NothingWasMissingOrBroken) {
    // Only the start-up line.
    for (const std::string& line : run->ofType("log")) {
        EXPECT_NE(line.find("nativeInit"), std::string::npos) << line;
    }
}

}  // namespace
