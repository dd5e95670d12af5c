// Each particle is its picture under its own scale, rotation and tint. pixman would take its
// general bilinear path for every one and then tint through a mask; instead the affine loop samples
// the picture bilinearly straight onto the target, the tint folded into its per-channel scaling. A
// particle drawn at under half its picture's size samples a mipmap of the picture instead (a
// copy halved as often as needed), so a big picture shrunk to a spark neither costs a scattered
// read per pixel nor sparkles from the samples it skips. Nothing is allocated per particle: the
// mipmaps are made once per picture and kept with it.
#include "engine/detail/particle_sprites.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/detail/affine_draw.h"

namespace eng::particle_sprites {

namespace {

bool fastPathEnabled = true;

struct Level {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    PixelRect opaque;  // no pixel outside it has any alpha
};

// The picture's mipmaps, halved once, twice...: level k has a pixel for each 2^k x 2^k block of the
// picture (a block past the picture's edge counts the missing pixels as transparent).
struct Mipmaps final : Texture::DerivedPictures {
    std::vector<Level> levels;
    std::size_t bytes = 0;
};

PixelRect opaqueBoundsOf(const std::vector<std::uint32_t>& pixels, int width, int height) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? PixelRect{} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Level halved(const std::uint32_t* pixels, int width, int height) {
    Level level;
    level.width = (width + 1) / 2;
    level.height = (height + 1) / 2;
    level.pixels.resize(std::size_t(level.width) * std::size_t(level.height));
    const auto at = [&](int x, int y) -> std::uint32_t {
        return x < width && y < height
                   ? pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]
                   : 0;
    };
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            const std::uint32_t p[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y),
                                        at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)};
            std::uint32_t mean = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                std::uint32_t sum = 2;
                for (const std::uint32_t v : p) sum += (v >> shift) & 0xff;
                mean |= (sum / 4) << shift;
            }
            level.pixels[std::size_t(y) * std::size_t(level.width) + std::size_t(x)] = mean;
        }
    level.opaque = opaqueBoundsOf(level.pixels, level.width, level.height);
    return level;
}

Mipmaps& mipmapsOf(const Texture& texture) {
    if (auto* mipmaps = dynamic_cast<Mipmaps*>(texture.derivedPictures())) return *mipmaps;
    auto fresh = std::make_unique<Mipmaps>();
    Mipmaps& mipmaps = *fresh;
    texture.keepDerivedPictures(std::move(fresh));
    return mipmaps;
}

// Every half of the picture, down to a pixel or to the cache's budget: a level that would take
// the cache past it is not made.
void makeMipmaps(const Texture& texture, Mipmaps& mipmaps) {
    constexpr std::size_t kMostLevels = 32;  // an int side halves to one pixel in fewer steps
    mipmaps.levels.reserve(kMostLevels);
    for (;;) {
        const Level* finer = mipmaps.levels.empty() ? nullptr : &mipmaps.levels.back();
        const int w = finer ? finer->width : texture.width();
        const int h = finer ? finer->height : texture.height();
        const std::size_t bytes = std::size_t((w + 1) / 2) * std::size_t((h + 1) / 2) * 4;
        if (mipmaps.bytes + bytes > kCacheBudgetBytes || (w == 1 && h == 1)) return;
        mipmaps.levels.push_back(halved(finer ? finer->pixels.data() : texture.pixels(), w, h));
        mipmaps.bytes += bytes;
    }
}

// The picture, or its level-`wanted` mipmap; the finest level there is serves where the budget left
// that one unmade. The mipmaps are all made the first time one is wanted: a burst shrinks as it
// fades, and its later frames read mipmaps that are there instead of making one each. Sets `level`
// to the level given.
affine::Source sourceFor(const Texture& texture, int wanted, int& level) {
    level = 0;
    affine::Source source{texture.pixels(), texture.width(), texture.height(),
                          texture.opaqueBounds()};
    if (wanted <= 0) return source;
    Mipmaps& mipmaps = mipmapsOf(texture);
    if (mipmaps.levels.empty()) makeMipmaps(texture, mipmaps);
    level = std::min(wanted, int(mipmaps.levels.size()));
    if (level == 0) return source;
    const Level& l = mipmaps.levels[std::size_t(level - 1)];
    return {l.pixels.data(), l.width, l.height, l.opaque};
}

}  // namespace

