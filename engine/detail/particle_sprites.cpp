// Each particle is its picture under its own scale, rotation and tint. pixman would take its
// general bilinear path for every one and then tint through a mask; instead the affine loop samples
// the picture bilinearly straight onto the target, the tint folded into its per-channel scaling. A
// particle drawn at under half its picture's size samples a mipmap of the picture instead (a
// copy halved as often as needed), so a big picture shrunk to a spark neither costs a scattered
// read per pixel nor sparkles from the samples it skips. Each copy sits in a transparent margin and
// knows the bounds of its visible part along both diagonals, so that the loop reads no edge
// pixel by pixel and skips a round picture's corners. Nothing is allocated per particle: the
// copies are made once per picture and kept with it.
#include "engine/detail/particle_sprites.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/detail/affine_draw.h"

namespace eng::particle_sprites {

namespace {

bool fastPathEnabled = true;

// Transparent pixels around each copy the loop samples, so that it reads the copy's edges as it
// reads its middle.
constexpr int kMargin = 1;

// A copy of the picture, or of one of its halvings, inside a transparent margin.
struct Level {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    PixelRect opaque;  // no pixel outside it has any alpha
    affine::Diagonals diagonals{};

    [[nodiscard]] std::ptrdiff_t stride() const { return width + 2 * kMargin; }
    [[nodiscard]] const std::uint32_t* topLeft() const {
        return pixels.data() + kMargin * stride() + kMargin;
    }
    // The pixel at (x, y), transparent past the right and bottom edges.
    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return x < width && y < height ? topLeft()[y * stride() + x] : 0;
    }
    [[nodiscard]] affine::Source source() const {
        return {topLeft(), width, height, opaque, kMargin, diagonals};
    }
};

// The copies of a picture particles sample: the picture itself in a margin, and its mipmaps,
// halved once, twice...: halvings[k - 1] has a pixel for each 2^k x 2^k block of the picture (a
// block past the picture's edge counts the missing pixels as transparent).
struct ParticlePictures final : Texture::DerivedPictures {
    std::optional<Level> whole;
    bool wholeTried = false;
    std::vector<Level> halvings;
    std::size_t bytes = 0;
};

std::size_t framedBytes(int width, int height) {
    return std::size_t(width + 2 * kMargin) * std::size_t(height + 2 * kMargin) * 4;
}

// A width x height copy of `pixelAt` in a transparent margin, with the bounds of its visible part.
template <class PixelAt>
Level framed(int width, int height, const PixelAt& pixelAt) {
    Level level;
    level.width = width;
    level.height = height;
    level.pixels.assign(framedBytes(width, height) / 4, 0);
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    int lowSum = width + height, highSum = -1, lowDifference = width, highDifference = -height;
    std::uint32_t* row = level.pixels.data() + kMargin * level.stride() + kMargin;
    for (int y = 0; y < height; ++y, row += level.stride())
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixelAt(x, y);
            row[x] = p;
            if (!(p >> 24)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            lowSum = std::min(lowSum, x + y);
            highSum = std::max(highSum, x + y);
            lowDifference = std::min(lowDifference, x - y);
            highDifference = std::max(highDifference, x - y);
        }
    if (x1 >= 0) {
        level.opaque = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        level.diagonals = {lowSum, highSum, lowDifference, highDifference};
    }
    return level;
}

// Each pixel the rounded mean of the 2 x 2 block of `finer` it stands for.
template <class PixelAt>
Level halved(int width, int height, const PixelAt& finer) {
    return framed((width + 1) / 2, (height + 1) / 2, [&](int x, int y) {
        const std::uint32_t p[4] = {finer(2 * x, 2 * y), finer(2 * x + 1, 2 * y),
                                    finer(2 * x, 2 * y + 1), finer(2 * x + 1, 2 * y + 1)};
        std::uint32_t mean = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            std::uint32_t sum = 2;
            for (const std::uint32_t v : p) sum += (v >> shift) & 0xff;
            mean |= (sum / 4) << shift;
        }
        return mean;
    });
}

