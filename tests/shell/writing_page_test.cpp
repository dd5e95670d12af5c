// The diary writing page: its timing (the level map about 29 s after it starts), the pen's lines,
// skip and the back key, and the reveal: the text shows above the eraser and stays covered below.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/texture.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace {

using vn::test::GameTest;

constexpr eng::Vec2 kSkip{685, 870};

class WritingPageTest : public GameTest {
  protected:
    // Running the page also draws its first frame, so the pen has already started when a test body
    // begins.
    void SetUp() override {
        GameTest::SetUp();
        runNamed("WrittingPage");
    }
    eng::Node* showing(std::string_view picture) { return vn::test::nodeShowing(scene(), picture); }
};

// Brackets the change of scene between 29.0 s and 29.3 s.
TEST_F(WritingPageTest, TheLevelMapFollowsAboutTwentyNineSecondsLaterWithoutAFade) {
    advance(29.0f);
    EXPECT_EQ(sceneName(), "WrittingPage");
    advance(0.3f);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_FALSE(eng::director().isFading());
    EXPECT_TRUE(hostCalls.calls.empty());
}

TEST_F(WritingPageTest, ThePenWritesLinesFiftyFivePointsApartUntilItIsBelowThePage) {
    eng::Node* pen = showing("Writting_pen.png");
    ASSERT_NE(pen, nullptr);
    // Collects distinct rounded heights over the whole run. Since the sets must match exactly, the
    // pen has to jump from line to line; a glide would add heights in between.
    std::set<float, std::greater<>> lineHeights;
    // The page is released with the frame that replaces it, pen and all.
    for (frame(); sceneName() == "WrittingPage"; frame())
        lineHeights.insert(std::round(pen->position().y));
    std::set<float, std::greater<>> expected;
    // Gives 617, 562 and so on down to -43, thirteen lines in all; the next would be -98.
    for (float y = 617; y > -44; y -= 55) expected.insert(y);
    EXPECT_EQ(lineHeights, expected);
}

TEST_F(WritingPageTest, ThePenStopsAfterItsLastLine) {
    eng::Node* pen = showing("Writting_pen.png");
    // Thirteen lines of about two seconds are written by 26 s, so at 28 s the pen is at rest while
    // the page still stands.
    advance(28);
    EXPECT_EQ(pen->runningActionCount(), 0u);
    EXPECT_LT(pen->position().y, 0);
    const eng::Vec2 stopped = pen->position();
    advance(0.5f);
    EXPECT_EQ(pen->position(), stopped);
}

TEST_F(WritingPageTest, EachLineRunsFromTheLeftMarginToTheRightInTwoSeconds) {
    eng::Node* pen = showing("Writting_pen.png");
    advance(0.05f);
    EXPECT_LT(pen->position().x, 236 + 0.1f * 182);
    // 364 points in 2 s: 182 points a second, on the line at 617.
    double lastTime = eng::director().time();
    float lastX = pen->position().x;
    // These waits reach about 1.85 s, still on the first line. The distance is compared with the
    // director's clock and not with the wait, because advance() rounds up to whole frames.
    for (float wait : {0.5f, 0.5f, 0.8f}) {
        advance(wait);
        const double now = eng::director().time();
        EXPECT_NEAR(pen->position().x - lastX, 182 * (now - lastTime), 0.5);
        EXPECT_NEAR(pen->position().y, 617, 0.01f);
        lastTime = now;
        lastX = pen->position().x;
    }
    // Just past two seconds the pen is on the second line, back near the left margin.
    advance(0.2f);
    EXPECT_NEAR(pen->position().y, 562, 0.01f);
    EXPECT_LT(pen->position().x, 236 + 0.2f * 182);
    EXPECT_EQ(pen->rotation(), 30);
}

TEST_F(WritingPageTest, SkipWorksFromTheFirstFrameAndLeavesWithoutAFade) {
    tap(kSkip.x, kSkip.y);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_FALSE(eng::director().isFading());
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
}

