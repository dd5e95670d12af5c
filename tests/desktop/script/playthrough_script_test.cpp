// The whole game in one play by the real executable, headless: every level in the order the next
// buttons lead and back to the level map. The choices of one level must show in the later ones:
// the makeup on the hair level's face and on the dress-up girl (compared on the captures' pixels
// with the pack's pictures of those item numbers), the hair level's style and colour on the
// dress-up girl, the card's lips print on the mail. The trace carries no warning, the run stays
// under its memory budget, and no two touchable controls of a scene at rest overlap.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/texture.h"
#include "tests/desktop/script/script_suite.h"
#include "tools/layout_check/layout_check.h"

namespace {

using vn::test::field;

constexpr char kPlaythrough[] = "playthrough.txt";

// The peak resident memory the whole play may take.
constexpr long kMemoryBudgetKiB = 200 * 1024;

class PlaythroughScriptTest : public vn::test::ScriptSuite<kPlaythrough> {
  protected:
    static void SetUpTestSuite() {
        ScriptSuite::SetUpTestSuite();
        // The suite's process starts no other child, so the largest child is the run.
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        peakResidentKiB = usage.ru_maxrss;
    }
    static inline long peakResidentKiB = 0;
};

[[nodiscard]] eng::Ref<eng::Texture> picture(const std::filesystem::path& path) {
    const auto bytes = eng::files::readFile(path);
    return bytes ? eng::decodePng(*bytes, path.filename().string()) : eng::Ref<eng::Texture>{};
}

[[nodiscard]] eng::Ref<eng::Texture> packPicture(const std::string& name) {
    return picture(std::filesystem::path(VN_TEST_ASSETS) / name);
}

// The box of the one node of the dump that shows `pictureName`; empty when none or several do.
[[nodiscard]] std::vector<double> boxOf(const std::string& dump, const std::string& pictureName) {
    const std::string mark = R"("picture":")" + pictureName + '"';
    const auto at = dump.find(mark);
    if (at == std::string::npos || dump.find(mark, at + 1) != std::string::npos) return {};
    const auto box = dump.find(R"("box":[)", at);
    std::vector<double> values(4);
    if (std::sscanf(dump.c_str() + box, R"("box":[%lf,%lf,%lf,%lf])", &values[0], &values[1],
                    &values[2], &values[3]) != 4)
        return {};
    return values;
}

// The share of the pack picture's solid inner pixels that the capture shows in its colour where
// the picture is drawn over `box` (design points, y up; the capture is one pixel a point).
[[nodiscard]] double agreement(const eng::Texture& capture, const eng::Texture& shown,
                               const std::vector<double>& box) {
    const auto solid = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u < 0 || v < 0 || u >= shown.width() || v >= shown.height()) return false;
                if ((shown.pixel(u, v) >> 24) != 0xff) return false;
            }
        return true;
    };
    const auto near = [](std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16}) {
            const int d = int((a >> shift) & 0xff) - int((b >> shift) & 0xff);
            if (d > 24 || d < -24) return false;
        }
        return true;
    };
    int samples = 0, agreeing = 0;
    const double scaleX = (box[2] - box[0]) / shown.width();
    const double scaleY = (box[3] - box[1]) / shown.height();
    for (int v = 0; v < shown.height(); v += 2) {
        for (int u = 0; u < shown.width(); u += 2) {
            if (!solid(u, v)) continue;
            const int x = int(box[0] + (u + 0.5) * scaleX);
            const int y = int(capture.height() - (box[3] - (v + 0.5) * scaleY));
            if (x < 0 || y < 0 || x >= capture.width() || y >= capture.height()) continue;
            ++samples;
            if (near(capture.pixel(x, y), shown.pixel(u, v))) ++agreeing;
        }
    }
    return samples ? double(agreeing) / samples : 0;
}

struct ShownChoice {
    const char* pattern;  // the pack's numbered picture
    int chosen;           // the item number the earlier level chose
    int first, last;      // the item numbers the pack has
};

