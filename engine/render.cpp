// Surfaces and the pixman compositor. A draw maps the visible part of a picture (its source
// rectangle cut to the measured opaque bounds) through node, world and pixel transforms into the
// target: an integer translation goes through pixman's untransformed fast paths, anything else
// through a bilinear-filtered transform. Steady-state draws allocate nothing: opacity masks are
// cached.
#include "engine/render.h"

#include <pixman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/detail/affine_draw.h"
#include "engine/detail/particle_sprites.h"
#include "engine/log.h"

namespace eng {

namespace {

constexpr std::uint32_t premultiplied(Color4B c) {
    auto mul = [a = std::uint32_t(c.a)](std::uint32_t v) { return (v * a + 127) / 255; };
    return std::uint32_t(c.a) << 24 | mul(c.r) << 16 | mul(c.g) << 8 | mul(c.b);
}

pixman_color_t pixmanColour(std::uint32_t argb) {
    auto wide = [](std::uint32_t v) { return std::uint16_t(v * 257); };
    return {wide((argb >> 16) & 0xff), wide((argb >> 8) & 0xff), wide(argb & 0xff),
            wide(argb >> 24)};
}

// One solid alpha mask per opacity, all made with the first and kept for the process: a fade
// steps through opacities, and a frame that meets a new one then finds its mask there.
pixman_image_t* opacityMask(std::uint8_t opacity) {
    static const std::array<pixman_image_t*, 256> masks = [] {
        std::array<pixman_image_t*, 256> made{};
        for (std::size_t i = 0; i < 255; ++i) {
            const pixman_color_t colour = pixmanColour(std::uint32_t(i) << 24);
            made[i] = pixman_image_create_solid_fill(&colour);
        }
        return made;
    }();
    return opacity == 255 ? nullptr : masks[opacity];
}

// The tint of a draw as a component-alpha mask. A 1 x 1 repeating picture is a solid colour to
// pixman, and unlike a solid fill its colour can be rewritten, so one serves every tinted draw
// without allocating (particles tint each of their quads every frame).
pixman_image_t* tintMask(std::uint32_t premultipliedArgb) {
    static std::uint32_t colour = 0;
    static pixman_image_t* const mask = [] {
        pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &colour, 4);
        pixman_image_set_repeat(image, PIXMAN_REPEAT_NORMAL);
        pixman_image_set_component_alpha(image, 1);
        return image;
    }();
    colour = premultipliedArgb;
    return mask;
}

constexpr pixman_op_t operatorOf(Blend blend) {
    switch (blend) {
        case Blend::Additive:
            return PIXMAN_OP_ADD;
        case Blend::Erase:
            return PIXMAN_OP_OUT_REVERSE;
        case Blend::Normal:
            break;
    }
    return PIXMAN_OP_OVER;
}

}  // namespace

int pixelCoordinate(float v) {
    // Farther out than this lies off every surface (at most kMaxTextureSide a side), and it keeps
    // sums of coordinates and sizes inside int.
    constexpr float kFarPixel = 1 << 24;
    return int(v > -kFarPixel ? (v < kFarPixel ? v : kFarPixel) : -kFarPixel);
}

std::optional<Blend> plainBlend(BlendFactors factors) {
    using enum BlendFactor;
    // The picture's colour already carries its alpha.
    if (factors.source == SourceAlpha) factors.source = One;
    if (factors == BlendFactors{One, OneMinusSourceAlpha}) return Blend::Normal;
    if (factors == BlendFactors{One, One}) return Blend::Additive;
    if (factors == BlendFactors{Zero, OneMinusSourceAlpha}) return Blend::Erase;
    return std::nullopt;
}

namespace {

// One factor for one channel, 0..255, from the channel's source and destination values and their
// alphas.
std::uint32_t factorValue(BlendFactor factor, bool isSource, std::uint32_t s, std::uint32_t sa,
                          std::uint32_t d, std::uint32_t da) {
    switch (factor) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SourceColour:
            return s;
        case BlendFactor::OneMinusSourceColour:
            return 255 - s;
        case BlendFactor::SourceAlpha:
            return isSource ? 255 : sa;
        case BlendFactor::OneMinusSourceAlpha:
            return 255 - sa;
        case BlendFactor::DestinationAlpha:
            return da;
        case BlendFactor::OneMinusDestinationAlpha:
            return 255 - da;
        case BlendFactor::DestinationColour:
            return d;
        case BlendFactor::OneMinusDestinationColour:
            return 255 - d;
    }
    return 0;
}

