// The engine's over loop for pictures drawn one pixel to one pixel against pixman compositing the
// same pixels: every pixel exactly alike, for translucent, transparent and opaque runs, any width
// (the loop's eight-pixel steps and the pixels after them) and any offset into either picture.
#include "engine/detail/over_copy.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Premultiplied pixels in stretches of transparent, opaque and translucent ones, as pictures
// have them.
std::vector<std::uint32_t> premultipliedPixels(std::size_t count, std::mt19937& random) {
    std::vector<std::uint32_t> pixels(count);
    std::uniform_int_distribution<int> kind(0, 3), byte(0, 255), stretch(1, 12);
    for (std::size_t i = 0; i < count;) {
        const int k = kind(random);
        for (int n = stretch(random); n > 0 && i < count; --n, ++i) {
            const std::uint32_t a = k == 0 ? 0 : k == 1 ? 255 : std::uint32_t(byte(random));
            const auto channel = [&] { return std::uint32_t(byte(random)) * a / 255; };
            pixels[i] = a << 24 | channel() << 16 | channel() << 8 | channel();
        }
    }
    return pixels;
}

TEST(OverCopy, GivesPixmansPixels) {
    if (!eng::over_copy::available()) GTEST_SKIP() << "the processor does not run the loop";
    std::mt19937 random(7);
    constexpr int kSourceSide = 48, kTargetWidth = 80, kTargetHeight = 80;
    const std::vector<std::uint32_t> source =
        premultipliedPixels(std::size_t(kSourceSide) * kSourceSide, random);
    pixman_image_t* sourceImage =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSourceSide, kSourceSide,
                                 const_cast<std::uint32_t*>(source.data()), kSourceSide * 4);
    std::uniform_int_distribution<int> place(0, 30), side(1, 17);
    for (int width = 1; width <= 40; ++width) {
        const int height = side(random), offsetX = place(random), offsetY = place(random);
        const int sourceX = std::uniform_int_distribution<int>(0, kSourceSide - width)(random);
        const int sourceY = std::uniform_int_distribution<int>(0, kSourceSide - height)(random);
        const eng::PixelRect box{offsetX + sourceX, offsetY + sourceY, width, height};
        std::vector<std::uint32_t> ours =
            premultipliedPixels(std::size_t(kTargetWidth) * kTargetHeight, random);
        std::vector<std::uint32_t> pixmans = ours;
        pixman_image_t* target = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, kTargetWidth, kTargetHeight, pixmans.data(), kTargetWidth * 4);
        pixman_image_composite32(PIXMAN_OP_OVER, sourceImage, nullptr, target, sourceX, sourceY, 0,
                                 0, box.x, box.y, box.width, box.height);
        pixman_image_unref(target);
        eng::over_copy::over(ours.data(), kTargetWidth, box, source.data(), kSourceSide, offsetX,
                             offsetY);
        for (std::size_t i = 0; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], pixmans[i])
                << "width " << width << ", pixel " << i % kTargetWidth << ", " << i / kTargetWidth;
    }
    pixman_image_unref(sourceImage);
}

}  // namespace
