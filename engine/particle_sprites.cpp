// Each particle of a frame is the same picture at another size, turn and tint. Drawing each through
// a bilinear transform costs a filtered sample per pixel; instead the picture is transformed once
// per quantised size and turn (pixel steps up to 24 pixels, then steps of 4 %; 32 turns, none for
// a round picture) and the result is blitted with the tint folded into a per-channel multiply.
// The position is rounded to the pixel, the size and turn to their steps: differences a child
// cannot see in a moving spark.
#include "engine/particle_sprites.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace eng::particle_sprites {

namespace {

bool fastPathEnabled = true;
constexpr int kTurnSteps = 32;
constexpr float kFineSizeLimit = 24;  // pixels; one-pixel steps below, 4 % steps above
constexpr float kCoarseStep = 1.04f;
constexpr int kFineSteps = int(kFineSizeLimit);

struct Sprite {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    float centreX = 0, centreY = 0;  // where the quad's centre falls, in the sprite's pixels
    int firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;  // the non-transparent part
    std::uint64_t lastUse = 0;
};

struct Cache final : Texture::DerivedPictures {
    bool round = false;
    std::unordered_map<std::uint64_t, Sprite> sprites;
    std::size_t bytes = 0;
    std::uint64_t draws = 0;

    // Makes room for `bytes` more by dropping the least recently drawn half of the sprites.
    void makeRoom(std::size_t more) {
        if (bytes + more <= kCacheBudgetBytes) return;
        std::vector<std::uint64_t> uses;
        uses.reserve(sprites.size());
        for (const auto& [key, sprite] : sprites) uses.push_back(sprite.lastUse);
        auto middle = uses.begin() + std::ptrdiff_t(uses.size() / 2);
        std::nth_element(uses.begin(), middle, uses.end());
        const std::uint64_t oldestKept = uses.empty() ? 0 : *middle;
        std::erase_if(sprites, [&](const auto& entry) {
            if (entry.second.lastUse >= oldestKept) return false;
            bytes -= entry.second.pixels.size() * sizeof(std::uint32_t);
            return true;
        });
        if (bytes + more > kCacheBudgetBytes) {
            sprites.clear();
            bytes = 0;
        }
    }
};

int sizeStep(float pixels) {
    if (pixels < kFineSizeLimit) return int(std::lround(pixels));
    return kFineSteps + int(std::lround(std::log(pixels / kFineSizeLimit) / std::log(kCoarseStep)));
}

float sizeOfStep(int step) {
    if (step <= kFineSteps) return float(step);
    return kFineSizeLimit * std::pow(kCoarseStep, float(step - kFineSteps));
}

// The linear map from the unit square (y up, centred) to pixels that the cache keys: a turn, then a
// scale along the target's axes (the second row possibly mirrored, as the y-down target needs).
struct Shape {
    float width = 0, height = 0;  // pixels along the target's axes
    float radians = 0;
    bool mirroredRows = false;  // the second row points against the turned y axis
};

Affine unitToPixels(const Shape& s) {
    const float cs = std::cos(s.radians), sn = std::sin(s.radians);
    const float h = s.mirroredRows ? -s.height : s.height;
    // Rows (a, c) and (b, d) of the linear part.
    return {s.width * cs, -h * sn, s.width * sn, h * cs, 0, 0};
}

// The picture transformed by `shape` into a sprite of its own, with a transparent pixel of margin,
// or into a square frame `frameSide` pixels wide when that is given.
Sprite render(const Texture& texture, const Shape& shape, int frameSide = 0) {
    Sprite sprite;
    const Affine unit = unitToPixels(shape);
    const Rect corners = unit.applyRect({{-0.5f, -0.5f}, {1, 1}});
    sprite.width = frameSide > 0 ? frameSide : int(std::ceil(corners.size.width)) + 2;
    sprite.height = frameSide > 0 ? frameSide : int(std::ceil(corners.size.height)) + 2;
    sprite.centreX = float(sprite.width) / 2;
    sprite.centreY = float(sprite.height) / 2;
    sprite.pixels.assign(std::size_t(sprite.width) * std::size_t(sprite.height), 0);

    const float tw = float(texture.width()), th = float(texture.height());
    const Affine pictureToUnit{1 / tw, 0, 0, -1 / th, -0.5f, 0.5f};
    const Affine pictureToSprite =
        Affine::translation(sprite.centreX, sprite.centreY) * unit * pictureToUnit;
    const Affine spriteToPicture = pictureToSprite.inverse();
    const pixman_f_transform inverse{{{spriteToPicture.a, spriteToPicture.c, spriteToPicture.tx},
                                      {spriteToPicture.b, spriteToPicture.d, spriteToPicture.ty},
                                      {0, 0, 1}}};
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &inverse);
    pixman_image_t* source = texture.transformableImage();
    pixman_image_set_transform(source, &fixed);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, sprite.width, sprite.height,
                                                    sprite.pixels.data(), sprite.width * 4);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, sprite.width,
                             sprite.height);
    pixman_image_unref(dest);

    sprite.firstRow = sprite.height;
    sprite.firstColumn = sprite.width;
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x)
            if (sprite.pixels[std::size_t(y) * sprite.width + x] >> 24) {
                sprite.firstRow = std::min(sprite.firstRow, y);
                sprite.lastRow = std::max(sprite.lastRow, y);
                sprite.firstColumn = std::min(sprite.firstColumn, x);
                sprite.lastColumn = std::max(sprite.lastColumn, x);
            }
    return sprite;
}