// `pixel` with a new alpha and its straight colour kept: premultiplied channels scale by
// fresh / old.
std::uint32_t withAlpha(std::uint32_t pixel, std::uint32_t fresh) {
    const std::uint32_t old = pixel >> 24;
    if (old == 0) return fresh << 24;
    auto scale = [&](std::uint32_t c) { return std::min(fresh, (c * fresh + old / 2) / old); };
    return fresh << 24 | scale((pixel >> 16) & 0xff) << 16 | scale((pixel >> 8) & 0xff) << 8 |
           scale(pixel & 0xff);
}

// source x sourceFactor + destination x destinationFactor on premultiplied ARGB words; colour is
// kept at most the alpha so the result stays premultiplied.
std::uint32_t blendPixel(BlendFactors factors, std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t sa = source >> 24, da = destination >> 24;
    std::uint32_t out = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const std::uint32_t s = (source >> shift) & 0xff, d = (destination >> shift) & 0xff;
        const std::uint32_t sum = s * factorValue(factors.source, true, s, sa, d, da) +
                                  d * factorValue(factors.destination, false, s, sa, d, da);
        std::uint32_t channel = std::min<std::uint32_t>(255, (sum + 127) / 255);
        if (shift < 24) channel = std::min(channel, out >> 24);
        out |= channel << shift;
    }
    return out;
}

struct Picture {
    pixman_image_t* image;          // drawn untransformed
    pixman_image_t* transformable;  // carries the transform of other draws
    const std::uint32_t* pixels;
    int width, height;
    PixelRect opaque;
    const Texture* texture = nullptr;  // keeps the image of a part drawn transformed
};

bool near(float v, float target) { return std::fabs(v - target) < 1e-3f; }

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
bool nearInteger(float v) { return near(v, std::round(v)); }

// Where a draw lands in the target and what pixman composites to get it there.
struct Placement {
    PixelRect box;                     // target pixels covered, clipped to the target
    pixman_image_t* source = nullptr;  // borrowed from the picture
    bool wholeSource = true;           // the source is the whole picture, not a part of it
    bool translated = false;           // untransformed: source pixel = target pixel - offset
    bool turned = false;               // neither translated nor axis-aligned: rotated or sheared
    int offsetX = 0, offsetY = 0;
    pixman_transform_t targetToSource{};  // set on the source for transformed draws

    Placement() = default;
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    // Composites into `dest`, whose pixel (0, 0) is target pixel (originX, originY).
    void composite(pixman_op_t op, pixman_image_t* mask, pixman_image_t* dest, int originX = 0,
                   int originY = 0) const {
        const int srcX = translated ? box.x - offsetX : box.x;
        const int srcY = translated ? box.y - offsetY : box.y;
        pixman_image_composite32(op, source, mask, dest, srcX, srcY, 0, 0, box.x - originX,
                                 box.y - originY, box.width, box.height);
    }
};

// What a recording keeps of a texture or surface draw, but the picture itself, which the caller
// adds.
DrawOp pictureDraw(DrawOp::Kind kind, const Rect& localDest, const Affine& nodeToWorld,
                   std::uint8_t opacity, Blend blend, bool flipX, bool untransformed) {
    DrawOp op;
    op.kind = kind;
    op.localDest = localDest;
    op.transform = nodeToWorld;
    op.opacity = opacity;
    op.blend = blend;
    op.flipX = flipX;
    op.untransformed = untransformed;
    return op;
}

