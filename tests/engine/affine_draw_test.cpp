// Rotated pictures drawn by the compositor against the same picture composited by pixman's own
// bilinear filter: the pixels must agree for any turn, scale, opacity and pixel density. The
// affine loop itself, with tints, the additive blend and every factor pair, on each instruction set
// the machine runs, against the bilinear sum written out
// one channel at a time: every pixel exactly alike.
#include "engine/detail/affine_draw.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "engine/render.h"
#include "engine/texture.h"

namespace {

// A picture with soft edges, transparent corners and colour that changes in both directions.
eng::Ref<eng::Texture> patterned(int width, int height) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            const std::uint32_t a = edge < 6 ? std::uint32_t(edge) * 40 : 255;
            const std::uint32_t r = (std::uint32_t(x) * 7) % 256 * a / 255;
            const std::uint32_t g = (std::uint32_t(y) * 5) % 256 * a / 255;
            const std::uint32_t b = (std::uint32_t(x + y) * 3) % 256 * a / 255;
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                a << 24 | r << 16 | g << 8 | b;
        }
    return eng::Texture::fromPremultiplied(width, height, std::move(pixels));
}

// A soft round spot of changing colour: transparent past its rim, so that its visible part's
// bounds along the diagonals cut the corners of its box.
eng::Ref<eng::Texture> spot(int side) {
    std::vector<std::uint32_t> pixels(std::size_t(side) * std::size_t(side), 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d =
                std::hypot(float(x) + 0.5f - float(side) / 2, float(y) + 0.5f - float(side) / 2) /
                (float(side) / 2);
            const auto a = std::uint32_t(std::clamp(1 - d, 0.0f, 1.0f) * 255);
            pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)] =
                a << 24 | (a * std::uint32_t(x) / std::uint32_t(side)) << 16 |
                (a * std::uint32_t(y) / std::uint32_t(side)) << 8 | a / 2;
        }
    return eng::Texture::fromPremultiplied(side, side, std::move(pixels));
}

// The picture inside a transparent margin, with the bounds of its visible part along both
// diagonals: the loop then reads the edges as it reads the middle and skips what lies past the
// diagonal bounds.
struct Framed {
    std::vector<std::uint32_t> pixels;
    eng::affine::Source source;
};

Framed framed(const eng::Texture& picture, int margin) {
    const int w = picture.width(), h = picture.height(), stride = w + 2 * margin;
    Framed f{std::vector<std::uint32_t>(std::size_t(stride) * std::size_t(h + 2 * margin), 0),
             {nullptr, w, h, picture.opaqueBounds(), margin, {}}};
    eng::affine::Diagonals d{w + h, -1, w, -h};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = picture.pixel(x, y);
            f.pixels[std::size_t((y + margin) * stride + x + margin)] = p;
            if (!(p >> 24)) continue;
            d = {std::min(d.lowestSum, x + y), std::max(d.highestSum, x + y),
                 std::min(d.lowestDifference, x - y), std::max(d.highestDifference, x - y)};
        }
    f.source.pixels = f.pixels.data() + margin * stride + margin;
    f.source.diagonals = d;
    return f;
}

struct TurnCase {
    float degrees, scale;
    std::uint8_t opacity;
    float pixelsPerPoint;
};

const TurnCase kTurns[] = {
    {10, 1, 255, 1},  {-7.3f, 1, 255, 2}, {3.1f, 1.4f, 255, 1}, {45, 0.6f, 200, 1},
    {-10, 1, 128, 2}, {170, 1, 255, 1},   {0.4f, 2, 255, 2},
};