// Round when turning the picture changes it little: its turned copies by 30 and 45 degrees differ
// from it by under 6 % of its coverage.
bool looksRound(const Texture& texture) {
    if (texture.width() != texture.height()) return false;
    const float side = float(texture.width());
    const int frame = int(std::ceil(side * std::numbers::sqrt2_v<float>)) + 2;
    const Sprite upright = render(texture, {side, side, 0, false}, frame);
    for (const float degrees : {30.0f, 45.0f}) {
        const Sprite turned =
            render(texture, {side, side, degrees * std::numbers::pi_v<float> / 180, false}, frame);
        double difference = 0, coverage = 0;
        for (std::size_t i = 0; i < upright.pixels.size(); ++i) {
            const std::uint32_t a = upright.pixels[i], b = turned.pixels[i];
            for (int shift = 0; shift < 32; shift += 8)
                difference += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
            coverage += 4.0 * (a >> 24);
        }
        if (coverage <= 0 || difference / coverage > 0.06) return false;
    }
    return true;
}

Cache& cacheOf(const Texture& texture) {
    if (auto* cache = dynamic_cast<Cache*>(texture.derivedPictures())) return *cache;
    auto fresh = std::make_unique<Cache>();
    fresh->round = looksRound(texture);
    Cache& cache = *fresh;
    texture.keepDerivedPictures(std::move(fresh));
    return cache;
}

// Two pixels at a time as eight 16-bit channels (GCC vector extensions: SSE2 or NEON).
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Wide8 = std::uint16_t __attribute__((vector_size(16)));

Wide8 times(Wide8 value, Wide8 factor) {
    const Wide8 t = value * factor + 128;
    return (t + (t >> 8)) >> 8;
}

// Composites one row of pixels: each channel of the source scaled by its factor (tint times
// opacity; the opacity alone for alpha), then added or laid over the target.
void blendRow(std::uint32_t* to, const std::uint32_t* from, int count, const Wide8& factors,
              Blend blend) {
    const Wide8 full = Wide8{} + 255;
    int x = 0;
    const auto blend4 = [&](const Bytes8& source, Bytes8& target) {
        const Wide8 s = times(__builtin_convertvector(source, Wide8), factors);
        const Wide8 d = __builtin_convertvector(target, Wide8);
        Wide8 result;
        if (blend == Blend::Additive) {
            result = d + s;
        } else {
            // Each pixel's alpha (lanes 3 and 7) over its four channels; GCC and clang both know
            // this form.
            const Wide8 keep = full - __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
            result = times(d, keep) + s;
        }
        result = result > full ? full : result;
        target = __builtin_convertvector(result, Bytes8);
    };
    for (; x + 2 <= count; x += 2) {
        Bytes8 source, target;
        std::memcpy(&source, from + x, sizeof source);
        if (!(source[3] | source[7])) continue;
        std::memcpy(&target, to + x, sizeof target);
        blend4(source, target);
        std::memcpy(to + x, &target, sizeof target);
    }
    if (x < count) {
        Bytes8 source{}, target{};
        const auto rest = std::size_t(count - x) * sizeof(std::uint32_t);
        std::memcpy(&source, from + x, rest);
        std::memcpy(&target, to + x, rest);
        blend4(source, target);
        std::memcpy(to + x, &target, rest);
    }
}