// Fills `placement` for the visible part of `source`; false when nothing would be drawn.
// With boxOnly it finds the box alone and sets up no source.
bool place(Placement& placement, const Picture& picture, const PixelRect& requested,
           const Rect& localDest, const Affine& toPixelsOfNode, bool flipX, int targetWidth,
           int targetHeight, bool boxOnly = false) {
    const PixelRect source = intersect(requested, {0, 0, picture.width, picture.height});
    if (source.empty() || localDest.size.width <= 0 || localDest.size.height <= 0) return false;
    const PixelRect visible = intersect(source, picture.opaque);
    if (visible.empty()) return false;

    // Picture pixels (y down) to the node's points (y up) inside localDest, mirrored when flipped.
    const float sx = localDest.size.width / float(source.width);
    const float sy = localDest.size.height / float(source.height);
    const Affine pictureToNode = flipX ? Affine{-sx,
                                                0,
                                                0,
                                                -sy,
                                                localDest.maxX() + float(source.x) * sx,
                                                localDest.maxY() + float(source.y) * sy}
                                       : Affine{sx,
                                                0,
                                                0,
                                                -sy,
                                                localDest.minX() - float(source.x) * sx,
                                                localDest.maxY() + float(source.y) * sy};
    const Affine toTarget = toPixelsOfNode * pictureToNode;
    if (!std::isfinite(toTarget.a + toTarget.b + toTarget.c + toTarget.d + toTarget.tx +
                       toTarget.ty))
        return false;  // scaled or moved past the range of float
    const PixelRect targetRect{0, 0, targetWidth, targetHeight};

    if (near(toTarget.a, 1) && near(toTarget.d, 1) && near(toTarget.b, 0) && near(toTarget.c, 0) &&
        nearInteger(toTarget.tx) && nearInteger(toTarget.ty)) {
        placement.translated = true;
        placement.offsetX = pixelCoordinate(std::round(toTarget.tx));
        placement.offsetY = pixelCoordinate(std::round(toTarget.ty));
        placement.box = intersect({visible.x + placement.offsetX, visible.y + placement.offsetY,
                                   visible.width, visible.height},
                                  targetRect);
        if (!boxOnly) placement.source = picture.image;
        return !placement.box.empty();
    }

    if (std::fabs(toTarget.determinant()) < 1e-9f) return false;
    const Rect corners = toTarget.applyRect(
        {{float(visible.x), float(visible.y)}, {float(visible.width), float(visible.height)}});
    // Scaled or mirrored pictures cover the pixels whose centres they hold and sample their edge
    // pixels padded, so a scaled opaque picture stays opaque to its edge. Rotated ones cover every
    // pixel they touch and fade out at their edges.
    const bool axisAligned = near(toTarget.b, 0) && near(toTarget.c, 0);
    const auto low = [axisAligned](float v) {
        return pixelCoordinate(axisAligned ? std::round(v) : std::floor(v));
    };
    const auto high = [axisAligned](float v) {
        return pixelCoordinate(axisAligned ? std::round(v) : std::ceil(v));
    };
    const int x0 = low(corners.minX()), y0 = low(corners.minY());
    const int x1 = high(corners.maxX()), y1 = high(corners.maxY());
    placement.box = intersect({x0, y0, x1 - x0, y1 - y0}, targetRect);
    if (placement.box.empty()) return false;
    placement.turned = !axisAligned;
    if (boxOnly) return true;

    // Outside the opaque bounds every pixel is transparent, so the whole picture may be sampled
    // when the source holds them. So it may for an axis-aligned draw, whose box holds only the
    // source rectangle: at a cut edge its samples take in the picture's next pixels (a growing
    // bar's own fill), and no part image is made each time a bar grows by a pixel. A turned
    // draw's box reaches past the part, which is then seen only through the texture's image of it
    // (surfaces are always drawn whole).
    const bool wholePicture = axisAligned || (visible.width == picture.opaque.width &&
                                              visible.height == picture.opaque.height);
    assert(wholePicture || picture.texture);
    Affine targetToPicture = toTarget.inverse();
    placement.wholeSource = wholePicture;
    if (wholePicture) {
        placement.source = picture.transformable;
    } else {
        placement.source = picture.texture->partImage(source);
        targetToPicture = Affine::translation(-float(source.x), -float(source.y)) * targetToPicture;
    }
    const pixman_f_transform inverse{{{targetToPicture.a, targetToPicture.c, targetToPicture.tx},
                                      {targetToPicture.b, targetToPicture.d, targetToPicture.ty},
                                      {0, 0, 1}}};
    // A picture placed so far out that pixman's 16.16 fixed point cannot hold the mapping would
    // only be sampled past its edge; it is not drawn.
    if (!pixman_transform_from_pixman_f_transform(&placement.targetToSource, &inverse))
        return false;
    pixman_image_set_transform(placement.source, &placement.targetToSource);
    // A mirror at unit scale on whole pixels needs no filtering.
    const bool pixelExact = near(std::fabs(toTarget.a), 1) && near(std::fabs(toTarget.d), 1) &&
                            near(toTarget.b, 0) && near(toTarget.c, 0) &&
                            nearInteger(toTarget.tx) && nearInteger(toTarget.ty);
    pixman_image_set_filter(
        placement.source, pixelExact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(placement.source, axisAligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    return true;
}

// A turned picture drawn whole with the normal blend goes through the turned loop instead of
// pixman's general path; false where pixman must draw it.
bool overTurned(const Placement& placement, const Picture& picture, std::uint8_t opacity,
                Surface& target) {
    if (!turned::kAvailable || !placement.turned || !placement.wholeSource) return false;
    turned::over(target.pixelsChangedIn(placement.box), target.width(), placement.box,
                 {picture.pixels, picture.width, picture.height, picture.opaque},
                 placement.targetToSource, opacity);
    return true;
}

// Alpha-only writes: the blend's alpha result replaces the target's alpha and the colour keeps its
// straight value, so premultiplied channels scale by newAlpha / oldAlpha.
void compositeAlphaOnly(const Placement& placement, pixman_image_t* mask, Blend blend,
                        Surface& target) {
    static std::vector<std::uint8_t> coverage;
    const PixelRect& box = placement.box;
    const int stride = (box.width + 3) & ~3;
    coverage.assign(std::size_t(stride) * box.height, 0);
    pixman_image_t* alpha =
        pixman_image_create_bits(PIXMAN_a8, box.width, box.height,
                                 reinterpret_cast<std::uint32_t*>(coverage.data()), stride);
    placement.composite(PIXMAN_OP_SRC, mask, alpha, box.x, box.y);
    pixman_image_unref(alpha);

    std::uint32_t* pixels = target.pixelsChangedIn(box);
    for (int y = 0; y < box.height; ++y) {
        std::uint32_t* row = pixels + std::size_t(box.y + y) * target.width() + box.x;
        const std::uint8_t* cover = coverage.data() + std::size_t(y) * stride;
        for (int x = 0; x < box.width; ++x) {
            const std::uint32_t s = cover[x], old = row[x] >> 24;
            const std::uint32_t fresh = blend == Blend::Additive
                                            ? std::min<std::uint32_t>(255, s + old)
                                            : s + (old * (255 - s) + 127) / 255;
            if (fresh != old) row[x] = withAlpha(row[x], fresh);
        }
    }
}

// Any factor pair, pixel by pixel: the (tinted, faded) picture is composited into a scratch image
// first, then blended into the target; alpha-only writes keep the blend's alpha alone. Where the
// picture is fully transparent nothing is written, as the other paths never draw its transparent
// border.
void compositeFactors(const Placement& placement, pixman_image_t* mask, BlendFactors factors,
                      bool alphaOnly, Surface& target) {
    static std::vector<std::uint32_t> scratch;
    const PixelRect& box = placement.box;
    scratch.assign(std::size_t(box.width) * box.height, 0);
    pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, box.width, box.height,
                                                       scratch.data(), box.width * 4);
    placement.composite(PIXMAN_OP_SRC, mask, picture, box.x, box.y);
    pixman_image_unref(picture);

    for (int y = 0; y < box.height; ++y) {
        std::uint32_t* row = target.data() + std::size_t(box.y + y) * target.width() + box.x;
        const std::uint32_t* from = scratch.data() + std::size_t(y) * box.width;
        for (int x = 0; x < box.width; ++x) {
            if (from[x] == 0) continue;
            const std::uint32_t blended = blendPixel(factors, from[x], row[x]);
            row[x] = alphaOnly ? withAlpha(row[x], blended >> 24) : blended;
        }
    }
}

// x * y / 255 rounded, as the compositor multiplies 8-bit channels.
constexpr std::uint32_t multiplyChannel(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Each channel of `colour` times `factor` / 255, as the compositor fades a picture.
constexpr std::uint32_t fadedPixel(std::uint32_t colour, std::uint32_t factor) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= multiplyChannel((colour >> shift) & 0xff, factor) << shift;
    return out;
}

// out = colour + beneath x (255 - colour's alpha) / 255 channel by channel, with the compositor's
// rounding and saturation, so that the result is the pixels of compositing the colour over it.
void solidOver(std::uint32_t* out, const std::uint32_t* beneath, std::size_t count,
               std::uint32_t colour) {
    const std::uint32_t keep = 255 - (colour >> 24);
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep16 = _mm_set1_epi16(std::int16_t(keep));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i spread = _mm_set1_epi16(0x101);
    const __m128i add = _mm_set1_epi32(std::int32_t(colour));
    const auto scaled = [&](__m128i channels) {
        return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(channels, keep16), half), spread);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(beneath + i));
        const __m128i kept = _mm_packus_epi16(scaled(_mm_unpacklo_epi8(d, zero)),
                                              scaled(_mm_unpackhi_epi8(d, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_adds_epu8(kept, add));
    }
#endif
    for (; i < count; ++i) {
        std::uint32_t pixel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t sum =
                ((colour >> shift) & 0xff) + multiplyChannel((beneath[i] >> shift) & 0xff, keep);
            pixel |= std::min<std::uint32_t>(sum, 255) << shift;
        }
        out[i] = pixel;
    }
}

