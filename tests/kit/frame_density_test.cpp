// The level map and the level scenes at two pixels a point, drawn from the 2x pack, show what they
// show at one: the 1536 x 2048 frame averaged down to 768 x 1024 is close to the 1x frame, and
// closer where it lies than one pixel to any side, so nothing moved with the pack. So do frames at
// the scales between and past the packs (a phone's 1.40625, a tablet's 2.667), whose pictures are
// resampled from the 2x pack: averaged down over each 1x pixel's area they match the 1x frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "tests/support/game_test.h"

namespace vn::test {
namespace {

// The red, green and blue of an opaque frame averaged over `factor` x `factor` pixels.
struct Shades {
    int width = 0, height = 0;
    std::vector<float> rgb;
    [[nodiscard]] const float* at(int x, int y) const {
        return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    }
};

Shades shadesDown(const eng::Surface& frame, int factor) {
    Shades out{frame.width() / factor, frame.height() / factor, {}};
    out.rgb.assign(std::size_t(out.width) * std::size_t(out.height) * 3, 0.0f);
    const float share = 1.0f / float(factor * factor);
    for (int y = 0; y < out.height * factor; ++y)
        for (int x = 0; x < out.width * factor; ++x) {
            const std::uint32_t p = frame.data()[std::size_t(y) * std::size_t(frame.width()) + x];
            float* o = &out.rgb[(std::size_t(y / factor) * std::size_t(out.width) +
                                 std::size_t(x / factor)) *
                                3];
            for (int c = 0; c < 3; ++c) o[c] += float((p >> (16 - 8 * c)) & 0xff) * share;
        }
    return out;
}

// Each pixel of a frame `factor` times as large (any factor above 1) spreads over the pixels of
// `size` its area overlaps: per side, the source pixels each output pixel covers, with the share
// of it that each covers.
struct Spans {
    std::vector<std::vector<std::pair<int, float>>> of;  // per output pixel: (source, share)
};

Spans areaSpans(int sourceSide, int outputSide) {
    Spans spans;
    spans.of.resize(std::size_t(outputSide));
    const double factor = double(sourceSide) / outputSide;
    for (int o = 0; o < outputSide; ++o) {
        const double from = o * factor, to = (o + 1) * factor;
        for (int s = int(from); s < sourceSide && s < to; ++s) {
            const double overlap = std::min<double>(to, s + 1) - std::max<double>(from, s);
            if (overlap > 0) spans.of[std::size_t(o)].emplace_back(s, float(overlap / factor));
        }
    }
    return spans;
}

Shades shadesOver(const eng::Surface& frame, int width, int height) {
    const Spans across = areaSpans(frame.width(), width), down = areaSpans(frame.height(), height);
    std::vector<float> rows(std::size_t(width) * std::size_t(frame.height()) * 3, 0.0f);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < width; ++x)
            for (const auto& [s, share] : across.of[std::size_t(x)]) {
                const std::uint32_t p =
                    frame.data()[std::size_t(y) * std::size_t(frame.width()) + std::size_t(s)];
                float* o = &rows[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
                for (int c = 0; c < 3; ++c) o[c] += float((p >> (16 - 8 * c)) & 0xff) * share;
            }
    Shades out{width, height, {}};
    out.rgb.assign(std::size_t(width) * std::size_t(height) * 3, 0.0f);
    for (int y = 0; y < height; ++y)
        for (const auto& [s, share] : down.of[std::size_t(y)])
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    out.rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 +
                            std::size_t(c)] +=
                        rows[(std::size_t(s) * std::size_t(width) + std::size_t(x)) * 3 +
                             std::size_t(c)] *
                        share;
    return out;
}

// The absolute difference (0-255) that 99 in 100 samples of one channel stay at or under, away
// from a one-pixel border.
float percentile99(const Shades& a, const Shades& b, int channel) {
    std::vector<float> differences;
    for (int y = 1; y + 1 < a.height; ++y)
        for (int x = 1; x + 1 < a.width; ++x)
            differences.push_back(std::abs(a.at(x, y)[channel] - b.at(x, y)[channel]));
    if (differences.empty()) return 0;
    const auto at = differences.begin() + std::ptrdiff_t(differences.size() * 99 / 100);
    std::nth_element(differences.begin(), at, differences.end());
    return *at;
}

// Mean absolute difference (0-255) of two frames of one size, the second read (dx, dy) pixels
// off, away from a one-pixel border.
double meanDifference(const Shades& a, const Shades& b, int dx, int dy) {
    double total = 0;
    std::size_t count = 0;
    for (int y = 1; y + 1 < a.height; ++y)
        for (int x = 1; x + 1 < a.width; ++x) {
            const float* p = a.at(x, y);
            const float* q = b.at(x + dx, y + dy);
            for (int c = 0; c < 3; ++c) total += std::abs(p[c] - q[c]);
            count += 3;
        }
    return count ? total / double(count) : 0;
}

struct SceneAtRest {
    const char* scene;
    float settle;  // seconds until the entrance is over
};

void PrintTo(const SceneAtRest& s, std::ostream* os) { *os << s.scene; }

class FrameDensity : public GameTest, public ::testing::WithParamInterface<SceneAtRest> {
  protected:
    // The scene's frame `settle` seconds after it starts, from the launch state and seed.
    eng::Surface frameAt(float pixelsPerPoint) {
        setVisibleSize({768, 1024}, pixelsPerPoint);
        vn::resetGameState();
        eng::seedRandom(seed);
        runNamed(GetParam().scene);
        advance(GetParam().settle);
        const eng::Surface& shown = eng::director().frame();
        eng::Surface copy(shown.width(), shown.height());
        std::copy(shown.data(), shown.data() + std::size_t(shown.width()) * shown.height(),
                  copy.data());
        return copy;
    }
};

TEST_P(FrameDensity, TheTwoXFrameShowsTheOneXFrameUnshifted) {
    const eng::Surface one = frameAt(1);
    EXPECT_EQ(eng::textures::pixelsPerPoint(), 1);
    const eng::Surface two = frameAt(2);
    EXPECT_EQ(eng::textures::pixelsPerPoint(), 2);
    ASSERT_EQ(two.width(), 1536);
    ASSERT_EQ(two.height(), 2048);
    const Shades original = shadesDown(one, 1);
    const Shades reduced = shadesDown(two, 2);
    const double aligned = meanDifference(original, reduced, 0, 0);
    EXPECT_LT(aligned, 1.0);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        EXPECT_LT(aligned, meanDifference(original, reduced, dx, dy))
            << "closer shifted by (" << dx << ", " << dy << ")";
}

// The frame at a scale between or past the packs' densities, averaged over each 1x pixel's area,
// against the 1x frame: the pictures were resampled once from the 2x pack, so the difference is
// that of the two packs' drawings (as at 2x) and of a picture's sides rounded to whole pixels.
TEST_P(FrameDensity, AFrameAtAScaleBetweenThePacksShowsTheOneXFrame) {
    const eng::Surface one = frameAt(1);
    const Shades original = shadesOver(one, 768, 1024);
    for (const float scale : {1.40625f, 2048.0f / 768.0f}) {
        SCOPED_TRACE(testing::Message() << scale << " pixels a point");
        const eng::Surface scaled = frameAt(scale);
        EXPECT_EQ(eng::textures::pixelsPerPoint(), 2);
        EXPECT_EQ(eng::textures::pictureScale(), scale);
        ASSERT_EQ(scaled.width(), int(std::lround(768 * scale)));
        ASSERT_EQ(scaled.height(), int(std::lround(1024 * scale)));
        const Shades reduced = shadesOver(scaled, 768, 1024);
        const double aligned = meanDifference(original, reduced, 0, 0);
        EXPECT_LT(aligned, 1.0);
        for (int c = 0; c < 3; ++c) EXPECT_LE(percentile99(original, reduced, c), 24.0f) << c;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            EXPECT_LT(aligned, meanDifference(original, reduced, dx, dy))
                << "closer shifted by (" << dx << ", " << dy << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrameDensity,
                         ::testing::Values(SceneAtRest{"LevelScreen", 1.0f},
                                           SceneAtRest{"MakeupView", 2.5f},
                                           SceneAtRest{"DressupView", 2.5f},
                                           SceneAtRest{"CardDecoration", 2.5f}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace vn::test
