// The benchmark scene: 40 sprites, ten of them full-screen translucent layers, the rest props of a
// few sizes with transparent borders (some rotated, scaled, mirrored, faded, two of them moving).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace vn::bench {

// A full-screen layer: one colour whose alpha runs from a quarter to two thirds down the screen.
inline eng::Ref<eng::Texture> translucentLayer(int index, int width, int height) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    // These stay within a byte for index 0 to 9, the range buildScene uses: red reaches 220, green
    // falls to 65 and blue reaches 180.
    const std::uint32_t r = 40 + index * 20, g = 200 - index * 15, b = 90 + index * 10;
    for (int y = 0; y < height; ++y) {
        // Integer steps from 64 in the top row to 173 in the last of 1024 rows (1023 * 110 / 1024
        // is 109).
        const std::uint32_t a = 64 + std::uint32_t(y) * 110 / std::uint32_t(height);
        // The colour is multiplied by alpha here because the texture is built from premultiplied
        // pixels, where no channel may exceed alpha.
        const std::uint32_t word =
            a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
        std::fill_n(pixels.begin() + std::ptrdiff_t(y) * width, width, word);
    }
    return eng::Texture::fromPremultiplied(width, height, std::move(pixels));
}

// A prop: an opaque disc with a soft rim inside a transparent square.
inline eng::Ref<eng::Texture> disc(int side, std::uint32_t rgb) {
    std::vector<std::uint32_t> pixels(std::size_t(side) * side, 0);
    // A radius of 0.4 of the side leaves a clear border: a 96 pixel prop has a radius of 38.4 and
    // about 9.6 empty pixels on each side.
    const float c = side / 2.0f, radius = side * 0.4f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // Distance is taken from the pixel's centre, and cover drops from 1 to 0 over the last
            // pixel inside the radius: at 38.0 of 38.4 it is about 0.4.
            const float cover = std::clamp(radius - d, 0.0f, 1.0f);
            const auto a = std::uint32_t(cover * 255);
            if (a == 0) continue;
            pixels[std::size_t(y) * side + x] = a << 24 | (((rgb >> 16) & 0xff) * a / 255) << 16 |
                                                (((rgb >> 8) & 0xff) * a / 255) << 8 |
                                                ((rgb & 0xff) * a / 255);
        }
    return eng::Texture::fromPremultiplied(side, side, std::move(pixels));
}

inline eng::Ref<eng::Scene> buildScene() {
    const eng::Size design = eng::Director::designSize();
    eng::Ref<eng::Layer> layer = eng::Layer::create();
    std::vector<eng::Ref<eng::Texture>> props = {disc(96, 0xe04060), disc(128, 0x40a0e0),
                                                 disc(160, 0xf0c030), disc(200, 0x60d080),
                                                 disc(64, 0xffffff)};
    // A fixed seed gives the same layout in every run, so timings can be compared.
    std::uint32_t seed = 7;
    auto next = [&seed](int range) {
        // The product wraps at 32 bits by design. The low eight bits are dropped below because
        // they repeat with short periods in such a generator.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    int z = 0;
    for (int i = 0; i < 40; ++i) {
        eng::Ref<eng::Sprite> sprite;
        // Indices 0, 4, up to 36 become the ten layers, and the other thirty are props sharing
        // five textures.
        if (i % 4 == 0) {
            sprite =
                eng::Sprite::create(translucentLayer(i / 4, int(design.width), int(design.height)));
            sprite->setPosition(design.width / 2, design.height / 2);
        } else {
            sprite = eng::Sprite::create(props[std::size_t(i) % props.size()]);
            sprite->setPosition(float(60 + next(640)), float(60 + next(900)));
            // The angle runs from 15 to 75 degrees; sprite 1, for example, gets 15 * (1 + 1) = 30.
            if (i % 7 == 1) sprite->setRotation(float(15 * (i % 5 + 1)));
            if (i % 7 == 2) {
                sprite->setScale(1.25f);
                sprite->setFlipX(true);
            }
            if (i % 5 == 3) sprite->setOpacity(180);
            if (i == 5) sprite->runAction(eng::act::repeatForever(eng::act::rotateBy(2, 360)));
            // The two moves cancel out, so the prop is back at its start every two seconds and
            // never drifts away.
            if (i == 9)
                sprite->runAction(eng::act::repeatForever(eng::act::sequence(
                    eng::act::moveBy(1, {40, 0}), eng::act::moveBy(1, {-40, 0}))));
        }
        // z rises with the index, so the layers are spread between the props instead of gathered
        // at one end.
        layer->addChild(std::move(sprite), z++);
    }
    return eng::Scene::create(layer, "BenchScene");
}

}  // namespace vn::bench
