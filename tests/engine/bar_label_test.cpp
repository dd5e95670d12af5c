// Progress bars draw the shown part of their picture in either direction; labels draw their text.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/canvas.h"
#include "engine/dump.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/progress_bar.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using eng::Ref;

// Solid white lets the tests judge drawing by alpha alone: a pixel the picture covers reads 255,
// and one nothing was painted on reads 0.
Ref<eng::Texture> opaqueWhite(int width, int height) {
    return vn::test::solidTexture(width, height, 0xffffffff);
}

// Takes y counted upwards from the canvas's lower edge, the way node positions are given, so a
// test can pass a node's position plus an offset without flipping it.
std::uint8_t alphaAt(const eng::Canvas& canvas, int x, int yFromBottom) {
    return vn::test::canvasPixel(canvas, x, yFromBottom).a;
}

class BarsAndLabels : public vn::test::EngineTest {};

TEST_F(BarsAndLabels, ProgressBarAtThirtyPercentDrawsThatPartOfItsPicture) {
    struct Case {
        const char* name;
        // How far the percentage acts on each axis: at 1 the shown length follows it, at 0 the bar
        // keeps its full length there. At 30 percent, {1, 0} cuts 100 x 40 to 30 x 40, and {0, 1}
        // cuts it to 100 x 12.
        eng::Vec2 rate;
        eng::Rect shown;  // in the bar's space, for a 100 x 40 picture
    };
    const Case cases[] = {
        {"from the left", {1, 0}, {{0, 0}, {30, 40}}},
        {"from the bottom", {0, 1}, {{0, 0}, {100, 12}}},
    };
    for (const Case& c : cases) {
        Ref<eng::ProgressBar> bar =
            eng::ProgressBar::create(eng::Sprite::create(opaqueWhite(100, 40)));
        // The corner the bar fills from. With the midpoint at the lower left, the shown part
        // starts at 0 on both axes and grows right or up, as the expected rectangles assume.
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(30);
        // With the lower left corner as anchor and the bar at (10, 10), a point of the bar's space
        // lands on the canvas 10 further along each axis. The pixel checks below depend on this
        // offset.
        bar->setAnchorPoint({0, 0});
        bar->setPosition(10, 10);
        const eng::Rect shown = bar->shownRect();
        EXPECT_NEAR(shown.minX(), c.shown.minX(), 1e-3) << c.name;
        EXPECT_NEAR(shown.minY(), c.shown.minY(), 1e-3) << c.name;
        EXPECT_NEAR(shown.maxX(), c.shown.maxX(), 1e-3) << c.name;
        EXPECT_NEAR(shown.maxY(), c.shown.maxY(), 1e-3) << c.name;

        Ref<eng::Canvas> canvas = eng::Canvas::create(128, 64);
        vn::test::paint(*canvas, *bar);
        // The shown part is drawn to its edge; the picture beyond it along the filling axis is not.
        const int right = 10 + int(c.shown.maxX()), top = 10 + int(c.shown.maxY());
        // From the left, the shown part ends at x = 40 and y = 50, so (39, 49) is its last covered
        // pixel and column 40 is the first empty one. From the bottom, the ends are 110 and 22.
        EXPECT_EQ(alphaAt(*canvas, 10, 10), 255) << c.name;
        EXPECT_EQ(alphaAt(*canvas, right - 1, top - 1), 255) << c.name;
        // Row 20 crosses the shown part (rows 10 to 49), so an empty pixel there comes from the
        // horizontal cut and not from missing the bar's height. Column 20 serves the vertical case
        // in the same way.
        if (c.rate.x > 0) {
            EXPECT_EQ(alphaAt(*canvas, right, 20), 0) << c.name;
        }
        if (c.rate.y > 0) {
            EXPECT_EQ(alphaAt(*canvas, 20, top), 0) << c.name;
        }
        // The whole picture would end at (110, 50), so this pixel is outside it however much of
        // the bar is shown.
        EXPECT_EQ(alphaAt(*canvas, 111, 51), 0) << c.name;
    }
}

