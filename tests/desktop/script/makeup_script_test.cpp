// The makeup script played by the real executable, headless: from the level map into makeup, each
// painted kind chosen and stroked on, an eye colour and earrings, a snapshot shared and closed, and
// the next-level button on to the hair level's routing code. Its trace must show what a player and
// the host would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/desktop/script/script_suite.h"

namespace {

using vn::test::field;
using vn::test::ScriptRun;

constexpr char kMakeup[] = "makeup.txt";

class MakeupScriptTest : public vn::test::ScriptSuite<kMakeup> {
  protected:
    // The trace lines of `type` while MakeupView ran.
    static std::vector<std::string> duringMakeup(const std::string& type) {
        return vn::test::linesDuring(*run, "MakeupView", type);
    }
    static int count(const std::vector<std::string>& files, const std::string& file) {
        return int(std::count(files.begin(), files.end(), file));
    }
};

TEST_F(MakeupScriptTest, PlaysToTheEndWithoutAFailedExpectation) {
    EXPECT_EQ(run->exitCode, 0) << run->errors;
}

TEST_F(MakeupScriptTest, TheLevelMapLeadsIntoMakeupAndMakeupOnToTheHairLevel) {
    std::vector<std::string> names;
    for (const std::string& line : run->ofType("scene")) names.push_back(field(line, "name"));
    ASSERT_EQ(names.size(), 8u);
    const std::vector<std::string> expected = {"LevelScreen", "LoadingScreen", "MakeupView",
                                               "LoadingScreen"};
    EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end() - 1), expected);
    // The loading screen routes by LevelNo 3 to the hair level.
    EXPECT_EQ(names.back(), "Level3Hair");
}

TEST_F(MakeupScriptTest, EveryStepAndEveryChoiceSoundsAsThePlayerExpects) {
    std::vector<std::string> files;
    for (const std::string& line : duringMakeup("sound")) {
        if (field(line, "op") != "stopAll") files.push_back(field(line, "file"));
    }
    // Seven steps forward, each arrow with its two sounds.
    EXPECT_EQ(count(files, "button_tap.mp3"), 7);
    EXPECT_EQ(count(files, "menuitemclick.mp3"), 7);
    // Six painted items with the item sound, the eye colour and the earrings with a second
    // "UseDress.mp3"; each of the eight with its cheer.
    EXPECT_EQ(count(files, "panelitemselect.mp3"), 6);
    EXPECT_EQ(count(files, "UseDress.mp3"), 8 + 2);
    int cheers = 0;
    for (const char* cheer : {"awesome_01.mp3", "good.mp3", "great.mp3", "wow.mp3"})
        cheers += count(files, cheer);
    EXPECT_EQ(cheers, 8);
    // Eight tool buttons, and the pencil and lipstick tapped again as they are picked up.
    EXPECT_GE(count(files, "dressupclick.mp3"), 8);
    EXPECT_EQ(count(files, "Bottoms.mp3"), 1);
}

TEST_F(MakeupScriptTest, TheSnapshotIsSavedAndSharedAndTheNextButtonAsksForTheAdvert) {
    vn::test::expectSnapshotThenAdvert(*run, "MakeupView", true);
}

TEST_F(MakeupScriptTest, NothingWasMissingOrBroken) {
    // Only the start-up line.
    for (const std::string& line : run->ofType("log")) {
        EXPECT_NE(line.find("nativeInit"), std::string::npos) << line;
    }
}

}  // namespace