// The makeup play's choices whose pictures sit on top of the face, where nothing covers them.
constexpr ShownChoice kFaceChoices[] = {
    {"use_lips_%d.png", 2, 0, 6},
    {"use_eyebrow_%d.png", 3, 0, 6},
};

[[nodiscard]] std::string numbered(const char* pattern, int number) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

// The chosen item's picture agrees with the capture where it is drawn, at least `least` of its
// solid pixels, and better than the picture of any other item number would.
void expectShows(const std::filesystem::path& folder, const std::string& captureFile,
                 const std::string& dumpFile, const ShownChoice& choice, double least = 0.8) {
    const auto capture = picture(folder / captureFile);
    ASSERT_TRUE(capture) << captureFile;
    const std::string dump = vn::test::readText(folder / dumpFile);
    const std::string chosenName = numbered(choice.pattern, choice.chosen);
    const std::vector<double> box = boxOf(dump, chosenName);
    ASSERT_EQ(box.size(), 4u) << chosenName << " in " << dumpFile;
    const auto chosen = packPicture(chosenName);
    ASSERT_TRUE(chosen) << chosenName;
    const double shown = agreement(*capture, *chosen, box);
    EXPECT_GT(shown, least) << chosenName << " on " << captureFile;
    for (int other = choice.first; other <= choice.last; ++other) {
        if (other == choice.chosen) continue;
        const auto alternative = packPicture(numbered(choice.pattern, other));
        ASSERT_TRUE(alternative);
        EXPECT_LT(agreement(*capture, *alternative, box), shown - 0.2)
            << numbered(choice.pattern, other) << " would look the same on " << captureFile;
    }
}

TEST_F(PlaythroughScriptTest, PlaysToTheEndWithoutAFailedExpectation) {
    EXPECT_EQ(run->exitCode, 0) << run->errors;
}

TEST_F(PlaythroughScriptTest, EveryLevelFollowsInTheOrderTheNextButtonsLead) {
    std::vector<std::string> names;
    for (const std::string& line : run->ofType("scene")) {
        const std::string name = field(line, "name");
        if (name != "LoadingScreen") names.push_back(name);
    }
    const std::vector<std::string> expected = {
        "HelloWorld",      "WrittingPage",   "LevelScreen", "KneetingSelection",
        "PaternSelection", "Level1Kneeting", "MakeupView",  "Level3Hair",
        "DressupView",     "CardDecoration", "MailView",    "LevelScreen"};
    EXPECT_EQ(names, expected);
}

TEST_F(PlaythroughScriptTest, TheHairLevelsFaceShowsTheMakeupChosen) {
    for (const ShownChoice& choice : kFaceChoices)
        expectShows(outputs(), "playthrough-hair-done.png", "playthrough-hair-done.json", choice);
}

TEST_F(PlaythroughScriptTest, TheDressUpGirlShowsTheMakeupAndTheHairFinishedBefore) {
    for (const ShownChoice& choice : kFaceChoices)
        expectShows(outputs(), "playthrough-dressup-arrival.png",
                    "playthrough-dressup-arrival.json", choice);
    // The hair level finished style 4 in colour 3: the coloured picture of that colour.
    expectShows(outputs(), "playthrough-dressup-arrival.png", "playthrough-dressup-arrival.json",
                {"use_Dressup_Colorhair_%d.png", 3, 1, 6});
}

TEST_F(PlaythroughScriptTest, TheMailShowsTheCardsLipsPrint) {
    const std::string card = vn::test::readText(outputs() / "playthrough-card.json");
    const std::string mail = vn::test::readText(outputs() / "playthrough-mail.json");
    ASSERT_NE(card.find(R"("scene":"CardDecoration")"), std::string::npos);
    ASSERT_NE(mail.find(R"("scene":"MailView")"), std::string::npos);
    EXPECT_NE(mail.find(R"("picture":"Use_MailLips_4.png")"), std::string::npos);
    for (int other : {0, 1, 2, 3, 5, 6})
        EXPECT_EQ(mail.find(numbered(R"("picture":"Use_MailLips_%d.png")", other)),
                  std::string::npos)
            << other;
}