// The parts of `box` around `hole` (a rectangle inside it): the rows above and below it and the
// two sides beside it.
std::array<PixelRect, 4> around(const PixelRect& box, const PixelRect& hole) {
    const int boxRight = box.x + box.width, boxBottom = box.y + box.height;
    const int holeRight = hole.x + hole.width, holeBottom = hole.y + hole.height;
    return {PixelRect{box.x, box.y, box.width, hole.y - box.y},
            PixelRect{box.x, holeBottom, box.width, boxBottom - holeBottom},
            PixelRect{box.x, hole.y, hole.x - box.x, hole.height},
            PixelRect{holeRight, hole.y, boxRight - holeRight, hole.height}};
}

// A surface side outside 0..kMaxTextureSide leaves the surface empty (and says so once).
int surfaceSide(int width, int height, int side) {
    if (width <= kMaxTextureSide && height <= kMaxTextureSide) return std::max(side, 0);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    logOnce("render", size,
            "cannot make a " + size + " pixel surface: larger than " +
                std::to_string(kMaxTextureSide) + " a side");
    return 0;
}

std::uint64_t lastSurfaceVersion = 0;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
// The hash follows sameDraw's float equality, under which -0 is 0.
std::uint64_t bitsOf(float f) {
    if (f == 0) return 0;
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

void Surface::touch() { touch({0, 0, width_, height_}); }

void Surface::touch(const PixelRect& area) {
    version_ = ++lastSurfaceVersion;
    changes_[changeCount_++ % changes_.size()] = {version_, area};
    const PixelRect inside = intersect(area, {0, 0, width_, height_});
    if (!inside.empty()) drawn_ = drawn_.empty() ? inside : unite(drawn_, inside);
}

std::optional<PixelRect> Surface::changedSince(std::uint64_t version) const {
    PixelRect changed;
    const std::size_t known = std::min(changeCount_, changes_.size());
    for (std::size_t k = 1; k <= known; ++k) {
        const Change& c = changes_[(changeCount_ - k) % changes_.size()];
        if (c.version == version) return changed;
        if (c.version < version) break;
        changed = changed.empty() ? c.area : unite(changed, c.area);
    }
    return std::nullopt;
}

Surface::Surface(int width, int height)
    : width_(surfaceSide(width, height, width)),
      height_(surfaceSide(width, height, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), 0) {
    if (width_ > 0 && height_ > 0) {
        image_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
        transformable_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
    }
    touch();
    drawn_ = {};  // made transparent
}

Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      image_(std::exchange(other.image_, nullptr)),
      transformable_(std::exchange(other.transformable_, nullptr)) {
    touch();
    other.touch();
    drawn_ = std::exchange(other.drawn_, {});
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        if (image_) pixman_image_unref(image_);
        if (transformable_) pixman_image_unref(transformable_);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        image_ = std::exchange(other.image_, nullptr);
        transformable_ = std::exchange(other.transformable_, nullptr);
        touch();
        other.touch();
        drawn_ = std::exchange(other.drawn_, {});
    }
    return *this;
}

