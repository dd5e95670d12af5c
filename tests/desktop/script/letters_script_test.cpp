// The letter script played by the real executable, headless: from the level map through the seven
// card tools with an item each, on to the mail box, the mail posted, and back through the loading
// screen to the level map. Its trace must show what a player and the host would see, in order, and
// its dump of the mail box the lips print the card chose.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/build_constants.h"
#include "tests/desktop/script/script_suite.h"

namespace {

using vn::test::field;
using vn::test::ScriptRun;
using vn::test::timeOf;

constexpr char kLetters[] = "letters.txt";

class LettersScriptTest : public vn::test::ScriptSuite<kLetters> {
  protected:
    // The trace lines of `type` from the moment `scene` was handed over until the next scene.
    static std::vector<std::string> during(const std::string& scene, const std::string& type) {
        std::vector<std::string> lines;
        bool inside = false;
        for (const std::string& line : run->trace) {
            if (field(line, "type") == "scene")
                inside = field(line, "name") == scene;
            else if (inside && field(line, "type") == type)
                lines.push_back(line);
        }
        return lines;
    }
    static std::vector<std::string> soundsDuring(const std::string& scene) {
        std::vector<std::string> files;
        for (const std::string& line : during(scene, "sound")) files.push_back(field(line, "file"));
        return files;
    }
};

TEST_F(LettersScriptTest, PlaysToTheEndWithoutAFailedExpectation) {
    EXPECT_EQ(run->exitCode, 0) << run->errors;
}

TEST_F(LettersScriptTest, TheCardLeadsToTheMailBoxAndTheMailBoxBackToTheLevelMap) {
    std::vector<std::string> names;
    for (const std::string& line : run->ofType("scene")) names.push_back(field(line, "name"));
    ASSERT_EQ(names.size(), 9u);
    const std::vector<std::string> letters(names.begin() + 3, names.end());
    const std::vector<std::string> expected = {"LevelScreen", "LoadingScreen", "CardDecoration",
                                               "MailView",    "LoadingScreen", "LevelScreen"};
    EXPECT_EQ(letters, expected);
}

TEST_F(LettersScriptTest, EachToolAndItemOfTheCardSoundsAndTheNextButtonTaps) {
    const std::vector<std::string> cheers = {"awesome_01.mp3", "good.mp3", "great.mp3", "wow.mp3"};
    // Every item but the border cheers between "UseDress.mp3" and the tool sound.
    std::vector<std::string> expected;
    for (int step = 1; step <= 7; ++step) {
        expected.push_back("menuitemclick.mp3");  // the tool
        if (step != 2) {
            expected.push_back("UseDress.mp3");
            expected.push_back("cheer");
        }
        expected.push_back("menuitemclick.mp3");
    }
    expected.push_back("tapbutton.mp3");
    std::vector<std::string> heard = soundsDuring("CardDecoration");
    for (std::string& s : heard) {
        if (std::find(cheers.begin(), cheers.end(), s) != cheers.end()) s = "cheer";
    }
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(during("CardDecoration", "host").empty()) << "the card asks for no advert";
}

TEST_F(LettersScriptTest, TheMailIsPickedUpPostedAndTheNextButtonAsksForTheAdvert) {
    EXPECT_EQ(soundsDuring("MailView"),
              (std::vector<std::string>{"tapbutton.mp3", "UseDress.mp3", "tapbutton.mp3"}));
    const auto sounds = during("MailView", "sound");
    ASSERT_EQ(sounds.size(), 3u);
    // Posted on the last move of the drag; the box closes 0.6 s later.
    EXPECT_NEAR(timeOf(sounds[1]) - timeOf(sounds[0]), 4.0 / 60 + 0.6, 0.02);
    const auto host = during("MailView", "host");
    ASSERT_EQ(host.size(), 1u);
    EXPECT_EQ(ScriptRun::withoutTime(host[0]), R"({"type":"host","call":"openURL","args":[")" +
                                                   std::string(vn::build::kAdUnitId) + R"("]})");
}

TEST_F(LettersScriptTest, TheMailCarriesTheLipsPrintChosenOnTheCard) {
    const std::string dump = vn::test::readText(outputs() / "letters-mail.json");
    ASSERT_FALSE(dump.empty());
    const auto mail = dump.find(R"("picture":"Mail.png")");
    ASSERT_NE(mail, std::string::npos);
    // The print is the mail's only child, so it follows the mail's own fields in the dump.
    const auto children = dump.find(R"("children":[)", mail);
    const auto print = dump.find(R"("picture":"Use_MailLips_)", mail);
    ASSERT_NE(print, std::string::npos);
    EXPECT_LT(children, print);
    EXPECT_EQ(dump.substr(print, 30), R"("picture":"Use_MailLips_4.png")");
    EXPECT_EQ(dump.find("Use_MailLips_", print + 30), std::string::npos);
}

TEST_F(LettersScriptTest, NothingWasMissingOrBroken) {
    for (const std::string& line : run->ofType("log"))
        EXPECT_NE(line.find("nativeInit"), std::string::npos) << line;
}

}  // namespace