// The same play on screens of other sizes and shapes: script points are design points, so it plays
// through, and the choices carried from level to level show on the pixels as they do at 768 x 1024.
template <class Size>
class PlaythroughAtAnotherSize
    : public vn::test::ScriptSuite<kPlaythrough, Size::kWidth, Size::kHeight> {};

template <int W, int H>
struct VisibleSize {
    static constexpr int kWidth = W, kHeight = H;
};
using OtherSizes = ::testing::Types<VisibleSize<1536, 2048>, VisibleSize<720, 1280>>;
class SizeName {
  public:
    template <class T>
    static std::string GetName(int) {
        return std::to_string(T::kWidth) + "x" + std::to_string(T::kHeight);
    }
};
TYPED_TEST_SUITE(PlaythroughAtAnotherSize, OtherSizes, SizeName);

TYPED_TEST(PlaythroughAtAnotherSize, PlaysToTheEndAndCarriesTheChoicesOnThePixels) {
    const vn::test::ScriptRun& run = *TestFixture::run;
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::filesystem::path outputs = TestFixture::outputs();
    // The dress-up face is drawn at a quarter of its size; squeezed to a screen of another shape,
    // the outline's mixed pixels take a larger share of the small lips and brows.
    constexpr double kSmallFace = 0.7;
    for (const ShownChoice& choice : kFaceChoices) {
        expectShows(outputs, "playthrough-hair-done.png", "playthrough-hair-done.json", choice);
        expectShows(outputs, "playthrough-dressup-arrival.png", "playthrough-dressup-arrival.json",
                    choice, kSmallFace);
    }
    expectShows(outputs, "playthrough-dressup-arrival.png", "playthrough-dressup-arrival.json",
                {"use_Dressup_Colorhair_%d.png", 3, 1, 6});
    const std::string mail = vn::test::readText(outputs / "playthrough-mail.json");
    EXPECT_NE(mail.find(R"("picture":"Use_MailLips_4.png")"), std::string::npos);
    for (const std::string& line : run.ofType("log"))
        EXPECT_NE(line.find("nativeInit"), std::string::npos) << line;
}

TEST_F(PlaythroughScriptTest, TheTraceHasNoWarning) {
    for (const std::string& line : run->ofType("log"))
        EXPECT_NE(line.find("nativeInit"), std::string::npos) << line;
}

TEST_F(PlaythroughScriptTest, PeakResidentMemoryStaysUnderTheBudget) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer the run also holds its shadow memory and quarantine";
#endif
    ASSERT_GT(peakResidentKiB, 0);
    EXPECT_LT(peakResidentKiB, kMemoryBudgetKiB);
    std::printf("playthrough peak resident memory: %.1f MiB\n", peakResidentKiB / 1024.0);
}

TEST_F(PlaythroughScriptTest, NoTwoTouchableControlsOfAScreenAtRestOverlap) {
    std::map<std::string, int> controlsPerScene;
    for (const std::string& name : vn::test::scriptOutputs(script())) {
        if (!name.ends_with(".json")) continue;
        const layout::SceneLayout scene = layout::checkDump(vn::test::readText(outputs() / name));
        ASSERT_TRUE(scene.error.empty()) << name << ": " << scene.error;
        controlsPerScene[scene.scene] += int(scene.controls.size());
        for (const layout::Overlap& overlap : scene.overlaps)
            EXPECT_FALSE(overlap.knownBecause.empty()) << layout::describe(overlap, scene.scene);
    }
    // Every screen of the game was looked at, and each showed its controls.
    for (const char* scene : {"HelloWorld", "WrittingPage", "LevelScreen", "KneetingSelection",
                              "PaternSelection", "Level1Kneeting", "MakeupView", "Level3Hair",
                              "DressupView", "CardDecoration", "MailView"})
        EXPECT_GT(controlsPerScene[scene], 0) << scene;
}

}  // namespace
