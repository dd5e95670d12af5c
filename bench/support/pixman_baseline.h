// The baseline of the frame benchmarks: the draw list of a running scene composited by pixman
// directly into a frame of the same size, with one prepared pixman image per picture and every
// transform set up front, so nothing but the composites is left per frame. The baseline owns its
// pixman images and target; the textures stay the scene's.
#pragma once

#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/director.h"
#include "engine/sprite.h"

namespace vn::bench {

// One sprite of the scene as the frame would draw it.
struct DrawItem {
    const eng::Texture* texture;
    eng::Affine world;
    eng::Size size;
    std::uint8_t opacity;
    bool flipX;
};

inline void collectDrawList(const eng::Node& node, const eng::Affine& parentWorld,
                            std::vector<DrawItem>& out) {
    if (!node.isVisible()) return;
    const eng::Affine world = parentWorld * node.nodeToParent();
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(&node); sprite && sprite->texture())
        out.push_back(
            {sprite->texture(), world, sprite->contentSize(), sprite->opacity(), sprite->flipX()});
    for (const eng::Node* child : node.childrenInDrawOrder()) collectDrawList(*child, world, out);
}

class PixmanBaseline {
  public:
    // The running scene's draw list at pixel scale ppp. opaqueOnly composites each picture's
    // opaque bounds, as the engine does, instead of all of it.
    PixmanBaseline(float ppp, bool opaqueOnly) {
        std::vector<DrawItem> items;
        collectDrawList(*eng::director().runningScene(), {}, items);
        width_ = eng::director().frameWidth();
        height_ = eng::director().frameHeight();
        pixels_.resize(std::size_t(width_) * std::size_t(height_));
        target_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
        const eng::Affine toPixels{ppp, 0, 0, -ppp, 0, float(height_)};
        for (const DrawItem& item : items) draws_.push_back(prepare(item, toPixels, opaqueOnly));
    }
    ~PixmanBaseline() {
        for (const Draw& d : draws_) {
            pixman_image_unref(d.image);
            if (d.mask) pixman_image_unref(d.mask);
        }
        pixman_image_unref(target_);
    }
    PixmanBaseline(const PixmanBaseline&) = delete;
    PixmanBaseline& operator=(const PixmanBaseline&) = delete;

    // One frame: the target cleared to opaque black, then every picture over it in order.
    void compositeFrame() {
        pixman_fill(pixels_.data(), width_, 32, 0, 0, width_, height_, 0xff000000);
        for (const Draw& d : draws_) {
            if (d.translated)
                pixman_image_composite32(PIXMAN_OP_OVER, d.image, d.mask, target_, d.sourceX,
                                         d.sourceY, 0, 0, d.x + d.sourceX, d.y + d.sourceY, d.width,
                                         d.height);
            else
                pixman_image_composite32(PIXMAN_OP_OVER, d.image, d.mask, target_, d.x, d.y, 0, 0,
                                         d.x, d.y, d.width, d.height);
        }
    }
    [[nodiscard]] const std::uint32_t* pixels() const { return pixels_.data(); }
    [[nodiscard]] std::size_t drawCount() const { return draws_.size(); }

  private:
    struct Draw {
        pixman_image_t* image;
        pixman_image_t* mask;
        bool translated;
        int x, y, width, height;  // target box (or the picture's position when translated)
        int sourceX = 0, sourceY = 0;
    };

    static Draw prepare(const DrawItem& item, const eng::Affine& toPixels, bool opaqueOnly) {
        const eng::Texture& t = *item.texture;
        const float sx = item.size.width / float(t.width()),
                    sy = item.size.height / float(t.height());
        const eng::Affine local =
            item.flipX ? eng::Affine{-sx, 0, 0, -sy, item.size.width, item.size.height}
                       : eng::Affine{sx, 0, 0, -sy, 0, item.size.height};
        const eng::Affine m = toPixels * item.world * local;
        const eng::PixelRect part =
            opaqueOnly ? t.opaqueBounds() : eng::PixelRect{0, 0, t.width(), t.height()};
        Draw d{pixman_image_create_bits(PIXMAN_a8r8g8b8, t.width(), t.height(),
                                        const_cast<std::uint32_t*>(t.pixels()), t.width() * 4),
               nullptr,
               false,
               0,
               0,
               0,
               0};
        if (item.opacity < 255) {
            const pixman_color_t c{0, 0, 0, std::uint16_t(item.opacity * 257)};
            d.mask = pixman_image_create_solid_fill(&c);
        }
        if (m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::round(m.tx) &&
            m.ty == std::round(m.ty)) {
            d = {d.image, d.mask, true, int(m.tx), int(m.ty), part.width, part.height};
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

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
    pixman_image_t* target_ = nullptr;
    std::vector<Draw> draws_;
};

}  // namespace vn::bench
