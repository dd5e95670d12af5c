/*
 * Checks how a frame is fitted into a desktop window and how window positions map back to scene
 * points. Most cases build a Letterbox with fitFrame from a window size, a frame size in pixels
 * and the pixels per point, then query its picture rectangle or convert positions through it.
 * Window y runs down while scene y runs up, so the conversions flip it. The density cases call
 * densityForWindow on its own.
 */
#include "platform/common/letterbox.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vn::platform {
namespace {

struct Fit {
    eng::Size window;
    eng::Rect picture;
};

// Test names and failures show the window size.
void PrintTo(const Fit& fit, std::ostream* os) {
    *os << fit.window.width << " x " << fit.window.height;
}

class Fits : public ::testing::TestWithParam<Fit> {};

TEST_P(Fits, CentreTheWholeFrameWithBars) {
    const Letterbox box = fitFrame(GetParam().window, {768, 1024}, 1);
    EXPECT_EQ(box.picture, GetParam().picture);
}

// The bars split the spare length equally: 1000 - 768 leaves 232, so the picture starts at x 116.
INSTANTIATE_TEST_SUITE_P(
    Windows, Fits,
    ::testing::Values(Fit{{768, 1024}, {{0, 0}, {768, 1024}}},
                      Fit{{384, 512}, {{0, 0}, {384, 512}}},
                      Fit{{1000, 1024}, {{116, 0}, {768, 1024}}},  // wider: bars left and right
                      Fit{{768, 1224}, {{0, 100}, {768, 1024}}},   // taller: bars above and below
                      Fit{{1536, 1024}, {{384, 0}, {768, 1024}}}));

TEST(Letterbox, WindowPositionsBecomeScenePointsWithYUp) {
    const Letterbox box = fitFrame({1000, 512}, {768, 1024}, 1);  // picture 384 x 512 at x 308
    EXPECT_EQ(box.toPoints({308, 512}), (eng::Vec2{0, 0}));       // bottom-left corner
    EXPECT_EQ(box.toPoints({308 + 384, 0}), (eng::Vec2{768, 1024}));
    EXPECT_EQ(box.toPoints({308 + 192, 256}), (eng::Vec2{384, 512}));
}

TEST(Letterbox, BarsAreNotPartOfTheSceneButDragsThereStopAtItsEdge) {
    const Letterbox box = fitFrame({1000, 512}, {768, 1024}, 1);
    EXPECT_FALSE(box.toPoints({100, 256}));
    EXPECT_FALSE(box.toPoints({900, 256}));
    // At half scale the picture spans x 308 to 692; y 256 lies 256 above the bottom, which gives
    // 512 points.
    EXPECT_EQ(box.toPointsClamped({100, 256}), (eng::Vec2{0, 512}));
    EXPECT_EQ(box.toPointsClamped({900, -50}), (eng::Vec2{768, 1024}));
}

TEST(Letterbox, AFrameOfSeveralPixelsAPointMapsToPoints) {
    // A 1536 x 2048 pixel frame at 2 pixels a point shown in a 768 x 1024 window.
    const Letterbox box = fitFrame({768, 1024}, {1536, 2048}, 2);
    EXPECT_EQ(box.toPoints({384, 512}), (eng::Vec2{384, 512}));
    EXPECT_EQ(box.toPoints({0, 1024}), (eng::Vec2{0, 0}));
}

TEST(Letterbox, TheWindowsPixelsAPointChooseTheFramesDensity) {
    struct Case {
        eng::Size windowPixels, visible;
        int density;
    };
    // The smaller of the two ratios decides, and 1.5 is enough for 2: 1152 / 768 is 1.5, while
    // 1151 / 768 falls just short although the height alone would give 2.
    for (const Case& c : {Case{{768, 1024}, {768, 1024}, 1}, Case{{691, 922}, {768, 1024}, 1},
                          Case{{1536, 2048}, {768, 1024}, 2},  // a HiDPI window of 768 x 1024
                          Case{{1152, 1536}, {768, 1024}, 2}, Case{{1151, 2048}, {768, 1024}, 1},
                          Case{{2560, 1440}, {768, 1024}, 1},  // the height limits the picture
                          Case{{1536, 2048}, {1536, 2048}, 1}, Case{{800, 600}, {0, 0}, 1},
                          Case{{12000, 12000}, {6000, 6000}, 1}})  // no frame of 12000 pixels
        EXPECT_EQ(densityForWindow(c.windowPixels, c.visible), c.density)
            << c.windowPixels.width << " x " << c.windowPixels.height << " pixels showing "
            << c.visible.width << " x " << c.visible.height << " points";
}

TEST(Letterbox, AWindowWithNoAreaHoldsNoPoints) {
    const Letterbox box = fitFrame({0, 0}, {768, 1024}, 1);
    // Even the corner, which belongs to the picture in a full window, yields no point here.
    EXPECT_FALSE(box.toPoints({0, 0}));
}

}  // namespace
}  // namespace vn::platform
