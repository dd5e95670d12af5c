// The benchmarks' baselines: one picture drawn by pixman directly, its transform set up front and
// nothing else per draw, so that an engine figure reads as a ratio to what pixman costs for the
// same pixels; and a whole frame of a scene's visible pictures drawn that way.
#pragma once

#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/canvas.h"
#include "engine/director.h"
#include "engine/math.h"
#include "engine/sprite.h"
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

// Every node of the tree under `node` that is shown, in drawing order.
inline void collectVisible(const eng::Node& node, std::vector<const eng::Node*>& out) {
    if (!node.isVisible()) return;
    out.push_back(&node);
    for (const eng::Node* child : node.childrenInDrawOrder()) collectVisible(*child, out);
}

// The frame's draw list composited by pixman into a frame-sized target: every visible picture of
// the tree under `root` as it stands when this is made (sprites by their opaque bounds, as the
// engine draws them, or whole without opaqueOnly; canvases whole). Owns its pixman images; the
// pictures stay the scene's.
class FrameBaseline {
  public:
    FrameBaseline(const eng::Node& root, float pixelsPerPoint, bool opaqueOnly = true)
        : width_(eng::director().frameWidth()),
          height_(eng::director().frameHeight()),
          pixels_(std::size_t(width_) * std::size_t(height_)),
          target_(pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(),
                                           width_ * 4)) {
        const eng::Affine toPixels{pixelsPerPoint, 0, 0, -pixelsPerPoint, 0, float(height_)};
        std::vector<const eng::Node*> nodes;
        collectVisible(root, nodes);
        for (const eng::Node* node : nodes) {
            const eng::Affine world = node->nodeToWorld();
            if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node);
                sprite && sprite->texture()) {
                const eng::Texture& t = *sprite->texture();
                const eng::PixelRect part =
                    opaqueOnly ? t.opaqueBounds() : eng::PixelRect{0, 0, t.width(), t.height()};
                pictures_.push_back(t.wholePixels());
                draws_.push_back(
                    prepareDraw(pictures_.back().data(), t.width(), t.height(), part,
                                pictureToTarget(t.width(), t.height(), sprite->contentSize(),
                                                sprite->flipX(), world, toPixels),
                                sprite->opacity()));
            } else if (const auto* canvas = dynamic_cast<const eng::Canvas*>(node)) {
                const eng::Surface& s = canvas->surface();
                draws_.push_back(
                    prepareDraw(s.data(), s.width(), s.height(), {0, 0, s.width(), s.height()},
                                pictureToTarget(s.width(), s.height(), canvas->contentSize(), false,
                                                world, toPixels)));
            }
        }
    }
    FrameBaseline(const FrameBaseline&) = delete;
    FrameBaseline& operator=(const FrameBaseline&) = delete;
    ~FrameBaseline() {
        for (BaselineDraw& d : draws_) release(d);
        pixman_image_unref(target_);
    }

    // One frame: the target cleared to opaque black, then every picture over it.
    void compositeFrame() {
        pixman_fill(pixels_.data(), width_, 32, 0, 0, width_, height_, 0xff000000);
        for (const BaselineDraw& d : draws_) composite(d, PIXMAN_OP_OVER, target_);
    }
    [[nodiscard]] const std::uint32_t* pixels() const { return pixels_.data(); }
    [[nodiscard]] std::size_t pictures() const { return draws_.size(); }

  private:
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
    pixman_image_t* target_;
    std::vector<std::vector<std::uint32_t>> pictures_;  // each sprite's picture, whole
    std::vector<BaselineDraw> draws_;
};

}  // namespace vn::bench
