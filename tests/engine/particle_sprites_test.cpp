// The fast particle path against the general one: the same systems, stepped the same way from the
// same seed, drawn both ways over a grey frame, must look the same (colour, size, blend), for the
// game's own files and the editor-format fixtures, at one and two pixels a point; a big picture
// shrunk to a spark shows its mean colour; and a texture's cache of halved pictures stays within
// its budget however long a system runs.
#include "engine/detail/particle_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/particles.h"
#include "engine/random.h"
#include "tests/support/engine_test.h"

namespace vn::test {
namespace {

using eng::ParticleSystem;
using eng::Ref;

struct Case {
    std::string file;
    float pixelsPerPoint;
    friend std::ostream& operator<<(std::ostream& out, const Case& c) {
        return out << c.file << " at " << c.pixelsPerPoint << " px/pt";
    }
};

// The system stepped for `seconds` from the seed, then drawn onto a grey surface.
eng::Surface drawnAfter(const std::string& file, float seconds, float pixelsPerPoint, bool fast) {
    eng::seedRandom(7);
    Ref<ParticleSystem> system = ParticleSystem::create(file);
    system->setPosition(384, 512);
    for (float t = 0; t < seconds; t += 1 / 60.0f) system->update(1 / 60.0f);
    const int width = int(768 * pixelsPerPoint), height = int(1024 * pixelsPerPoint);
    eng::Surface surface(width, height);
    surface.clear({90, 90, 90, 255});
    eng::RenderContext ctx(surface, {pixelsPerPoint, 0, 0, -pixelsPerPoint, 0, float(height)});
    eng::particle_sprites::setEnabled(fast);
    system->draw(ctx, system->nodeToParent());
    eng::particle_sprites::setEnabled(true);
    return surface;
}

class ParticleSpritesTest : public EngineTest, public testing::WithParamInterface<Case> {};

TEST_P(ParticleSpritesTest, LookTheSameAsTheGeneralPath) {
    const Case& c = GetParam();
    const eng::Surface general = drawnAfter(c.file, 0.6f, c.pixelsPerPoint, false);
    const eng::Surface fast = drawnAfter(c.file, 0.6f, c.pixelsPerPoint, true);
    // Over every pixel the sparks touch: the light they add is the same within 3 %, and pixels
    // differ by little on average (positions round to the pixel, sizes and turns to their steps).
    double generalLight = 0, fastLight = 0, difference = 0;
    long touched = 0;
    for (int y = 0; y < general.height(); ++y)
        for (int x = 0; x < general.width(); ++x) {
            const eng::Color4B g = general.colourAt(x, y), f = fast.colourAt(x, y);
            const int dg = std::abs(g.r - 90) + std::abs(g.g - 90) + std::abs(g.b - 90);
            const int df = std::abs(f.r - 90) + std::abs(f.g - 90) + std::abs(f.b - 90);
            if (dg == 0 && df == 0) continue;
            ++touched;
            generalLight += dg;
            fastLight += df;
            difference += std::abs(g.r - f.r) + std::abs(g.g - f.g) + std::abs(g.b - f.b);
        }
    ASSERT_GT(touched, 100) << "the system drew nothing";
    EXPECT_NEAR(fastLight / generalLight, 1.0, 0.03);
    EXPECT_LT(difference / generalLight, 0.25);
}

INSTANTIATE_TEST_SUITE_P(
    GameAndEditorFiles, ParticleSpritesTest,
    testing::Values(Case{"KneetingComplete.plist", 1}, Case{"beauty_bg.plist", 1},
                    Case{"Earrings.plist", 2}, Case{"touch_tool.plist", 1},
                    Case{"Carddecoration.plist", 1}, Case{"particles/fountain_tiff.plist", 1},
                    Case{"particles/ring_png.plist", 2}, Case{"particles/scatter.plist", 1}));

TEST_F(EngineTest, ATexturesCacheOfTransformedPicturesStaysWithinItsBudget) {
    eng::seedRandom(3);
    Ref<ParticleSystem> system = ParticleSystem::create("beauty_bg.plist");
    ASSERT_TRUE(system->texture());
    system->setPosition(384, 512);
    eng::Surface surface(768, 1024);
    eng::RenderContext ctx(surface, {1, 0, 0, -1, 0, 1024});
    std::size_t most = 0;
    for (int frame = 0; frame < 600; ++frame) {
        system->update(1 / 60.0f);
        system->setScale(0.5f + float(frame % 97) / 40);  // every size, again and again
        system->draw(ctx, system->nodeToParent());
        most = std::max(most, eng::particle_sprites::cachedBytes(*system->texture()));
    }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, eng::particle_sprites::kCacheBudgetBytes);
}

// Black and white stripes many times the particle's size: every pixel of the particle is the
// stripes' mean, grey, wherever its samples fall (a bilinear sample of the whole picture, or of a
// copy not halved enough the way the picture is squeezed most, lands on a black or a white
// stripe).
TEST_F(EngineTest, ABigPictureShrunkToASparkShowsItsMeanColour) {
    struct Case {
        const char* name;
        int width, height;
        bool (*white)(int x, int y);
        std::vector<float> sides;
    };
    const Case cases[] = {
        {"one-pixel stripes across a square picture",
         600,
         600,
         [](int x, int) { return x % 2 == 1; },
         {13.0f, 21.5f, 40.0f}},
        // Squeezed twice as much down as across into the square: halved only as often as the
        // width allows, the copy would still show its bands.
        {"four-row bands down a picture twice as tall as wide",
         300,
         600,
         [](int, int y) { return y / 4 % 2 == 1; },
         {40.0f, 60.0f}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> stripes(std::size_t(c.width) * std::size_t(c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                stripes[std::size_t(y) * std::size_t(c.width) + std::size_t(x)] =
                    c.white(x, y) ? 0xffffffffu : 0xff000000u;
        const Ref<eng::Texture> picture =
            eng::Texture::fromPremultiplied(c.width, c.height, stripes);
        for (const float side : c.sides) {
            eng::Surface surface(64, 64);
            surface.clear({0, 0, 0, 255});
            eng::RenderContext ctx(surface, {1, 0, 0, -1, 0, 64});
            const eng::Affine placement{1, 0, 0, -1, 32.3f, 31.7f};
            ASSERT_TRUE(eng::particle_sprites::draw(ctx, *picture, side, placement, {255, 255, 255},
                                                    255, eng::Blend::Normal));
            const int inner = int(side / 2) - 2;
            int worst = 0;
            for (int y = 32 - inner; y < 32 + inner; ++y)
                for (int x = 32 - inner; x < 32 + inner; ++x)
                    worst = std::max(worst, std::abs(surface.colourAt(x, y).g - 128));
            EXPECT_LE(worst, 12) << c.name << ", a particle " << side << " wide";
        }
    }
}

TEST_F(EngineTest, ParticlesStayInsideTheClipOfTheirContext) {
    eng::seedRandom(5);
    Ref<ParticleSystem> system = ParticleSystem::create("beauty_bg.plist");
    system->setPosition(384, 512);
    for (int frame = 0; frame < 40; ++frame) system->update(1 / 60.0f);
    eng::Surface surface(768, 1024);
    surface.clear({90, 90, 90, 255});
    eng::RenderContext ctx(surface, {1, 0, 0, -1, 0, 1024});
    const eng::PixelRect window{300, 400, 160, 120};
    ctx.setClip(window);
    system->draw(ctx, system->nodeToParent());
    int inside = 0, outside = 0;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) {
            if (surface.pixel(x, y) == 0xff5a5a5au) continue;
            const bool in = x >= window.x && x < window.x + window.width && y >= window.y &&
                            y < window.y + window.height;
            ++(in ? inside : outside);
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}

// A system far off the frame (a parent dragged billions of pixels away) draws nothing: its
// sprites' pixel offsets are not wrapped back into int's range onto the frame.
TEST_F(EngineTest, ParticlesFarOffTheFrameDrawNothing) {
    struct Case {
        const char* name;
        float offsetX;  // pixels the whole frame's transform moves the system by
    };
    const Case cases[] = {
        {"two to the 32 to the right", 4294967296.0f},
        {"two to the 32 to the left", -4294967296.0f},
        {"beyond the range of long", 1e20f},
        {"not a number", std::nanf("")},
    };
    for (const Case& c : cases) {
        eng::seedRandom(5);
        Ref<ParticleSystem> system = ParticleSystem::create("beauty_bg.plist");
        system->setPosition(384, 512);
        for (int frame = 0; frame < 40; ++frame) system->update(1 / 60.0f);
        eng::Surface surface(768, 1024);
        surface.clear({90, 90, 90, 255});
        eng::RenderContext ctx(surface, {1, 0, 0, -1, c.offsetX, 1024});
        system->draw(ctx, system->nodeToParent());
        int drawn = 0;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 768; ++x) drawn += surface.pixel(x, y) != 0xff5a5a5au;
        EXPECT_EQ(drawn, 0) << c.name;
    }
}

}  // namespace
}  // namespace vn::test