// Composites the sprite with its top-left pixel at (left, top) on the target, inside `writable`.
void blit(Surface& target, const PixelRect& writable, const Sprite& sprite, int left, int top,
          const Wide8& factors, Blend blend) {
    const int x0 = std::max(sprite.firstColumn, writable.x - left);
    const int x1 = std::min(sprite.lastColumn + 1, writable.x + writable.width - left);
    const int y0 = std::max(sprite.firstRow, writable.y - top);
    const int y1 = std::min(sprite.lastRow + 1, writable.y + writable.height - top);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y)
        blendRow(target.data() + std::size_t(top + y) * target.width() + left + x0,
                 sprite.pixels.data() + std::size_t(y) * sprite.width + x0, x1 - x0, factors,
                 blend);
}

}  // namespace

bool draw(RenderContext& ctx, const Texture& texture, float side, const Affine& toPixels,
          Color3B tint, std::uint8_t opacity, Blend blend) {
    if (!fastPathEnabled || ctx.alphaOnly() || (blend != Blend::Additive && blend != Blend::Normal))
        return false;
    Surface& target = ctx.target();
    if (!target.image() || texture.width() <= 0 || opacity == 0 || !(side > 0)) return true;
    // Rows (a, c) and (b, d) of the linear part; they must be perpendicular (a scaled turn).
    const float rowX = std::hypot(toPixels.a, toPixels.c) * side;
    const float rowY = std::hypot(toPixels.b, toPixels.d) * side;
    if (!std::isfinite(rowX) || !std::isfinite(rowY)) return true;
    if (std::fabs(toPixels.a * toPixels.b + toPixels.c * toPixels.d) * side * side >
        1e-3f * rowX * rowY)
        return false;
    Cache& cache = cacheOf(texture);
    const float radians = std::atan2(toPixels.c, toPixels.a);
    const bool mirroredRows = -toPixels.b * std::sin(radians) + toPixels.d * std::cos(radians) < 0;
    const int widthStep = sizeStep(rowX), heightStep = sizeStep(rowY);
    if (widthStep == 0 || heightStep == 0) return true;
    const float turns = cache.round ? 0 : radians / (2 * std::numbers::pi_v<float>);
    const int turnStep =
        (int(std::lround(turns * kTurnSteps)) % kTurnSteps + kTurnSteps) % kTurnSteps;
    if (widthStep > 0xffff || heightStep > 0xffff) return false;

    const std::uint64_t key = std::uint64_t(widthStep) << 32 | std::uint64_t(heightStep) << 16 |
                              std::uint64_t(turnStep) << 1 | std::uint64_t(mirroredRows);
    auto found = cache.sprites.find(key);
    if (found == cache.sprites.end()) {
        const Shape shape{sizeOfStep(widthStep), sizeOfStep(heightStep),
                          float(turnStep) * 2 * std::numbers::pi_v<float> / kTurnSteps,
                          mirroredRows};
        Sprite sprite = render(texture, shape);
        const std::size_t bytes = sprite.pixels.size() * sizeof(std::uint32_t);
        cache.makeRoom(bytes);
        cache.bytes += bytes;
        found = cache.sprites.emplace(key, std::move(sprite)).first;
    }
    Sprite& sprite = found->second;
    sprite.lastUse = ++cache.draws;
    // Memory order of a premultiplied ARGB32 pixel: blue, green, red, alpha.
    const auto channel = [opacity](std::uint8_t c) {
        const std::uint32_t t = std::uint32_t(c) * opacity + 128;
        return std::uint16_t((t + (t >> 8)) >> 8);
    };
    const std::uint16_t b = channel(tint.b), g = channel(tint.g), r = channel(tint.r), a = opacity;
    const Wide8 factors = {b, g, r, a, b, g, r, a};
    const int left = pixelCoordinate(std::round(toPixels.tx - sprite.centreX));
    const int top = pixelCoordinate(std::round(toPixels.ty - sprite.centreY));
    if (ctx.recording()) {
        ctx.recordParticle(
            texture, side, toPixels, tint, opacity, blend,
            {left + sprite.firstColumn, top + sprite.firstRow,
             sprite.lastColumn - sprite.firstColumn + 1, sprite.lastRow - sprite.firstRow + 1});
        return true;
    }
    target.touch();
    blit(target, ctx.writable(), sprite, left, top, factors, blend);
    return true;
}

void setEnabled(bool enabled) { fastPathEnabled = enabled; }
bool enabled() { return fastPathEnabled; }

std::size_t cachedBytes(const Texture& texture) {
    const auto* cache = dynamic_cast<const Cache*>(texture.derivedPictures());
    return cache ? cache->bytes : 0;
}

}  // namespace eng::particle_sprites