TEST(AffineDraw, GivesPixmansBilinearPixels) {
    const eng::Ref<eng::Texture> picture = patterned(90, 70);
    for (const TurnCase& c : kTurns) {
        const int width = int(300 * c.pixelsPerPoint), height = int(260 * c.pixelsPerPoint);
        const eng::Affine pointsToPixels{c.pixelsPerPoint,  0, 0,
                                         -c.pixelsPerPoint, 0, float(height)};
        // Centred at an uneven point, rotated about the picture's centre.
        const float radians = c.degrees * 3.14159265f / 180;
        const eng::Affine turn{
            std::cos(radians), -std::sin(radians), std::sin(radians), std::cos(radians), 0, 0};
        const eng::Affine nodeToWorld = eng::Affine::translation(151.3f, 127.6f) * turn *
                                        eng::Affine::scaling(c.scale, c.scale) *
                                        eng::Affine::translation(-45, -35);
        const eng::Rect dest{{0, 0}, {90, 70}};

        eng::Surface drawn(width, height);
        drawn.clear({40, 90, 160, 255});
        eng::RenderContext ctx(drawn, pointsToPixels);
        ctx.drawTexture(*picture, {0, 0, 90, 70}, dest, nodeToWorld, c.opacity, eng::Blend::Normal,
                        false);

        // The same through pixman: picture pixels (y down) to node points, points to pixels.
        eng::Surface expected(width, height);
        expected.clear({40, 90, 160, 255});
        const eng::Affine toTarget =
            pointsToPixels * nodeToWorld * eng::Affine{1, 0, 0, -1, 0, dest.size.height};
        const eng::Affine inverse = toTarget.inverse();
        const pixman_f_transform f{
            {{inverse.a, inverse.c, inverse.tx}, {inverse.b, inverse.d, inverse.ty}, {0, 0, 1}}};
        pixman_transform_t fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &f);
        pixman_image_t* source = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, 90, 70, const_cast<std::uint32_t*>(picture->storedPixels()), 90 * 4);
        pixman_image_set_transform(source, &fixed);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const pixman_color_t alpha{0, 0, 0, std::uint16_t(c.opacity * 257)};
        pixman_image_t* mask = c.opacity < 255 ? pixman_image_create_solid_fill(&alpha) : nullptr;
        // Over the pixels that the picture's opaque bounds touch, as the compositor draws it.
        const eng::PixelRect& o = picture->opaqueBounds();
        const eng::Rect box =
            toTarget.applyRect({{float(o.x), float(o.y)}, {float(o.width), float(o.height)}});
        const int x0 = int(std::floor(box.minX())), y0 = int(std::floor(box.minY()));
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, expected.image(), x0, y0, 0, 0, x0,
                                 y0, int(std::ceil(box.maxX())) - x0,
                                 int(std::ceil(box.maxY())) - y0);
        pixman_image_unref(source);
        if (mask) pixman_image_unref(mask);

        int worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t a = drawn.pixel(x, y), b = expected.pixel(x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst,
                                     std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
        EXPECT_LE(worst, 1) << c.degrees << " degrees at scale " << c.scale << ", opacity "
                            << int(c.opacity) << ", " << c.pixelsPerPoint << " pixels a point";
    }
}

// a * b / 255 rounded as pixman rounds.
int timesOver255(int a, int b) {
    const int t = a * b + 128;
    return (t * 257) >> 16;
}

// A factor pair's blend of a sample's channels (blue, green, red, alpha) onto a target pixel:
// source x its factor + target x its factor, rounded, at most full, the colours at most the alpha;
// a fully transparent sample leaves the target as it was.
std::uint32_t pairBlended(eng::BlendFactors pair, const int colour[4], std::uint32_t under) {
    if (colour[0] == 0 && colour[1] == 0 && colour[2] == 0 && colour[3] == 0) return under;
    const int sa = colour[3], da = int(under >> 24);
    const auto value = [&](eng::BlendFactor f, bool isSource, int s, int d) {
        using enum eng::BlendFactor;
        switch (f) {
            case Zero:
                return 0;
            case One:
                return 255;
            case SourceColour:
                return s;
            case OneMinusSourceColour:
                return 255 - s;
            case SourceAlpha:
                return isSource ? 255 : sa;  // the colour carries its alpha
            case OneMinusSourceAlpha:
                return 255 - sa;
            case DestinationAlpha:
                return da;
            case OneMinusDestinationAlpha:
                return 255 - da;
            case DestinationColour:
                return d;
            case OneMinusDestinationColour:
                return 255 - d;
        }
        return 0;
    };
    int out[4];
    for (int c = 3; c >= 0; --c) {
        const int s = colour[c], d = int((under >> (8 * c)) & 0xff);
        const int sum =
            s * value(pair.source, true, s, d) + d * value(pair.destination, false, s, d);
        out[c] = std::min(255, (sum + 127) / 255);
        if (c < 3) out[c] = std::min(out[c], out[3]);
    }
    return std::uint32_t(out[3]) << 24 | std::uint32_t(out[2]) << 16 | std::uint32_t(out[1]) << 8 |
           std::uint32_t(out[0]);
}

