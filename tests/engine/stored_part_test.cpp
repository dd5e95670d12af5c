// Decoded pictures keep only their visible part and a transparent pixel around it; everything else
// about them still measures the whole picture, and every way of drawing one gives the pixels the
// whole picture gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/detail/particle_sprites.h"
#include "engine/files.h"
#include "engine/render.h"
#include "engine/texture.h"
#include "tests/support/engine_test.h"

namespace {

using eng::PixelRect;
using eng::Ref;
using eng::Texture;

// The shapes in the cases below are placed against this size: one at x 40 and 20 wide ends exactly
// at 60, one at y 35 and 15 high exactly at 50.
constexpr int kWidth = 60, kHeight = 50;

// A 60 x 50 picture with a shape in `shape` (opaque in its middle, translucent and uneven towards
// its edges) and nothing elsewhere, written as a PNG and decoded again.
Ref<Texture> decodedPicture(const PixelRect& shape, const std::filesystem::path& folder) {
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight, 0);
    for (int y = shape.y; y < shape.y + shape.height; ++y)
        for (int x = shape.x; x < shape.x + shape.width; ++x) {
            // Distance to the nearest side of the shape: 0 on its outermost pixels, growing
            // inwards.
            const int edge = std::min({x - shape.x, y - shape.y, shape.x + shape.width - 1 - x,
                                       shape.y + shape.height - 1 - y});
            // The three outer rings get alphas of 70 to 92, 130 to 152 and 190 to 212, and
            // everything further in gets 255. Alpha is never 0 inside the shape, so its bounds are
            // exactly the pixels that differ from 0.
            const std::uint32_t a = edge >= 3 ? 255 : std::uint32_t(70 + 60 * edge + (x * y) % 23);
            // The pixels are premultiplied, so no channel may exceed alpha: the remainder by a + 1
            // lies in 0 to a, and a / 2 is below it.
            const std::uint32_t r = (x * 37u) % (a + 1), g = (y * 53u) % (a + 1), b = a / 2;
            pixels[std::size_t(y) * kWidth + std::size_t(x)] = a << 24 | r << 16 | g << 8 | b;
        }
    // Each call overwrites the same file, which is harmless because the texture is decoded before
    // the function returns.
    const std::filesystem::path file = folder / "shape.png";
    if (!eng::writePng(file, kWidth, kHeight, pixels.data())) return nullptr;
    return eng::decodePng(*eng::files::readFile(file), "shape.png");
}

class StoredPart : public vn::test::EngineTest {
  protected:
    std::filesystem::path folder() const { return eng::files::writableFolder(); }
};

TEST_F(StoredPart, ADecodedPictureKeepsItsVisiblePartAndMeasuresAsAWhole) {
    struct Case {
        const char* name;
        PixelRect shape;
        // The shape grown by one pixel on each side, then cut to the picture: {17, 11, 25, 26}
        // gives {16, 10, 27, 28}, but a shape at the top-left corner can grow only to the right
        // and down, from 20 x 15 to 21 x 16.
        PixelRect stored;
    };
    const Case cases[] = {
        {"inside", {17, 11, 25, 26}, {16, 10, 27, 28}},
        {"at the top-left corner", {0, 0, 20, 15}, {0, 0, 21, 16}},
        {"at the bottom-right corner", {40, 35, 20, 15}, {39, 34, 21, 16}},
        {"filling it", {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}},
    };
    for (const Case& c : cases) {
        const Ref<Texture> picture = decodedPicture(c.shape, folder());
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->stored(), c.stored) << c.name;
        // Four bytes a pixel: the first case takes 27 * 28 * 4 = 3024 bytes, where the whole
        // picture would take 12000.
        EXPECT_EQ(picture->storedBytes(), std::size_t(c.stored.width) * c.stored.height * 4)
            << c.name;
        EXPECT_EQ(picture->width(), kWidth) << c.name;
        EXPECT_EQ(picture->height(), kHeight) << c.name;
        EXPECT_EQ(picture->opaqueBounds(), c.shape) << c.name;
        const std::vector<std::uint32_t> whole = picture->wholePixels();
        ASSERT_EQ(whole.size(), std::size_t(kWidth) * kHeight) << c.name;
        // Mismatches are counted and checked once, so a failure gives one line a case instead of
        // up to 3000.
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t p = whole[std::size_t(y) * kWidth + std::size_t(x)];
                // A one-pixel rectangle survives the intersection unchanged only when it lies
                // inside the shape.
                const bool inShape = eng::intersect(c.shape, {x, y, 1, 1}) == PixelRect{x, y, 1, 1};
                // Checks two things: single reads agree with the whole copy, also outside the
                // stored part, and a pixel is non-zero exactly where the shape was painted.
                wrong += picture->pixel(x, y) != p || (p != 0) != inShape;
            }
        EXPECT_EQ(wrong, 0) << c.name;
        // An area of the opaque middle covers, one reaching past the shape does not.
        const PixelRect middle{c.shape.x + 4, c.shape.y + 4, c.shape.width - 8, c.shape.height - 8};
        EXPECT_TRUE(picture->opaqueOver(middle)) << c.name;
        // Adding 8 to the width carries the area across the translucent right edge and 4 columns
        // past the shape. Where the shape touches the picture's right side, that is past the
        // picture too.
        EXPECT_FALSE(picture->opaqueOver({middle.x, middle.y, middle.width + 8, middle.height}))
            << c.name;
    }
}

