// The draws of a render context through the pixman compositor (surfaces are in surface.cpp, the
// recorded draw list in draw_list.cpp). A draw maps the visible part of a picture (its source
// rectangle cut to the measured opaque bounds) through node, world and pixel transforms into the
// target: an integer translation goes through pixman's untransformed fast paths, anything else
// through a bilinear-filtered transform. Steady-state draws allocate nothing: opacity masks are
// cached.
#include "engine/render.h"

#include <pixman.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/detail/affine_draw.h"
#include "engine/detail/over_copy.h"
#include "engine/detail/pixel_words.h"

namespace eng {

namespace {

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

// The images and pixels are those kept (`stored`, in the picture's pixels); width, height and
// opaque measure the whole picture, whose pixels outside `stored` are transparent.
struct Picture {
    pixman_image_t* image;          // drawn untransformed
    pixman_image_t* transformable;  // carries the transform of other draws
    const std::uint32_t* pixels;
    int width, height;
    PixelRect opaque;
    PixelRect stored;
    const Texture* texture = nullptr;  // keeps the image of a part drawn transformed
    // Resampled to the frame's scale: within half a pixel of its size it is drawn as a copy.
    bool copiedNearItsSize = false;
};

Picture pictureOf(const Texture& texture) {
    return {texture.storedImage(),  texture.storedTransformableImage(),
            texture.storedPixels(), texture.width(),
            texture.height(),       texture.opaqueBounds(),
            texture.stored(),       &texture,
            texture.isResampled()};
}

Picture pictureOf(const Surface& surface) {
    return {surface.image(),
            surface.transformableImage(),
            surface.data(),
            surface.width(),
            surface.height(),
            surface.drawnBounds(),
            {0, 0, surface.width(), surface.height()}};
}

bool near(float v, float target) { return std::fabs(v - target) < 1e-3f; }

bool nearInteger(float v) { return near(v, std::round(v)); }

// Where a draw lands in the target and what pixman composites to get it there.
struct Placement {
    PixelRect box;                     // target pixels covered, clipped to the target
    pixman_image_t* source = nullptr;  // borrowed from the picture
    bool wholeSource = true;           // the source is the whole picture, not a part of it
    bool translated = false;           // untransformed: source pixel = target pixel - offset
    bool rotated = false;              // neither translated nor axis-aligned: rotated or sheared
    int offsetX = 0, offsetY = 0;
    int storedX = 0, storedY = 0;  // the picture pixel at the source image's (0, 0), untransformed
    pixman_transform_t targetToSource{};  // set on the source for transformed draws

    Placement() = default;
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    // Composites into `dest`, whose pixel (0, 0) is target pixel (originX, originY).
    void composite(pixman_op_t op, pixman_image_t* mask, pixman_image_t* dest, int originX = 0,
                   int originY = 0) const {
        if (!translated && !rotated &&
            !(op == PIXMAN_OP_OVER || op == PIXMAN_OP_SRC || (op == PIXMAN_OP_ADD && !mask))) {
            compositeScaledThroughTile(op, mask, dest, originX, originY);
            return;
        }
        const int srcX = translated ? box.x - offsetX - storedX : box.x;
        const int srcY = translated ? box.y - offsetY - storedY : box.y;
        pixman_image_composite32(op, source, mask, dest, srcX, srcY, 0, 0, box.x - originX,
                                 box.y - originY, box.width, box.height);
    }

  private:
    // pixman lays a scaled picture over, copies it or adds it through fast paths; any other
    // operator (erasing, a tint's parts) takes its general path, whose reader of scaled pictures
    // asks the heap for a buffer at every call. So the scaled pixels are copied tile by tile into
    // one kept tile and composited from there unscaled, which gives the same pixels.
    void compositeScaledThroughTile(pixman_op_t op, pixman_image_t* mask, pixman_image_t* dest,
                                    int originX, int originY) const {
        constexpr int kTileWidth = 512, kTileHeight = 64;
        static std::vector<std::uint32_t> pixels(std::size_t(kTileWidth) * kTileHeight);
        static pixman_image_t* const tile = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, kTileWidth, kTileHeight, pixels.data(), kTileWidth * 4);
        for (int y = box.y; y < box.y + box.height; y += kTileHeight)
            for (int x = box.x; x < box.x + box.width; x += kTileWidth) {
                const int width = std::min(kTileWidth, box.x + box.width - x);
                const int height = std::min(kTileHeight, box.y + box.height - y);
                pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, tile, x, y, 0, 0, 0, 0,
                                         width, height);
                pixman_image_composite32(op, tile, mask, dest, 0, 0, 0, 0, x - originX, y - originY,
                                         width, height);
            }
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