bool draw(RenderContext& ctx, const Texture& texture, float side, const Affine& toPixels,
          Color3B tint, std::uint8_t opacity, BlendFactors factors) {
    if (!affine::kAvailable || !fastPathEnabled || ctx.alphaOnly()) return false;
    Surface& target = ctx.target();
    const PixelRect& opaque = texture.opaqueBounds();
    if (!target.image() || opaque.empty() || opacity == 0 || !(side > 0)) return true;

    // The picture's pixels onto the particle's square (y up, centred), then onto the target.
    const float tw = float(texture.width()), th = float(texture.height());
    const Affine pictureToPixels =
        toPixels * Affine{side / tw, 0, 0, -side / th, -side / 2, side / 2};
    // Every target pixel the picture's visible part may reach, one more each side for the
    // bilinear fringe. The pairs of neither plain blend keep to the pixels the visible part
    // touches, as the compositor's per-pixel path does.
    const Rect reach = pictureToPixels.applyRect(
        {{float(opaque.x), float(opaque.y)}, {float(opaque.width), float(opaque.height)}});
    if (!std::isfinite(reach.origin.x) || !std::isfinite(reach.origin.y) ||
        !std::isfinite(reach.size.width) || !std::isfinite(reach.size.height))
        return true;
    const std::optional<Blend> plain = plainBlend(factors);
    const float fringe = plain == Blend::Normal || plain == Blend::Additive ? 1 : 0;
    const int x0 = pixelCoordinate(std::floor(reach.origin.x) - fringe);
    const int y0 = pixelCoordinate(std::floor(reach.origin.y) - fringe);
    const int x1 = pixelCoordinate(std::ceil(reach.origin.x + reach.size.width) + fringe);
    const int y1 = pixelCoordinate(std::ceil(reach.origin.y + reach.size.height) + fringe);
    const PixelRect covered{x0, y0, x1 - x0, y1 - y0};
    if (ctx.recording()) {
        ctx.recordParticle(texture, side, toPixels, tint, opacity, factors, covered);
        return true;
    }
    const PixelRect box = intersect(covered, ctx.writable());
    if (box.empty()) return true;

    // How many picture pixels a target pixel spans the way the picture is squeezed most (a
    // picture less square than its particle is squeezed more one way): each halving that still
    // leaves a target pixel at least one of its pixels that way is taken, so that samples step
    // over no pixel either way and the smaller copy is read.
    const float across = std::hypot(pictureToPixels.a, pictureToPixels.b);
    const float down = std::hypot(pictureToPixels.c, pictureToPixels.d);
    const float shrink = 1 / std::min(across, down);
    const int wanted = shrink >= 2 ? int(std::floor(std::log2(shrink))) : 0;
    int level = 0;
    const affine::Source source = sourceFor(texture, wanted, level);
    const float toLevel = 1 / std::ldexp(1.0f, level);
    const Affine targetToSource = Affine{toLevel, 0, 0, toLevel, 0, 0} * pictureToPixels.inverse();
    const pixman_f_transform inverse{{{targetToSource.a, targetToSource.c, targetToSource.tx},
                                      {targetToSource.b, targetToSource.d, targetToSource.ty},
                                      {0, 0, 1}}};
    pixman_transform_t fixed;
    if (!pixman_transform_from_pixman_f_transform(&fixed, &inverse)) return true;

    // Memory order of a premultiplied ARGB32 pixel: blue, green, red, alpha.
    const auto scaled = [opacity](std::uint8_t c) {
        const std::uint32_t t = std::uint32_t(c) * opacity + 128;
        return std::uint8_t((t + (t >> 8)) >> 8);
    };
    const affine::Paint paint{scaled(tint.b), scaled(tint.g), scaled(tint.r), opacity, factors};
    affine::draw(target.pixelsChangedIn(box), target.width(), box, source, fixed, paint);
    return true;
}

void setEnabled(bool enabled) { fastPathEnabled = enabled; }
bool enabled() { return fastPathEnabled; }

std::size_t cachedBytes(const Texture& texture) {
    const auto* mipmaps = dynamic_cast<const Mipmaps*>(texture.derivedPictures());
    return mipmaps ? mipmaps->bytes : 0;
}

}  // namespace eng::particle_sprites
