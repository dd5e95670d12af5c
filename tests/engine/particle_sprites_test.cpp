// The fast particle path against the general one: the same systems, stepped the same way from the
// same seed, drawn both ways over a grey frame, must look the same (colour, size, blend), for the
// game's own files and the editor-format fixtures, at one and two pixels a point; a big picture
// shrunk to a spark shows its mean colour; and a texture's cache of mipmaps stays within
// its budget however long a system runs.
#include "engine/detail/particle_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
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

// A picture of every colour and alpha: transparent corners, soft edges, a hole.
Ref<eng::Texture> speckledPicture(int side) {
    std::vector<std::uint32_t> pixels(std::size_t(side) * std::size_t(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / side;
            const auto a = std::uint32_t(d > 0.5f ? 0 : d < 0.08f ? 60 : 255 - 400 * d * d);
            const std::uint32_t r = (std::uint32_t(x) * 37 % 256) * a / 255;
            const std::uint32_t g = (std::uint32_t(y) * 23 % 256) * a / 255;
            const std::uint32_t b = (std::uint32_t(x * y) % 256) * a / 255;
            pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)] =
                a << 24 | r << 16 | g << 8 | b;
        }
    return eng::Texture::fromPremultiplied(side, side, std::move(pixels));
}

// Beneath the particles: every alpha (transparent at the top, opaque at the bottom) under colours
// that change across.
void fillBackdrop(eng::Surface& surface) {
    std::uint32_t* pixels = surface.data();
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const auto a = std::uint32_t(y * 255 / (surface.height() - 1));
            const std::uint32_t r = (std::uint32_t(x) * 3 % 256) * a / 255;
            const std::uint32_t g = (std::uint32_t(x + y) * 5 % 256) * a / 255;
            const std::uint32_t b = (200 - std::uint32_t(x) % 200) * a / 255;
            pixels[std::size_t(y) * std::size_t(surface.width()) + std::size_t(x)] =
                a << 24 | r << 16 | g << 8 | b;
        }
}

// Every factor pair a particle file can name, for rotated particles tinted and faded, two of them
// overlapping: the fast path gives exactly the general path's pixels. The normal and additive
// pairs are compared inside the pixels the general path touches (the fast path also draws the
// bilinear fringe around them); every other pair over the whole target.
TEST_F(EngineTest, EveryBlendPairDrawsTheGeneralPathsPixels) {
    using enum eng::BlendFactor;
    const eng::BlendFactor factors[] = {Zero,
                                        One,
                                        SourceColour,
                                        OneMinusSourceColour,
                                        SourceAlpha,
                                        OneMinusSourceAlpha,
                                        DestinationAlpha,
                                        OneMinusDestinationAlpha,
                                        DestinationColour,
                                        OneMinusDestinationColour};
    struct Quad {
        float x, y, side, degrees;
        eng::Color3B tint;
        std::uint8_t opacity;
    };
    const Quad quads[] = {{41.3f, 47.6f, 38, 23, {255, 255, 255}, 255},
                          {57.8f, 40.2f, 29.5f, -131, {250, 120, 40}, 170},
                          {30.1f, 25.7f, 44, 77, {30, 200, 255}, 90}};
    const Ref<eng::Texture> picture = speckledPicture(40);
    const eng::Affine pointsToPixels{1, 0, 0, -1, 0, 80};
    for (const eng::BlendFactor source : factors)
        for (const eng::BlendFactor destination : factors) {
            const eng::BlendFactors pair{source, destination};
            const std::optional<eng::Blend> plain = eng::plainBlend(pair);
            const bool fringed = plain == eng::Blend::Normal || plain == eng::Blend::Additive;
            eng::Surface general(96, 80), fast(96, 80);
            fillBackdrop(general);
            fillBackdrop(fast);
            eng::RenderContext generalCtx(general, pointsToPixels), fastCtx(fast, pointsToPixels);
            for (const Quad& q : quads) {
                const float radians = q.degrees * 3.14159265f / 180;
                const float cs = std::cos(radians), sn = std::sin(radians);
                const eng::Affine nodeToWorld{cs, -sn, sn, cs, q.x, q.y};
                const eng::Affine toPixels = pointsToPixels * nodeToWorld;
                if (fringed) {
                    const float w = float(picture->width()), h = float(picture->height());
                    const eng::PixelRect& o = picture->opaqueBounds();
                    const eng::Rect reach = (toPixels * eng::Affine{q.side / w, 0, 0, -q.side / h,
                                                                    -q.side / 2, q.side / 2})
                                                .applyRect({{float(o.x), float(o.y)},
                                                            {float(o.width), float(o.height)}});
                    const int x0 = int(std::floor(reach.minX())),
                              y0 = int(std::floor(reach.minY()));
                    const eng::PixelRect touched{x0, y0, int(std::ceil(reach.maxX())) - x0,
                                                 int(std::ceil(reach.maxY())) - y0};
                    generalCtx.setClip(touched);
                    fastCtx.setClip(touched);
                }
                const eng::Rect quad{{-q.side / 2, -q.side / 2}, {q.side, q.side}};
                generalCtx.drawTexture(*picture, {0, 0, picture->width(), picture->height()}, quad,
                                       nodeToWorld, q.opacity, pair, q.tint);
                ASSERT_TRUE(eng::particle_sprites::draw(fastCtx, *picture, q.side, toPixels, q.tint,
                                                        q.opacity, pair));
            }
            int differing = 0, changed = 0;
            eng::Surface backdrop(96, 80);
            fillBackdrop(backdrop);
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 96; ++x) {
                    differing += general.pixel(x, y) != fast.pixel(x, y);
                    changed += general.pixel(x, y) != backdrop.pixel(x, y);
                }
            EXPECT_EQ(differing, 0) << "factors " << int(source) << ", " << int(destination);
            // Pairs that drop the target show that the particles were drawn at all.
            if (destination == Zero && source != Zero) {
                EXPECT_GT(changed, 200) << "factors " << int(source) << ", " << int(destination);
            }
        }
}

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
                                                    255, eng::BlendFactors{}));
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