TEST_F(WritingPageTest, SkipIsSilentWithTheSoundOff) {
    MUSIC = 0;
    // Builds the page again with the flag already off, in place of the one SetUp started.
    runNamed("WrittingPage");
    tap(kSkip.x, kSkip.y);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_TRUE(audio.effects().empty());
}

TEST_F(WritingPageTest, TheBackKeyFadesToTheLevelMapAndOtherKeysDoNothing) {
    // A value other than the default, to show that leaving by the back key keeps the level.
    LevelNo = 3;
    key(4);
    EXPECT_EQ(sceneName(), "WrittingPage");
    key(eng::kKeyBack);
    EXPECT_EQ(sceneName(), "LevelScreen");
    EXPECT_TRUE(eng::director().isFading());
    EXPECT_EQ(LevelNo, 3);
}

TEST_F(WritingPageTest, TouchesBesideSkipAreClaimedAndChangeNothing) {
    tap(384, 512);
    advance(1);
    EXPECT_EQ(sceneName(), "WrittingPage");
    EXPECT_TRUE(audio.events().empty());
}

// Adds up the differences in red, green and blue, from 0 for equal colours to 765 for black
// against white. Alpha is ignored.
int colourDistance(eng::Color4B a, eng::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(WritingPageTest, TheTextShowsAboveTheEraserAndStaysCoveredBelowIt) {
    eng::Ref<eng::Texture> text = eng::textures::get("WrittingPage_text.png");
    ASSERT_TRUE(text);
    // The text hangs from (384, 819) by its top edge's midpoint, unscaled at this visible size.
    const float left = 384 - text->width() / 2.0f, top = 819;
    std::vector<eng::Vec2> candidates;
    std::vector<eng::Color4B> ink;
    // Every third pixel in both directions is enough and keeps the test quick.
    for (int py = 2; py < text->height(); py += 3) {
        for (int px = 2; px < text->width(); px += 3) {
            const std::uint32_t argb = text->pixel(px, py);
            // Only fully opaque pixels are kept, as a translucent one would show a mix with the
            // paper and not its own colour.
            if ((argb >> 24) != 255) continue;
            // The half points at the middle of the pixel. Rows run down and the scene's y runs up,
            // so row 2 lies at 819 - 2.5 = 816.5.
            candidates.push_back({left + px + 0.5f, top - py - 0.5f});
            ink.push_back(
                {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), 255});
        }
    }
    // At the first frame the canvas covers everything: this is the page without the text.
    std::vector<eng::Color4B> covered;
    // Must be read before any time passes, while nothing has been erased yet.
    for (eng::Vec2 p : candidates) covered.push_back(framePixel(p));

    advance(14);
    const float eraserY = showing("CloseNormal.png")->position().y;
    ASSERT_LT(eraserY, 500);
    ASSERT_GT(eraserY, 400);
    // A full eraser height is left out on both sides of its middle, since text there may be only
    // partly uncovered.
    const float reach = showing("CloseNormal.png")->boundingBox().size.height;
    // The pen and the skip button draw above the page wherever they are.
    const eng::Rect pen = showing("Writting_pen.png")->boundingBox();
    const eng::Rect skip = showing("skip.png")->boundingBox();
    int above = 0, below = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const eng::Vec2 p = candidates[i];
        // Where paper and ink look alike, a point can't tell shown from hidden, so it is skipped.
        if (colourDistance(covered[i], ink[i]) <= 90 || pen.contains(p) || skip.contains(p))
            continue;
        const eng::Color4B now = framePixel(p);
        if (p.y > eraserY + reach && p.y < 800) {
            EXPECT_LE(colourDistance(now, ink[i]), 12) << "text hidden at " << p.x << "," << p.y;
            ++above;
        } else if (p.y < eraserY - reach) {
            EXPECT_LE(colourDistance(now, covered[i]), 12)
                << "text showing at " << p.x << "," << p.y;
            ++below;
        }
    }
    // Without these counts the test would pass even if no point had been compared.
    EXPECT_GT(above, 10);
    EXPECT_GT(below, 10);
}

}  // namespace