Surface::~Surface() {
    if (image_) pixman_image_unref(image_);
    if (transformable_) pixman_image_unref(transformable_);
}

void Surface::clear(Color4B colour) {
    touch();
    const std::uint32_t word = premultiplied(colour);
    std::fill(pixels_.begin(), pixels_.end(), word);
    if (word == 0) drawn_ = {};
}

void Surface::clear(const PixelRect& area, Color4B colour) {
    const PixelRect box = intersect(area, {0, 0, width_, height_});
    if (box.empty()) return;
    touch(box);
    const std::uint32_t word = premultiplied(colour);
    for (int y = box.y; y < box.y + box.height; ++y)
        std::fill_n(pixels_.begin() + std::ptrdiff_t(y) * width_ + box.x, box.width, word);
}

std::uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[std::size_t(y) * width_ + x];
}

Color4B Surface::colourAt(int x, int y) const {
    const std::uint32_t p = pixel(x, y), a = p >> 24;
    if (a == 0) return {};
    auto straight = [a](std::uint32_t c) {
        return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff), straight(p & 0xff),
            std::uint8_t(a)};
}

bool Surface::exchangePixels(Texture& texture) {
    if (!image_ || texture.width() != width_ || texture.height() != height_ ||
        !texture.exchangePixels(pixels_))
        return false;
    makeImages();
    return true;
}

std::vector<std::uint32_t> Surface::exchangePixels(std::vector<std::uint32_t> replacement) {
    if (!image_) return {};
    if (replacement.size() != pixels_.size()) replacement.assign(pixels_.size(), 0);
    pixels_.swap(replacement);
    makeImages();
    return replacement;
}

// The images point into the pixels: they are made again over new ones.
void Surface::makeImages() {
    if (image_) pixman_image_unref(image_);
    if (transformable_) pixman_image_unref(transformable_);
    image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
    transformable_ =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
    touch();
}

bool Surface::fillOver(const Surface& beneath, std::uint32_t colour) {
    if (!image_ || beneath.width_ != width_ || beneath.height_ != height_) return false;
    solidOver(data(), beneath.pixels_.data(), pixels_.size(), colour);
    return true;
}

bool Surface::savePng(const std::filesystem::path& path) const {
    return writePng(path, width_, height_, pixels_.data());
}

RenderContext::RenderContext(Surface& target, const Affine& pointsToPixels)
    : target_(target), pointsToPixels_(pointsToPixels) {
    // A clip left on the image by an earlier context must not limit this one.
    if (target_.image()) pixman_image_set_clip_region32(target_.image(), nullptr);
}

