// The hair script played by the real executable, headless: a short makeup visit, its next-level
// button into the hair level, style 4 combed in, colour 3 brushed in, ribbon 2 dragged onto the
// hair, a snapshot, and the next-level button on to the dress-up level's routing code. Its trace
// and its node dump must show what a player and the host would see.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/desktop/script/script_suite.h"

namespace {

using vn::test::field;
using vn::test::ScriptRun;
using vn::test::timeOf;

constexpr char kHair[] = "hair.txt";

class HairScriptTest : public vn::test::ScriptSuite<kHair> {
  protected:
    // The trace lines of `type` from the moment the hair level was handed over until the next
    // scene.
    static std::vector<std::string> duringHair(const std::string& type) {
        return vn::test::linesDuring(*run, "Level3Hair", type);
    }
    static std::string dump() { return vn::test::readText(outputs() / "hair-dressed.json"); }
};

TEST_F(HairScriptTest, PlaysToTheEndWithoutAFailedExpectation) {
    EXPECT_EQ(run->exitCode, 0) << run->errors;
}

TEST_F(HairScriptTest, MakeupsNextButtonLeadsToTheHairLevelWhichLeadsOnToTheDressUpLevel) {
    std::vector<std::string> names;
    for (const std::string& line : run->ofType("scene")) names.push_back(field(line, "name"));
    ASSERT_EQ(names.size(), 10u);
    const std::vector<std::string> levels(names.begin() + 3, names.end() - 1);
    const std::vector<std::string> expected = {"LevelScreen",   "LoadingScreen", "MakeupView",
                                               "LoadingScreen", "Level3Hair",    "LoadingScreen"};
    EXPECT_EQ(levels, expected);
    // The loading screen routes by LevelNo 4 to the dress-up level.
    EXPECT_EQ(names.back(), "DressupView");
}

TEST_F(HairScriptTest, TheFaceIsDrawnAsTheMakeupLevelLeftIt) {
    const std::string nodes = dump();
    ASSERT_FALSE(nodes.empty());
    for (const char* layer : {"use_eyebrow_3.png", "use_lips_2.png", "use_eyeball_3.png",
                              "use_earring_2.png", "use_eyeshadow_0.png", "use_blusher_0.png"}) {
        EXPECT_NE(nodes.find(std::string(R"("picture":")") + layer + R"(","x":407,"y":407)"),
                  std::string::npos)
            << layer;
    }
}

TEST_F(HairScriptTest, EachToolPlaysItsSoundsAndEachFullBarItsCompletionOnce) {
    std::vector<std::string> sounds;
    for (const std::string& line : duringHair("sound")) sounds.push_back(field(line, "file"));
    const std::vector<std::string> expected = {
        "tapbutton.mp3", "button_tap.mp3",   "tapbutton.mp3",   "UseDress.mp3",  // comb, style 4
        "tapbutton.mp3", "button_tap.mp3",   "tapbutton.mp3",   "UseDress.mp3",  // brush, colour 3
        "tapbutton.mp3", "button_tap.mp3",                                       // ribbon 2
        "tapbutton.mp3", "camera_sound.mp3", "closecamera.mp3",                  // snapshot
        "tapbutton.mp3"};                                                        // next level
    EXPECT_EQ(sounds, expected);
}

TEST_F(HairScriptTest, AFullBarTakesTwentyPausesAfterThePickUp) {
    const auto sounds = duringHair("sound");
    ASSERT_GE(sounds.size(), 8u);
    // Each stroke is two moves (one frame each) and a 0.15 s pause: 11 frames; the twentieth step
    // lands 0.1 s into the last pause, and the move after the pause completes.
    for (std::size_t pickUp : {2u, 6u}) {
        const double toCompletion = timeOf(sounds[pickUp + 1]) - timeOf(sounds[pickUp]);
        EXPECT_NEAR(toCompletion, (20 * 11 + 1) / 60.0, 0.002) << "pick-up " << pickUp;
    }
}

TEST_F(HairScriptTest, TheHairTakesColourThreeAndTheRibbonStaysWhereItWasDragged) {
    const std::string nodes = dump();
    ASSERT_FALSE(nodes.empty());
    EXPECT_NE(nodes.find(R"("picture":"Use_HairColor_3.png","x":391,"y":386)"), std::string::npos);
    EXPECT_NE(nodes.find(R"("picture":"Use_Ribin_2.png","x":440,"y":760)"), std::string::npos);
    EXPECT_EQ(nodes.find("Use_Hair_4.png"), std::string::npos);  // the brush replaced the style
}

TEST_F(HairScriptTest, TheSnapshotIsSavedAndTheNextButtonAsksForTheAdvert) {
    vn::test::expectSnapshotThenAdvert(*run, "Level3Hair", false);
}

TEST_F(HairScriptTest, NothingWasMissingOrBroken) {
    // Only the start-up line.
    for (const std::string& line : run->ofType("log")) {
        EXPECT_NE(line.find("nativeInit"), std::string::npos) << line;
    }
}

}  // namespace
