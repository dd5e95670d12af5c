// The dress-up script played by the real executable, headless: a makeup and a hair play, then the
// dress-up level: the girl arrives with their face, hair and ribbon, is put in a dress, then a top
// and skirt with socks, shoes, a necklace, earrings and a moved ribbon; a snapshot is shared and
// closed, and the next-level button leads on to the card level's routing code. Its trace and its
// node dump must show what a player and the host would see, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/desktop/script/script_suite.h"

namespace {

using vn::test::field;
using vn::test::ScriptRun;

constexpr char kDressup[] = "dressup.txt";

class DressupScriptTest : public vn::test::ScriptSuite<kDressup> {};

bool isCheer(const std::string& file) {
    return file == "awesome_01.mp3" || file == "good.mp3" || file == "great.mp3" ||
           file == "wow.mp3";
}

TEST_F(DressupScriptTest, PlaysToTheEndWithoutAFailedExpectation) {
    EXPECT_EQ(run->exitCode, 0) << run->errors;
}

TEST_F(DressupScriptTest, MakeupAndHairLeadInAndTheNextButtonOnToTheCardLevel) {
    std::vector<std::string> names;
    for (const std::string& line : run->ofType("scene")) names.push_back(field(line, "name"));
    ASSERT_EQ(names.size(), 12u);
    const std::vector<std::string> expected = {"LevelScreen",   "LoadingScreen", "MakeupView",
                                               "LoadingScreen", "Level3Hair",    "LoadingScreen",
                                               "DressupView",   "LoadingScreen"};
    EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end() - 1), expected);
    // The loading screen routes by LevelNo 5 to the card.
    EXPECT_EQ(names.back(), "CardDecoration");
}

TEST_F(DressupScriptTest, SheArrivesWithTheMakeupTheHairColourAndTheRibbonOfTheEarlierLevels) {
    const std::string dump = vn::test::readText(outputs() / "dressup-arrival.json");
    ASSERT_FALSE(dump.empty());
    EXPECT_NE(dump.find(R"("scene":"DressupView")"), std::string::npos);
    for (const char* picture :
         {"use_eyebrow_3.png", "use_blusher_2.png", "use_eyeshadow_1.png", "use_eyeliner_2.png",
          "use_maskara_1.png", "use_lips_2.png", "use_eyeball_3.png", "use_earring_2.png",
          "use_Dressup_Colorhair_3.png", "Use_Ribin_3.png", "use_Top_1.png", "use_Skirt_1.png"}) {
        EXPECT_NE(dump.find(std::string(R"("picture":")") + picture + '"'), std::string::npos)
            << picture;
    }
}

TEST_F(DressupScriptTest, EveryItemIsHeardWithItsCheerInItsOrder) {
    // Cheers are picked at random: any of the four stands for "cheer"; "" is the stop of all
    // effects between the dress sound and the cheer.
    std::vector<std::string> sounds = vn::test::soundsDuring(*run, "DressupView");
    for (std::string& s : sounds) {
        if (isCheer(s)) s = "cheer";
    }
    const std::vector<std::string> cheerAfter = {"dressupclick.mp3", "panelitemselect.mp3",
                                                 "UseDress.mp3", "", "cheer"};
    const std::vector<std::string> cheerFirst = {"dressupclick.mp3", "UseDress.mp3", "", "cheer",
                                                 "panelitemselect.mp3"};
    std::vector<std::string> expected;
    // Dress, top, skirt, socks, shoes, necklace; then earrings and ribbon.
    for (int i = 0; i < 6; ++i)
        expected.insert(expected.end(), cheerAfter.begin(), cheerAfter.end());
    for (int i = 0; i < 2; ++i)
        expected.insert(expected.end(), cheerFirst.begin(), cheerFirst.end());
    for (const char* s : {"tapbutton.mp3", "camera_sound.mp3", "camera_sound.mp3",
                          "closecamera.mp3", "tapbutton.mp3"})
        expected.emplace_back(s);
    EXPECT_EQ(sounds, expected);
}

TEST_F(DressupScriptTest, TheSnapshotIsSavedAndSharedAndTheNextButtonAsksForTheAdvert) {
    vn::test::expectSnapshotThenAdvert(*run, "DressupView", true);
}

TEST_F(DressupScriptTest, NothingWasMissingOrBroken) {
    // Only the start-up line.
    for (const std::string& line : run->ofType("log")) {
        EXPECT_NE(line.find("nativeInit"), std::string::npos) << line;
    }
}

}  // namespace
