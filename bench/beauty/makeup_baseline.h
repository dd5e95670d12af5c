// The makeup benchmarks' baselines: one picture drawn by pixman directly, its transform set up
// front and nothing else per draw, so that an engine figure reads as a ratio to what pixman costs
// for the same pixels.
#pragma once

#include <pixman.h>

#include <cmath>
#include <cstdint>

#include "engine/math.h"
#include "engine/texture.h"

namespace vn::bench {

struct BaselineDraw {
    pixman_image_t* image = nullptr;  // owned: release() drops it
    pixman_image_t* mask = nullptr;
    bool translated = false;
    int x = 0, y = 0, width = 0,
        height = 0;  // target box (or the picture's position when translated)
    int sourceX = 0, sourceY = 0;
};

// Maps a width x height picture's pixels (y down) onto a node's content rectangle `size` (points,
// y up) placed by `world`, then to the target's pixels.
inline eng::Affine pictureToTarget(int width, int height, eng::Size size, bool flipX,
                                   const eng::Affine& world, const eng::Affine& pointsToPixels) {
    const float sx = size.width / float(width), sy = size.height / float(height);
    const eng::Affine local = flipX ? eng::Affine{-sx, 0, 0, -sy, size.width, size.height}
                                    : eng::Affine{sx, 0, 0, -sy, 0, size.height};
    return pointsToPixels * world * local;
}

// Draws `part` of a width x height picture (`pixels`, premultiplied ARGB32) through `toTarget`,
// which maps the picture's pixels (y down) to the target's pixels.
inline BaselineDraw prepareDraw(const std::uint32_t* pixels, int width, int height,
                                eng::PixelRect part, const eng::Affine& toTarget,
                                std::uint8_t opacity = 255) {
    BaselineDraw d;
    d.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                       const_cast<std::uint32_t*>(pixels), width * 4);
    if (opacity < 255) {
        const pixman_color_t c{0, 0, 0, std::uint16_t(opacity * 257)};
        d.mask = pixman_image_create_solid_fill(&c);
    }
    const eng::Affine& m = toTarget;
    if (m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::round(m.tx) &&
        m.ty == std::round(m.ty)) {
        d.translated = true;
        d.x = int(m.tx);
        d.y = int(m.ty);
        d.width = part.width;
        d.height = part.height;
        d.sourceX = part.x;
        d.sourceY = part.y;
        return d;
    }
    const eng::Affine inv = m.inverse();
    const pixman_f_transform f{{{inv.a, inv.c, inv.tx}, {inv.b, inv.d, inv.ty}, {0, 0, 1}}};
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &f);
    pixman_image_set_transform(d.image, &fixed);
    pixman_image_set_filter(d.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    const eng::Rect box =
        m.applyRect({{float(part.x), float(part.y)}, {float(part.width), float(part.height)}});
    d.x = int(std::floor(box.minX()));
    d.y = int(std::floor(box.minY()));
    d.width = int(std::ceil(box.maxX())) - d.x;
    d.height = int(std::ceil(box.maxY())) - d.y;
    return d;
}

inline void composite(const BaselineDraw& d, pixman_op_t op, pixman_image_t* target) {
    if (d.translated)
        pixman_image_composite32(op, d.image, d.mask, target, d.sourceX, d.sourceY, 0, 0,
                                 d.x + d.sourceX, d.y + d.sourceY, d.width, d.height);
    else
        pixman_image_composite32(op, d.image, d.mask, target, d.x, d.y, 0, 0, d.x, d.y, d.width,
                                 d.height);
}

inline void release(BaselineDraw& d) {
    if (d.image) pixman_image_unref(d.image);
    if (d.mask) pixman_image_unref(d.mask);
    d = {};
}

}  // namespace vn::bench