// Scaled, the bar's part still reaches its edge and nothing of the picture past it shows, at each
// step of its growth.
TEST_F(BarsAndLabels, AScaledBarDrawsItsPartToItsEdgeAndNoFurther) {
    Ref<eng::ProgressBar> bar = eng::ProgressBar::create(eng::Sprite::create(opaqueWhite(40, 10)));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    bar->setScale(2.5f);
    // At scale 2.5 the bar is 100 x 25 canvas pixels, so the percentage is also the shown width in
    // pixels. A step of 5 percent adds 2 picture pixels, or 5 canvas pixels, and each cut falls on
    // a pixel boundary. Row 12 runs through the middle.
    for (int percent = 5; percent <= 100; percent += 5) {
        bar->setPercentage(float(percent));
        // A fresh canvas for each step, so that the ink found belongs to this percentage alone.
        Ref<eng::Canvas> canvas = eng::Canvas::create(128, 32);
        vn::test::paint(*canvas, *bar);
        // Rounded, since a float product just under a whole number would otherwise be truncated to
        // one pixel too few.
        const int right = int(std::lround(40 * 2.5f * float(percent) / 100));
        EXPECT_EQ(alphaAt(*canvas, 0, 12), 255) << percent << " %";
        EXPECT_EQ(alphaAt(*canvas, right - 1, 12), 255) << percent << " %";
        if (right < 128) {
            EXPECT_EQ(alphaAt(*canvas, right, 12), 0) << percent << " %";
        }
    }
}

TEST_F(BarsAndLabels, PercentageIsClampedAndDumped) {
    Ref<eng::ProgressBar> bar = eng::ProgressBar::create(eng::Sprite::create(opaqueWhite(10, 10)));
    // Values out of range are stored as the nearest bound, and those within it are kept unchanged,
    // which is why the comparison can be exact.
    for (auto [given, kept] : {std::pair{-5.0f, 0.0f}, {42.5f, 42.5f}, {250.0f, 100.0f}}) {
        bar->setPercentage(given);
        EXPECT_EQ(bar->percentage(), kept);
    }
    bar->setPercentage(30);
    std::string json;
    bar->appendDumpFields(json);
    // The field brings its own leading comma, because it is appended after fields already written.
    // A whole percentage is written without a decimal point.
    EXPECT_EQ(json, ",\"percent\":30");
    bar->setPercentage(0);
    // Midpoint and rate are left at their defaults here, and an empty bar still has no width.
    EXPECT_EQ(bar->shownRect().size.width, 0);
}

// Prefers the font in the asset folder and falls back to one installed on the system. The fallback
// is returned without a check that it exists.
fs::path labelFont() {
    const fs::path pack = vn::test::assetFolder() / "fonts" / "arial.ttf";
    if (fs::exists(pack)) return pack;
    return "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
}

TEST_F(BarsAndLabels, LabelDrawsItsTextInItsColour) {
    const fs::path font = labelFont();
    ASSERT_TRUE(fs::exists(font)) << font;
    // The label is given a bare file name, so the font's folder has to be searchable before the
    // label is created.
    eng::files::addSearchPath(font.parent_path());
    const std::string fontName = font.filename().string();

    Ref<eng::Label> label = eng::Label::create("Hello", fontName, 32);
    const eng::Size size = label->contentSize();
    // Ranges instead of exact sizes, since labelFont() may return either of two fonts.
    EXPECT_GT(size.width, 50);
    EXPECT_LT(size.width, 120);
    EXPECT_GT(size.height, 30);
    EXPECT_LT(size.height, 45);
    label->setColor({255, 0, 0});
    label->setAnchorPoint({0, 0});
    label->setPosition(4, 4);

    Ref<eng::Canvas> canvas = eng::Canvas::create(160, 64);
    vn::test::paint(*canvas, *label);
    int inked = 0, reddish = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 160; ++x) {
            const eng::Color4B c = canvas->surface().colourAt(x, y);
            // Faint pixels at the letters' edges are left out; the colour is judged where the ink
            // is more than half opaque.
            if (c.a > 128) {
                ++inked;
                if (c.r > 200 && c.g < 40 && c.b < 40) ++reddish;
            }
        }
    // Without this floor, a blank canvas would pass the next check with 0 equal to 0.
    EXPECT_GT(inked, 150);
    EXPECT_EQ(reddish, inked);
    // Ink stays inside the label's rectangle.
    for (int y = 0; y < 64; ++y) EXPECT_EQ(alphaAt(*canvas, int(4 + size.width) + 2, y), 0);

    // A longer text is wider; an empty one has no size.
    label->setString("Hello, world");
    EXPECT_GT(label->contentSize().width, size.width);
    label->setString("");
    EXPECT_EQ(label->contentSize().width, 0);
    std::string json;
    label->setString("say \"hi\"");
    label->appendDumpFields(json);
    // Quotes in the text are escaped with a backslash, so they do not end the JSON string early.
    EXPECT_EQ(json, ",\"text\":\"say \\\"hi\\\"\"");
}