ParticlePictures& picturesOf(const Texture& texture) {
    if (auto* pictures = dynamic_cast<ParticlePictures*>(texture.derivedPictures()))
        return *pictures;
    auto fresh = std::make_unique<ParticlePictures>();
    ParticlePictures& pictures = *fresh;
    texture.keepDerivedPictures(std::move(fresh));
    return pictures;
}

// Every half of the picture, down to a pixel or to the cache's budget: a level that would take
// the cache past it is not made.
void makeMipmaps(const Texture& texture, ParticlePictures& pictures) {
    constexpr std::size_t kMostLevels = 32;  // an int side halves to one pixel in fewer steps
    pictures.halvings.reserve(kMostLevels);
    for (;;) {
        const Level* finer = pictures.halvings.empty() ? nullptr : &pictures.halvings.back();
        const int w = finer ? finer->width : texture.width();
        const int h = finer ? finer->height : texture.height();
        const std::size_t bytes = framedBytes((w + 1) / 2, (h + 1) / 2);
        if (pictures.bytes + bytes > kCacheBudgetBytes || (w == 1 && h == 1)) return;
        if (finer)
            pictures.halvings.push_back(
                halved(w, h, [finer](int x, int y) { return finer->at(x, y); }));
        else
            pictures.halvings.push_back(halved(w, h, [&texture, w, h](int x, int y) {
                return x < w && y < h ? texture.pixel(x, y) : 0;
            }));
        pictures.bytes += bytes;
    }
}

// The picture in a margin, made the first time it is drawn where it takes at most a quarter of
// the budget (a bigger picture is read where it is, its edges checked sample by sample).
void makeWhole(const Texture& texture, ParticlePictures& pictures) {
    pictures.wholeTried = true;
    const std::size_t bytes = framedBytes(texture.width(), texture.height());
    if (bytes > kCacheBudgetBytes / 4 || pictures.bytes + bytes > kCacheBudgetBytes) return;
    pictures.whole = framed(texture.width(), texture.height(),
                            [&texture](int x, int y) { return texture.pixel(x, y); });
    pictures.bytes += bytes;
}

// The picture, or its level-`wanted` mipmap; the finest level there is serves where the budget left
// that one unmade. The mipmaps are all made the first time one is wanted: a burst shrinks as it
// fades, and its later frames read mipmaps that are there instead of making one each. Sets `level`
// to the level given, and `kept` when the source is the texture's kept pixels, whose (0, 0) is the
// picture's pixel at stored()'s corner (every copy's (0, 0) is the picture's).
affine::Source sourceFor(const Texture& texture, int wanted, int& level, bool& kept) {
    ParticlePictures& pictures = picturesOf(texture);
    level = 0;
    kept = false;
    if (wanted > 0) {
        if (pictures.halvings.empty()) makeMipmaps(texture, pictures);
        level = std::min(wanted, int(pictures.halvings.size()));
        if (level > 0) return pictures.halvings[std::size_t(level - 1)].source();
    }
    if (!pictures.wholeTried) makeWhole(texture, pictures);
    if (pictures.whole) return pictures.whole->source();
    kept = true;
    const PixelRect& stored = texture.stored();
    const PixelRect& opaque = texture.opaqueBounds();
    return {texture.storedPixels(),
            stored.width,
            stored.height,
            {opaque.x - stored.x, opaque.y - stored.y, opaque.width, opaque.height},
            0,
            {}};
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
    bool kept = false;
    const affine::Source source = sourceFor(texture, wanted, level, kept);
    const float toLevel = 1 / std::ldexp(1.0f, level);
    const Affine targetToSource = Affine{toLevel, 0, 0, toLevel, 0, 0} * pictureToPixels.inverse();
    const pixman_f_transform inverse{{{targetToSource.a, targetToSource.c, targetToSource.tx},
                                      {targetToSource.b, targetToSource.d, targetToSource.ty},
                                      {0, 0, 1}}};
    pixman_transform_t fixed;
    if (!pixman_transform_from_pixman_f_transform(&fixed, &inverse) ||
        (kept && !affine::shiftSource(fixed, texture.stored().x, texture.stored().y)))
        return true;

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
    const auto* pictures = dynamic_cast<const ParticlePictures*>(texture.derivedPictures());
    return pictures ? pictures->bytes : 0;
}

}  // namespace eng::particle_sprites