    const bool pixelForPixel = near(toTarget.a, 1) && near(toTarget.d, 1) && near(toTarget.b, 0) &&
                               near(toTarget.c, 0) && nearInteger(toTarget.tx) &&
                               nearInteger(toTarget.ty);
    // A picture resampled to the frame's scale lands within half a pixel of its own size (its
    // sides were rounded to whole pixels) wherever its node stands: it is copied, centred on
    // where it belongs, so that it looks the same wherever it is drawn.
    const auto withinHalfAPixel = [](float scale, int pixels) {
        return scale > 0 && std::fabs(scale - 1) * float(pixels) <= 0.5f;
    };
    const bool nearItsSize = picture.copiedNearItsSize && near(toTarget.b, 0) &&
                             near(toTarget.c, 0) && withinHalfAPixel(toTarget.a, source.width) &&
                             withinHalfAPixel(toTarget.d, source.height);
    if (pixelForPixel || nearItsSize) {
        // Where the source's middle lands, less where it is in the picture (the translation
        // itself when the scale is one).
        const float middleX = pixelForPixel ? 0 : float(source.x) + float(source.width) / 2;
        const float middleY = pixelForPixel ? 0 : float(source.y) + float(source.height) / 2;
        placement.translated = true;
        placement.offsetX =
            pixelCoordinate(std::round(toTarget.a * middleX + toTarget.tx - middleX));
        placement.offsetY =
            pixelCoordinate(std::round(toTarget.d * middleY + toTarget.ty - middleY));
        placement.box = intersect({visible.x + placement.offsetX, visible.y + placement.offsetY,
                                   visible.width, visible.height},
                                  targetRect);
        placement.storedX = picture.stored.x;
        placement.storedY = picture.stored.y;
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
    placement.rotated = !axisAligned;
    if (boxOnly) return true;

    // Outside the opaque bounds every pixel is transparent, so the whole picture may be sampled
    // when the source holds them. So it may for an axis-aligned draw, whose box holds only the
    // source rectangle: at a cut edge its samples take in the picture's next pixels (a growing
    // bar's own fill), and no part image is made each time a bar grows by a pixel. A rotated
    // draw's box reaches past the part, which is then seen only through the texture's image of it
    // (surfaces are always drawn whole).
    const bool wholePicture = axisAligned || (visible.width == picture.opaque.width &&
                                              visible.height == picture.opaque.height);
    assert(wholePicture || picture.texture);
    Affine targetToPicture = toTarget.inverse();
    placement.wholeSource = wholePicture;
    // The source image's (0, 0) as a pixel of the picture, or of the part.
    int shiftX = picture.stored.x, shiftY = picture.stored.y;
    if (wholePicture) {
        placement.source = picture.transformable;
    } else {
        placement.source = picture.texture->partImage(source);
        targetToPicture = Affine::translation(-float(source.x), -float(source.y)) * targetToPicture;
        const PixelRect kept = intersect(source, picture.stored);
        shiftX = kept.x - source.x;
        shiftY = kept.y - source.y;
    }
    const pixman_f_transform inverse{{{targetToPicture.a, targetToPicture.c, targetToPicture.tx},
                                      {targetToPicture.b, targetToPicture.d, targetToPicture.ty},
                                      {0, 0, 1}}};
    // A picture placed so far out that pixman's 16.16 fixed point cannot hold the mapping would
    // only be sampled past its edge; it is not drawn.
    if (!pixman_transform_from_pixman_f_transform(&placement.targetToSource, &inverse) ||
        !affine::shiftSource(placement.targetToSource, shiftX, shiftY))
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

// A rotated picture drawn whole with the normal blend goes through the affine loop instead of
// pixman's general path; false where pixman must draw it. `pixels` are the target's, whose change
// in the box the caller has recorded.
bool overRotated(const Placement& placement, const Picture& picture, std::uint8_t opacity,
                 std::uint32_t* pixels, int targetWidth) {
    if (!affine::kAvailable || !placement.rotated || !placement.wholeSource) return false;
    const PixelRect& kept = picture.stored;
    const PixelRect opaque{picture.opaque.x - kept.x, picture.opaque.y - kept.y,
                           picture.opaque.width, picture.opaque.height};
    affine::over(pixels, targetWidth, placement.box,
                 {picture.pixels, kept.width, kept.height, opaque, 0, {}}, placement.targetToSource,
                 opacity);
    return true;
}

// A picture drawn one pixel to one pixel with the normal blend at full opacity goes through the
// engine's own over loop where the machine runs it; false where pixman must draw it; `pixels` as
// for overRotated.
bool overUntransformed(const Placement& placement, const Picture& picture, pixman_image_t* mask,
                       std::uint32_t* pixels, int targetWidth) {
    if (!placement.translated || mask || !over_copy::available()) return false;
    over_copy::over(pixels, targetWidth, placement.box, picture.pixels, picture.stored.width,
                    placement.offsetX + placement.storedX, placement.offsetY + placement.storedY);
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

}  // namespace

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
    const Picture picture = pictureOf(texture);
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
        op.axisAligned = !placement.rotated;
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
    std::uint32_t* const pixels = target_.pixelsChangedIn(placement.box);

    pixman_image_t* mask = opacityMask(opacity);
    const bool tinted = !(tint == Color3B{}) && blend != Blend::Erase;
    const auto composite = [&] {
        if (alphaOnly_ && blend != Blend::Erase) {
            compositeAlphaOnly(placement, mask, blend, target_);
            return;
        }
        if (!tinted && blend == Blend::Normal &&
            (overUntransformed(placement, picture, mask, pixels, target_.width()) ||
             overRotated(placement, picture, opacity, pixels, target_.width())))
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
    const Picture picture = pictureOf(texture);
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
    const Picture picture = pictureOf(surface);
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
    std::uint32_t* const pixels = target_.pixelsChangedIn(placement.box);
    pixman_image_t* mask = opacityMask(opacity);
    if (alphaOnly_ && blend != Blend::Erase)
        compositeAlphaOnly(placement, mask, blend, target_);
    else if (blend != Blend::Normal ||
             !(overUntransformed(placement, picture, mask, pixels, target_.width()) ||
               overRotated(placement, picture, opacity, pixels, target_.width())))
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

}  // namespace eng