TEST_F(StoredPart, EveryDrawGivesThePixelsOfTheWholePicture) {
    const Ref<Texture> inside = decodedPicture({17, 11, 25, 26}, folder());
    const Ref<Texture> corner = decodedPicture({0, 0, 20, 15}, folder());
    ASSERT_TRUE(inside && corner);
    // If the whole picture were stored, the comparisons below would compare like with like and
    // prove nothing.
    ASSERT_NE(inside->stored(), (PixelRect{0, 0, kWidth, kHeight}));

    const auto turn = [](float degrees) {
        const float r = degrees * 3.14159265f / 180;
        return eng::Affine{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
    };
    const PixelRect all{0, 0, kWidth, kHeight};
    // As many points as the picture has pixels, so any scaling comes from the node's transform
    // alone.
    const eng::Rect dest{{0, 0}, {float(kWidth), float(kHeight)}};
    using F = eng::BlendFactor;
    struct Draw {
        const char* name;
        // Counted in pixels of the whole picture, not of the stored part. Some sources reach
        // beyond what is stored: {10, 8, 20, 12} starts left of and above the part kept from {16,
        // 10}.
        PixelRect source;
        eng::Rect dest;
        eng::Affine nodeToWorld;
        std::uint8_t opacity = 255;
        eng::Blend blend = eng::Blend::Normal;
        bool flipX = false;
        eng::Color3B tint = {};
        // Chooses the overload that takes explicit blend factors; `blend` and `flipX` are not used
        // then.
        bool factors = false;
    };
    const Draw draws[] = {
        {"moved by whole pixels", all, dest, eng::Affine::translation(31, 22)},
        {"partly off the frame", all, dest, eng::Affine::translation(-8, 100)},
        {"a part, moved", {10, 8, 20, 12}, {{0, 0}, {20, 12}}, eng::Affine::translation(7, 9)},
        {"enlarged", all, dest,
         eng::Affine::translation(3.5f, 4.25f) * eng::Affine::scaling(2.3f, 1.7f)},
        {"shrunk", all, dest, eng::Affine::translation(40, 30) * eng::Affine::scaling(0.45f, 0.6f)},
        {"mirrored", all, dest, eng::Affine::translation(50, 20), 255, eng::Blend::Normal, true},
        {"a part, enlarged",
         {18, 12, 20, 9},
         {{0, 0}, {20, 9}},
         eng::Affine::translation(12.5f, 30) * eng::Affine::scaling(3.1f, 2.2f)},
        {"rotated", all, dest,
         eng::Affine::translation(80, 60) * turn(33) * eng::Affine::translation(-30, -25)},
        {"rotated, faded", all, dest,
         eng::Affine::translation(70, 75) * turn(-61) * eng::Affine::scaling(1.4f, 1.4f) *
             eng::Affine::translation(-30, -25),
         140},
        {"a part, rotated",
         {19, 13, 16, 14},
         {{0, 0}, {16, 14}},
         eng::Affine::translation(60, 50) * turn(20) * eng::Affine::scaling(2, 2)},
        {"tinted",
         all,
         dest,
         eng::Affine::translation(10.5f, 12) * eng::Affine::scaling(1.5f, 1.5f),
         200,
         eng::Blend::Normal,
         false,
         {250, 120, 40}},
        {"added", all, dest, eng::Affine::translation(22, 18), 255, eng::Blend::Additive},
        {"erasing", all, dest, eng::Affine::translation(15.3f, 19.6f) * turn(12), 255,
         eng::Blend::Erase},
        {"other factors",
         all,
         dest,
         eng::Affine::translation(33, 41) * eng::Affine::scaling(1.2f, 0.8f),
         230,
         eng::Blend::Normal,
         false,
         {},
         true},
    };
    // Points count upwards and pixel rows downwards, so y is negated and shifted by the target's
    // height of 140.
    const eng::Affine pointsToPixels{1, 0, 0, -1, 0, 140};
    const auto drawn = [&](const Texture& picture, const Draw& d) {
        eng::Surface target(160, 140);
        // Each draw gets a fresh target with the same coloured, opaque background, so results
        // depend on nothing drawn before and blends that read the destination have something to
        // work on.
        target.clear({40, 90, 160, 255});
        eng::RenderContext ctx(target, pointsToPixels);
        if (d.factors)
            ctx.drawTexture(picture, d.source, d.dest, d.nodeToWorld, d.opacity,
                            eng::BlendFactors{F::DestinationColour, F::OneMinusSourceAlpha},
                            d.tint);
        else
            ctx.drawTexture(picture, d.source, d.dest, d.nodeToWorld, d.opacity, d.blend, d.flipX,
                            d.tint);
        return std::vector<std::uint32_t>(target.data(), target.data() + 160 * 140);
    };
    const auto particle = [&](const Texture& picture, float side, float degrees) {
        eng::Surface target(160, 140);
        target.clear({40, 90, 160, 255});
        eng::RenderContext ctx(target, pointsToPixels);
        // This call is given a transform that goes all the way to pixels, so `pointsToPixels` is
        // multiplied in here, while `drawTexture` above gets only the node's transform.
        EXPECT_TRUE(eng::particle_sprites::draw(
            ctx, picture, side,
            pointsToPixels * eng::Affine::translation(77.4f, 66.2f) * turn(degrees),
            {255, 200, 150}, 220, {F::One, F::OneMinusSourceAlpha}));
        return std::vector<std::uint32_t>(target.data(), target.data() + 160 * 140);
    };
    for (const Ref<Texture>& picture : {inside, corner}) {
        // The reference: the same pixels in a texture that stores all of them, as the check below
        // makes sure. Both textures then go through the same drawing calls.
        const Ref<Texture> whole =
            Texture::fromPremultiplied(kWidth, kHeight, picture->wholePixels());
        ASSERT_EQ(whole->stored(), all);
        for (const Draw& d : draws) {
            const std::vector<std::uint32_t> expected = drawn(*whole, d), got = drawn(*picture, d);
            // Guards against an empty comparison: a draw that left the background untouched would
            // give one flat colour and match trivially.
            EXPECT_NE(expected, std::vector<std::uint32_t>(expected.size(), expected[0])) << d.name;
            EXPECT_EQ(got, expected) << d.name << ", picture stored in " << picture->stored().x
                                     << "," << picture->stored().y;
        }
        // Wider than the 60-pixel picture, somewhat narrower and far narrower, so particles are
        // both enlarged and shrunk.
        for (const float side : {130.0f, 40.0f, 9.0f}) {
            EXPECT_EQ(particle(*picture, side, 27), particle(*whole, side, 27))
                << "particle " << side << " points wide";
        }
    }
}

TEST_F(StoredPart, ARefilledPictureKeepsItsWholeNewPixels) {
    const Ref<Texture> picture = decodedPicture({17, 11, 25, 26}, folder());
    ASSERT_TRUE(picture);
    std::vector<std::uint32_t> fresh(std::size_t(kWidth) * kHeight, 0xff204060u);
    // A separate copy, so that `fresh` stays as the reference for the checks below whatever the
    // exchange does to its argument.
    std::vector<std::uint32_t> exchanged = fresh;
    // The texture stores 27 * 28 = 756 pixels and the vector brings 3000, so the two cannot simply
    // change places.
    EXPECT_FALSE(picture->exchangePixels(exchanged)) << "it has fewer pixels than the picture";
    ASSERT_TRUE(picture->refill(kWidth, kHeight, fresh.data()));
    // Refilling ends the trimmed storage: the stored part is now the full picture, even though the
    // size has not changed.
    EXPECT_EQ(picture->stored(), (PixelRect{0, 0, kWidth, kHeight}));
    EXPECT_EQ(picture->wholePixels(), fresh);
    // Each new pixel has alpha 0xff, and no transparent surroundings remain from the old shape.
    EXPECT_TRUE(picture->isOpaque());
}

}  // namespace