// What the affine loop must give at one target pixel: the centre mapped by pixman, the four
// pixels around it (transparent outside the picture) weighted with 7-bit fractions, each channel
// scaled by its factor, then laid over or added to the target.
std::uint32_t expectedPixel(std::uint32_t under, int x, int y, const eng::affine::Source& source,
                            const pixman_transform_t& toSource, const eng::affine::Paint& paint) {
    pixman_vector_t centre{{pixman_int_to_fixed(x) + pixman_fixed_1 / 2,
                            pixman_int_to_fixed(y) + pixman_fixed_1 / 2, pixman_fixed_1}};
    if (!pixman_transform_point_3d(&toSource, &centre)) return under;
    const std::int64_t fx = std::int64_t(centre.vector[0]) - pixman_fixed_1 / 2;
    const std::int64_t fy = std::int64_t(centre.vector[1]) - pixman_fixed_1 / 2;
    const std::int64_t x1 = fx >> 16, y1 = fy >> 16;
    const int dx = int((fx >> 9) & 0x7f), dy = int((fy >> 9) & 0x7f);
    const auto at = [&](std::int64_t px, std::int64_t py) -> std::uint32_t {
        return px >= 0 && py >= 0 && px < source.width && py < source.height
                   ? source.pixels[std::size_t(py) * std::size_t(source.width) + std::size_t(px)]
                   : 0;
    };
    const std::uint32_t tl = at(x1, y1), tr = at(x1 + 1, y1), bl = at(x1, y1 + 1),
                        br = at(x1 + 1, y1 + 1);
    const int factors[4] = {paint.blue, paint.green, paint.red, paint.alpha};
    int colour[4];
    for (int c = 0; c < 4; ++c) {
        const auto channel = [c](std::uint32_t p) { return int((p >> (8 * c)) & 0xff); };
        const int left = channel(tl) * (128 - dy) + channel(bl) * dy;
        const int right = channel(tr) * (128 - dy) + channel(br) * dy;
        colour[c] = timesOver255((left * (128 - dx) + right * dx) >> 14, factors[c]);
    }
    const std::optional<eng::Blend> plain = eng::plainBlend(paint.factors);
    if (plain != eng::Blend::Normal && plain != eng::Blend::Additive)
        return pairBlended(paint.factors, colour, under);
    std::uint32_t result = 0;
    for (int c = 0; c < 4; ++c) {
        const int beneath = int((under >> (8 * c)) & 0xff);
        const int kept =
            plain == eng::Blend::Additive ? beneath : timesOver255(beneath, 255 - colour[3]);
        result |= std::uint32_t(std::min(colour[c] + kept, 255)) << (8 * c);
    }
    return result;
}