TEST_F(BarsAndLabels, LabelKeepsItsSizeInPointsOnADenseScreen) {
    const fs::path font = labelFont();
    eng::files::addSearchPath(font.parent_path());
    const eng::Size normal =
        eng::Label::create("Snapshot", font.filename().string(), 30)->contentSize();
    // Two pixels to a point from here on. The normal size has to be measured before this call and
    // the dense label created after it.
    setVisibleSize({768, 1024}, 2);
    eng::files::addSearchPath(font.parent_path());
    Ref<eng::Label> dense = eng::Label::create("Snapshot", font.filename().string(), 30);
    EXPECT_NEAR(dense->contentSize().width, normal.width,
                0.03 * normal.width);  // hinting differs by size
    // A size given in pixels instead of points would come out about twice as large, far beyond
    // both tolerances.
    EXPECT_NEAR(dense->contentSize().height, normal.height, 1.5);
    // Drawn one texture pixel per frame pixel: the stems of the letters are fully inked.
    dense->setAnchorPoint({0, 0});
    Ref<eng::Canvas> canvas = eng::Canvas::create(256, 128);
    vn::test::paint(*canvas, *dense);
    int solid = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) solid += canvas->surface().colourAt(x, y).a == 255;
    // Counts alpha of exactly 255, so half-covered edge pixels do not help to reach the limit.
    EXPECT_GT(solid, 400);
}

TEST_F(BarsAndLabels, TextTooWideForOnePictureLeavesAnEmptyLabelAndOneLogLine) {
    const fs::path font = labelFont();
    eng::files::addSearchPath(font.parent_path());
    const std::string tooLong(800, 'W');  // some 30 000 pixels at 48 points
    Ref<eng::Label> label = eng::Label::create(tooLong, font.filename().string(), 48);
    EXPECT_EQ(label->contentSize(), (eng::Size{0, 0}));
    EXPECT_EQ(label->string(), tooLong);
    // The message checks for an empty log first, because back() on an empty container is
    // undefined.
    EXPECT_TRUE(logged("larger than 8192 a side")) << (logs().empty() ? "no log" : logs().back());
    // The failure does not stick: the same label gets a size again once its text fits.
    label->setString("Fits");
    EXPECT_GT(label->contentSize().width, 0);
}

TEST_F(BarsAndLabels, MissingFontLeavesAnEmptyLabelAndOneLogLine) {
    Ref<eng::Label> first = eng::Label::create("Hi", "fonts/missing.ttf", 24);
    Ref<eng::Label> second = eng::Label::create("Ho", "fonts/missing.ttf", 24);
    EXPECT_EQ(first->contentSize(), (eng::Size{0, 0}));
    EXPECT_EQ(first->string(), "Hi");
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts the lines that name the font and ignores other
    // logging. Two labels fail, yet one line is expected.
    for (const std::string& l : logs()) lines += l.find("fonts/missing.ttf") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