void RenderContext::setClip(std::optional<PixelRect> clip) {
    if (clip == clip_) return;
    clip_ = clip;
    if (recording_ || !target_.image()) return;
    if (clip) {
        pixman_region32_t region;
        pixman_region32_init_rect(&region, clip->x, clip->y,
                                  std::uint32_t(std::max(0, clip->width)),
                                  std::uint32_t(std::max(0, clip->height)));
        pixman_image_set_clip_region32(target_.image(), &region);
        pixman_region32_fini(&region);
    } else {
        pixman_image_set_clip_region32(target_.image(), nullptr);
    }
}

PixelRect RenderContext::writable() const {
    const PixelRect all{0, 0, target_.width(), target_.height()};
    return clip_ ? intersect(all, *clip_) : all;
}

void RenderContext::drawTexture(const Texture& texture, const PixelRect& source,
                                const Rect& localDest, const Affine& nodeToWorld,
                                std::uint8_t opacity, Blend blend, bool flipX, Color3B tint) {
    if (opacity == 0 || !target_.image()) return;
    const Picture picture{
        texture.image(),  texture.transformableImage(), texture.pixels(), texture.width(),
        texture.height(), texture.opaqueBounds(),       &texture};
    Placement placement;
    if (recording_) {
        if (!place(placement, picture, source, localDest, pointsToPixels_ * nodeToWorld, flipX,
                   target_.width(), target_.height(), true))
            return;
        DrawOp op = pictureDraw(DrawOp::Kind::Texture, localDest, nodeToWorld, opacity, blend,
                                flipX, placement.translated);
        op.texture = Ref<Texture>(const_cast<Texture*>(&texture));
        op.textureVersion = texture.version();
        op.source = source;
        op.tint = tint;
        op.axisAligned = !placement.turned;
        op.offsetX = placement.offsetX;
        op.offsetY = placement.offsetY;
        record(std::move(op), placement.box);
        return;
    }
    if (!place(placement, picture, source, localDest, pointsToPixels_ * nodeToWorld, flipX,
               target_.width(), target_.height()))
        return;
    placement.box = intersect(placement.box, writable());
    if (placement.box.empty()) return;
    if (owedClear_) {
        const bool replacesEverything =
            placement.translated && texture.isOpaque() && opacity == 255 &&
            blend == Blend::Normal && tint == Color3B{} && !alphaOnly_ &&
            placement.box == PixelRect{0, 0, target_.width(), target_.height()};
        if (replacesEverything) {
            owedClear_.reset();
            target_.touch(placement.box);
            placement.composite(PIXMAN_OP_SRC, nullptr, target_.image());
            return;
        }
        settleClear();
    }
    target_.touch(placement.box);

    pixman_image_t* mask = opacityMask(opacity);
    const bool tinted = !(tint == Color3B{}) && blend != Blend::Erase;
    const auto composite = [&] {
        if (alphaOnly_ && blend != Blend::Erase) {
            compositeAlphaOnly(placement, mask, blend, target_);
            return;
        }
        if (!tinted && blend == Blend::Normal && overTurned(placement, picture, opacity, target_))
            return;
        if (!tinted) {
            placement.composite(operatorOf(blend), mask, target_.image());
            return;
        }
        // Tinted: the target first loses the picture's coverage (normal blend only), then
        // receives the tinted colour through a component-alpha mask.
        if (blend == Blend::Normal)
            placement.composite(PIXMAN_OP_OUT_REVERSE, mask, target_.image());
        placement.composite(PIXMAN_OP_ADD,
                            tintMask(premultiplied({tint.r, tint.g, tint.b, opacity})),
                            target_.image());
    };
    // Transparent pixels change nothing under any blend, so a border's middle is left out.
    const PixelRect& clearMiddle = texture.clearMiddle();
    const PixelRect hole =
        placement.translated && !clearMiddle.empty()
            ? intersect({clearMiddle.x + placement.offsetX, clearMiddle.y + placement.offsetY,
                         clearMiddle.width, clearMiddle.height},
                        placement.box)
            : PixelRect{};
    if (hole.empty()) {
        composite();
        return;
    }
    const PixelRect box = placement.box;
    for (const PixelRect& part : around(box, hole)) {
        if (part.empty()) continue;
        placement.box = part;
        composite();
    }
}