TEST(AffineDraw, GivesTheBilinearSumExactlyForAnyPaint) {
    std::mt19937 random(11);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto byte = [&] { return std::uint8_t(random() % 256); };
    // Pictures with transparent borders and holes, an odd width and an even one, round ones,
    // and one whose rows lie so far apart that a quarter turn of it is walked down the columns.
    std::vector<eng::Ref<eng::Texture>> pictures = {patterned(37, 52), patterned(64, 41), spot(32),
                                                    spot(19), patterned(400, 21)};
    {
        std::vector<std::uint32_t> speckled(std::size_t(29) * 31);
        for (std::uint32_t& p : speckled) {
            const std::uint32_t a = random() % 3 == 0 ? 0 : random() % 256;
            p = a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 |
                (random() % (a + 1));
        }
        pictures.push_back(eng::Texture::fromPremultiplied(29, 31, std::move(speckled)));
    }
    constexpr int kWidth = 160, kHeight = 120;
    for (int round = 0; round < 400; ++round) {
        const eng::Texture& picture = *pictures[std::size_t(round) % pictures.size()];
        const eng::affine::Source source{picture.storedPixels(),
                                         picture.width(),
                                         picture.height(),
                                         picture.opaqueBounds(),
                                         0,
                                         {}};
        const Framed inMargin = framed(picture, 1 + round % 2);
        // Any turn (quarter turns among them), a scale from a strong shrink to an enlargement,
        // a centre anywhere on the target or off its edges.
        const float degrees = round % 8 == 0 ? float(90 * (round / 8 % 4)) : uniform(-180, 180);
        const float scale = uniform(0.3f, 3.0f), stretch = uniform(0.7f, 1.4f);
        const float radians = degrees * 3.14159265f / 180;
        const eng::Affine toTarget =
            eng::Affine::translation(uniform(-20, kWidth + 20), uniform(-20, kHeight + 20)) *
            eng::Affine{
                std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0} *
            eng::Affine::scaling(scale, scale * stretch) *
            eng::Affine::translation(-picture.width() / 2.0f, -picture.height() / 2.0f);
        const eng::Affine inverse = toTarget.inverse();
        const pixman_f_transform f{
            {{inverse.a, inverse.c, inverse.tx}, {inverse.b, inverse.d, inverse.ty}, {0, 0, 1}}};
        pixman_transform_t toSource;
        ASSERT_TRUE(pixman_transform_from_pixman_f_transform(&toSource, &f));
        eng::affine::Paint paint;
        if (round % 3 != 0) paint = {byte(), byte(), byte(), byte(), {}};
        // Over, added, or by a pair of neither plain blend (each factor in turn on each side).
        if (round % 4 == 1) paint.factors = {eng::BlendFactor::One, eng::BlendFactor::One};
        if (round % 4 == 3)
            paint.factors = {eng::BlendFactor(round / 4 % 10), eng::BlendFactor(round / 40 % 10)};

        std::vector<std::uint32_t> target(std::size_t(kWidth) * kHeight);
        for (std::uint32_t& p : target) {
            const std::uint32_t a = random() % 256;
            p = a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 |
                (random() % (a + 1));
        }
        std::vector<std::uint32_t> expected = target;
        const int bx = int(random() % 40), by = int(random() % 40);
        const eng::PixelRect box{bx, by, int(random() % std::uint32_t(kWidth - bx)) + 1,
                                 int(random() % std::uint32_t(kHeight - by)) + 1};
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x) {
                std::uint32_t& p = expected[std::size_t(y) * kWidth + std::size_t(x)];
                p = expectedPixel(p, x, y, source, toSource, paint);
            }
        // Every build of the loop this machine runs gives these pixels, so that captures are
        // the same wherever they are made, from the picture as it is or inside a margin.
        for (const eng::affine::Path path : {eng::affine::Path::Sse2, eng::affine::Path::Avx2})
            for (const eng::affine::Source* from : {&source, &inMargin.source}) {
                if (!eng::affine::runs(path)) continue;
                std::vector<std::uint32_t> drawn = target;
                eng::affine::drawOn(path, drawn.data(), kWidth, box, *from, toSource, paint);
                int differing = 0;
                for (std::size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected[i];
                ASSERT_EQ(differing, 0)
                    << (path == eng::affine::Path::Avx2 ? "AVX2" : "SSE2")
                    << (from == &source ? "" : ", in a margin") << ", round " << round << ": "
                    << degrees << " degrees, scale " << scale << ", paint " << int(paint.blue)
                    << " " << int(paint.green) << " " << int(paint.red) << " " << int(paint.alpha)
                    << ", factors " << int(paint.factors.source) << " "
                    << int(paint.factors.destination);
            }
    }
}

}  // namespace
