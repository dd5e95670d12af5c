// Turned pictures drawn by the compositor against the same picture composited by pixman's own
// bilinear filter: the pixels must agree for any turn, scale, opacity and pixel density.
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render.h"
#include "engine/texture.h"

namespace {

// A picture with soft edges, transparent corners and colour that changes in both directions.
eng::Ref<eng::Texture> patterned(int width, int height) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Distance to the nearest border, 0 in the outermost ring of pixels.
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            // Alpha climbs 0, 40, 80 up to 200 over the six outer rings, then jumps to 255.
            const std::uint32_t a = edge < 6 ? std::uint32_t(edge) * 40 : 255;
            // Colours are multiplied by alpha, as the premultiplied format requires, so none
            // exceeds it: at x 3 with alpha 120, red is 21 * 120 / 255 = 9.
            const std::uint32_t r = (std::uint32_t(x) * 7) % 256 * a / 255;
            const std::uint32_t g = (std::uint32_t(y) * 5) % 256 * a / 255;
            const std::uint32_t b = (std::uint32_t(x + y) * 3) % 256 * a / 255;
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                a << 24 | r << 16 | g << 8 | b;
        }
    return eng::Texture::fromPremultiplied(width, height, std::move(pixels));
}

struct TurnCase {
    float degrees, scale;
    std::uint8_t opacity;
    float pixelsPerPoint;
};

// Covers small and large turns both ways, enlarging and shrinking, and opacities below 255, which
// take the path with a mask.
const TurnCase kTurns[] = {
    {10, 1, 255, 1},  {-7.3f, 1, 255, 2}, {3.1f, 1.4f, 255, 1}, {45, 0.6f, 200, 1},
    {-10, 1, 128, 2}, {170, 1, 255, 1},   {0.4f, 2, 255, 2},
};

TEST(TurnedDraw, GivesPixmansBilinearPixels) {
    const eng::Ref<eng::Texture> picture = patterned(90, 70);
    for (const TurnCase& c : kTurns) {
        const int width = int(300 * c.pixelsPerPoint), height = int(260 * c.pixelsPerPoint);
        // Points have y up and pixels y down, so y is negated and shifted: point y 0 lands on the
        // bottom edge, at height, and y 260 on 0.
        const eng::Affine pointsToPixels{c.pixelsPerPoint,  0, 0,
                                         -c.pixelsPerPoint, 0, float(height)};
        // Centred at an uneven point, turned about the picture's centre.
        const float radians = c.degrees * 3.14159265f / 180;
        // With y up, positive degrees turn clockwise: the point 1, 0 goes to cos, -sin.
        const eng::Affine turn{
            std::cos(radians), -std::sin(radians), std::sin(radians), std::cos(radians), 0, 0};
        // Applied from right to left: the picture's centre, 45, 35, moves to the origin, is scaled
        // and turned there, then goes to its place.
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
        // Pixman's transform leads from target pixels back to source pixels, hence the inverse.
        const eng::Affine inverse = toTarget.inverse();
        // Pixman takes the matrix row by row, while Affine lists its members column by column.
        const pixman_f_transform f{
            {{inverse.a, inverse.c, inverse.tx}, {inverse.b, inverse.d, inverse.ty}, {0, 0, 1}}};
        pixman_transform_t fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &f);
        // Pixman uses the texture's memory in place, so the picture must outlive this image. The
        // cast only satisfies the signature, as a source is just read. The last argument is the
        // row length in bytes.
        pixman_image_t* source = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, 90, 70, const_cast<std::uint32_t*>(picture->pixels()), 90 * 4);
        pixman_image_set_transform(source, &fixed);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Multiplying by 257 widens 8 bits to 16 exactly: 255 becomes 65535 and 128 becomes 32896.
        const pixman_color_t alpha{0, 0, 0, std::uint16_t(c.opacity * 257)};
        pixman_image_t* mask = c.opacity < 255 ? pixman_image_create_solid_fill(&alpha) : nullptr;
        // Over the pixels that the picture's opaque bounds touch, as the compositor draws it.
        const eng::PixelRect& o = picture->opaqueBounds();
        const eng::Rect box =
            toTarget.applyRect({{float(o.x), float(o.y)}, {float(o.width), float(o.height)}});
        // Rounds outwards so that partly covered pixels are included: a box from 10.4 to 20.2
        // starts at 10 and is 11 wide.
        const int x0 = int(std::floor(box.minX())), y0 = int(std::floor(box.minY()));
        // The source origin equals the target origin, because the transform expects absolute
        // target coordinates; passing 0, 0 would shift the picture by the box's corner.
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, expected.image(), x0, y0, 0, 0, x0,
                                 y0, int(std::ceil(box.maxX())) - x0,
                                 int(std::ceil(box.maxY())) - y0);
        pixman_image_unref(source);
        if (mask) pixman_image_unref(mask);

        int worst = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Compares alpha and the three colours one byte at a time, as signed numbers,
                // since an unsigned difference would wrap when b is larger.
                const std::uint32_t a = drawn.pixel(x, y), b = expected.pixel(x, y);
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst,
                                     std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
        // A difference of one step in 255 is allowed for rounding; the largest over all pixels and
        // channels counts, so a single stray pixel fails the case.
        EXPECT_LE(worst, 1) << c.degrees << " degrees at scale " << c.scale << ", opacity "
                            << int(c.opacity) << ", " << c.pixelsPerPoint << " pixels a point";
    }
}

}  // namespace