void RenderContext::drawTexture(const Texture& texture, const PixelRect& source,
                                const Rect& localDest, const Affine& nodeToWorld,
                                std::uint8_t opacity, BlendFactors factors, Color3B tint) {
    if (const std::optional<Blend> blend = plainBlend(factors)) {
        drawTexture(texture, source, localDest, nodeToWorld, opacity, *blend, false, tint);
        return;
    }
    if (!target_.image()) return;
    const Picture picture{texture.image(),  texture.transformableImage(),
                          texture.pixels(), texture.width(),
                          texture.height(), texture.opaqueBounds()};
    Placement placement;
    if (recording_) {
        if (!place(placement, picture, source, localDest, pointsToPixels_ * nodeToWorld, false,
                   target_.width(), target_.height(), true))
            return;
        DrawOp op = pictureDraw(DrawOp::Kind::Texture, localDest, nodeToWorld, opacity,
                                Blend::Normal, false, false);
        op.texture = Ref<Texture>(const_cast<Texture*>(&texture));
        op.source = source;
        op.factors = factors;
        op.tint = tint;
        record(std::move(op), placement.box);
        return;
    }
    if (!place(placement, picture, source, localDest, pointsToPixels_ * nodeToWorld, false,
               target_.width(), target_.height()))
        return;
    // Written pixel by pixel, so kept inside the clip by hand.
    placement.box = intersect(placement.box, writable());
    if (placement.box.empty()) return;
    pixman_image_t* mask = tint == Color3B{}
                               ? opacityMask(opacity)
                               : tintMask(premultiplied({tint.r, tint.g, tint.b, opacity}));
    compositeFactors(placement, mask, factors, alphaOnly_, target_);
}

void RenderContext::drawSurface(const Surface& surface, const Rect& localDest,
                                const Affine& nodeToWorld, std::uint8_t opacity, Blend blend,
                                bool flipX) {
    if (opacity == 0 || !target_.image() || !surface.image() || &surface == &target_) return;
    if (!recording_) settleClear();
    const Picture picture{surface.image(),  surface.transformableImage(),
                          surface.data(),   surface.width(),
                          surface.height(), surface.drawnBounds()};
    const PixelRect whole{0, 0, surface.width(), surface.height()};
    Placement placement;
    if (recording_) {
        if (!place(placement, picture, whole, localDest, pointsToPixels_ * nodeToWorld, flipX,
                   target_.width(), target_.height(), true))
            return;
        DrawOp op = pictureDraw(DrawOp::Kind::Surface, localDest, nodeToWorld, opacity, blend,
                                flipX, placement.translated);
        op.surface = &surface;
        op.surfaceVersion = surface.version();
        op.offsetX = placement.offsetX;
        op.offsetY = placement.offsetY;
        record(std::move(op), placement.box);
        return;
    }
    if (!place(placement, picture, whole, localDest, pointsToPixels_ * nodeToWorld, flipX,
               target_.width(), target_.height()))
        return;
    placement.box = intersect(placement.box, writable());
    if (placement.box.empty()) return;
    target_.touch(placement.box);
    pixman_image_t* mask = opacityMask(opacity);
    if (alphaOnly_ && blend != Blend::Erase)
        compositeAlphaOnly(placement, mask, blend, target_);
    else if (blend != Blend::Normal || !overTurned(placement, picture, opacity, target_))
        placement.composite(operatorOf(blend), mask, target_.image());
}

void RenderContext::settleClear() {
    if (!owedClear_) return;
    target_.clear(*owedClear_);
    owedClear_.reset();
}

void RenderContext::fill(Color4B colour) {
    if (!target_.image() || colour.a == 0) return;
    if (!recording_) settleClear();
    if (recording_) {
        DrawOp op;
        op.kind = DrawOp::Kind::Fill;
        op.colour = colour;
        record(std::move(op), {0, 0, target_.width(), target_.height()});
        return;
    }
    target_.touch();
    const pixman_color_t c = pixmanColour(premultiplied(colour));
    const pixman_rectangle16_t all{0, 0, std::uint16_t(target_.width()),
                                   std::uint16_t(target_.height())};
    pixman_image_fill_rectangles(PIXMAN_OP_OVER, target_.image(), &c, 1, &all);
}

void RenderContext::recordParticle(const Texture& texture, float side, const Affine& toPixels,
                                   Color3B tint, std::uint8_t opacity, BlendFactors factors,
                                   const PixelRect& box) {
    DrawOp op;
    op.kind = DrawOp::Kind::Particle;
    op.texture = Ref<Texture>(const_cast<Texture*>(&texture));
    op.textureVersion = texture.version();
    op.side = side;
    op.transform = toPixels;
    op.tint = tint;
    op.opacity = opacity;
    op.factors = factors;
    record(std::move(op), box);
}

void RenderContext::record(DrawOp op, const PixelRect& box) {
    op.box = intersect(box, writable());
    if (op.box.empty()) return;
    op.alphaOnly = alphaOnly_;
    op.clip = clip_;
    op.computeHash();
    recording_->push_back(std::move(op));
}

void RenderContext::replay(const DrawOp& op, const PixelRect& within) {
    const PixelRect region = op.clip ? intersect(*op.clip, within) : within;
    if (region.empty() || intersect(region, op.box).empty()) return;
    setClip(region);
    alphaOnly_ = op.alphaOnly;
    switch (op.kind) {
        case DrawOp::Kind::Texture:
            if (op.factors)
                drawTexture(*op.texture, op.source, op.localDest, op.transform, op.opacity,
                            *op.factors, op.tint);
            else
                drawTexture(*op.texture, op.source, op.localDest, op.transform, op.opacity,
                            op.blend, op.flipX, op.tint);
            break;
        case DrawOp::Kind::Surface:
            drawSurface(*op.surface, op.localDest, op.transform, op.opacity, op.blend, op.flipX);
            break;
        case DrawOp::Kind::Fill:
            fill(op.colour);
            break;
        case DrawOp::Kind::Particle:
            (void)particle_sprites::draw(*this, *op.texture, op.side, op.transform, op.tint,
                                         op.opacity, op.factors.value_or(BlendFactors{}));
            break;
    }
}

PixelRect DrawOp::changedSince(const DrawOp& earlier) const {
    if (kind != Kind::Surface || surfaceVersion == earlier.surfaceVersion) return {};
    if (!untransformed) return box;
    const std::optional<PixelRect> changed = surface->changedSince(earlier.surfaceVersion);
    if (!changed) return box;
    return intersect({changed->x + offsetX, changed->y + offsetY, changed->width, changed->height},
                     box);
}

bool DrawOp::coversOpaquely(const PixelRect& area) const {
    if (kind != Kind::Texture || opacity != 255 || blend != Blend::Normal || factors ||
        !(tint == Color3B{}) || alphaOnly || (clip && intersect(*clip, area) != area) ||
        intersect(box, area) != area)
        return false;
    if (texture->isOpaque()) return axisAligned;
    return untransformed &&
           texture->opaqueOver({area.x - offsetX, area.y - offsetY, area.width, area.height});
}

std::optional<std::uint32_t> DrawOp::solidColourOver(const PixelRect& whole) const {
    if (blend != Blend::Normal || factors || alphaOnly || !(tint == Color3B{}) || box != whole ||
        (clip && intersect(*clip, whole) != whole))
        return std::nullopt;
    if (kind == Kind::Fill) return premultiplied(colour);
    if (kind != Kind::Texture || !untransformed || !texture->isOpaqueUniform()) return std::nullopt;
    return fadedPixel(texture->pixels()[0], opacity);
}

bool DrawOp::sameDraw(const DrawOp& o) const {
    const auto sameAffine = [](const Affine& a, const Affine& b) {
        return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
    };
    return hash == o.hash && kind == o.kind && texture.get() == o.texture.get() &&
           textureVersion == o.textureVersion && surface == o.surface && source == o.source &&
           localDest.origin.x == o.localDest.origin.x &&
           localDest.origin.y == o.localDest.origin.y &&
           localDest.size.width == o.localDest.size.width &&
           localDest.size.height == o.localDest.size.height && sameAffine(transform, o.transform) &&
           side == o.side && opacity == o.opacity && blend == o.blend && factors == o.factors &&
           flipX == o.flipX && alphaOnly == o.alphaOnly && tint == o.tint &&
           colour.r == o.colour.r && colour.g == o.colour.g && colour.b == o.colour.b &&
           colour.a == o.colour.a && clip == o.clip && box == o.box;
}

void DrawOp::computeHash() {
    std::uint64_t h = std::uint64_t(kind);
    h = mix(h, reinterpret_cast<std::uintptr_t>(texture.get()));
    h = mix(h, textureVersion);
    h = mix(h, reinterpret_cast<std::uintptr_t>(surface));
    for (const int v :
         {source.x, source.y, source.width, source.height, box.x, box.y, box.width, box.height})
        h = mix(h, std::uint32_t(v));
    for (const float f :
         {localDest.origin.x, localDest.origin.y, localDest.size.width, localDest.size.height,
          transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty, side})
        h = mix(h, bitsOf(f));
    h = mix(h, std::uint64_t(opacity) | std::uint64_t(blend) << 8 | std::uint64_t(flipX) << 16 |
                   std::uint64_t(alphaOnly) << 17 | std::uint64_t(tint.r) << 24 |
                   std::uint64_t(tint.g) << 32 | std::uint64_t(tint.b) << 40);
    if (factors)
        h = mix(h, std::uint64_t(factors->source) << 8 | std::uint64_t(factors->destination));
    h = mix(h, std::uint64_t(colour.r) | std::uint64_t(colour.g) << 8 |
                   std::uint64_t(colour.b) << 16 | std::uint64_t(colour.a) << 24);
    if (clip)
        for (const int v : {clip->x, clip->y, clip->width, clip->height})
            h = mix(h, std::uint32_t(v));
    hash = h;
}

}  // namespace eng
