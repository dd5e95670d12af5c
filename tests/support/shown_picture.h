// Pixel checks of what a child sees: how much of a node's own picture the last frame shows where
// the node is drawn. The picture's solid inner pixels (opaque with an opaque neighbourhood, so that
// filtering at edges cannot blur a sample) are mapped through the node's box on the screen and
// compared with the frame's colour there. For nodes drawn unturned and unmirrored.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/node.h"
#include "engine/texture.h"

namespace vn::test {

// The share (0 to 1) of `picture`'s solid pixels that the frame shows in their own colour when the
// picture is drawn over `node`'s box; 0 when the picture cannot be read or nothing is solid.
[[nodiscard]] inline double shownShare(const eng::Node& node, std::string_view picture) {
    const auto bytes = eng::files::readAsset(picture);
    const auto texture = bytes ? eng::decodePng(*bytes, picture) : nullptr;
    if (!texture) return 0;
    const auto solid = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u < 0 || v < 0 || u >= texture->width() || v >= texture->height()) return false;
                if ((texture->pixel(u, v) >> 24) != 0xff) return false;
            }
        return true;
    };
    const eng::Rect box = node.worldBoundingBox();
    const float scaleX = box.size.width / float(texture->width());
    const float scaleY = box.size.height / float(texture->height());
    int samples = 0, agreeing = 0;
    for (int v = 0; v < texture->height(); v += 2) {
        for (int u = 0; u < texture->width(); u += 2) {
            if (!solid(u, v)) continue;
            const eng::Vec2 at{box.minX() + (float(u) + 0.5f) * scaleX,
                               box.maxY() - (float(v) + 0.5f) * scaleY};
            const eng::Surface& frame = eng::director().frame();
            const float ppp = eng::director().options().pixelsPerPoint;
            const int x = int(at.x * ppp), y = int(float(frame.height()) - at.y * ppp);
            if (x < 0 || y < 0 || x >= frame.width() || y >= frame.height()) continue;
            const eng::Color4B seen = frame.colourAt(x, y);
            const std::uint32_t want = texture->pixel(u, v);
            const int dr = int(seen.r) - int((want >> 16) & 0xff);
            const int dg = int(seen.g) - int((want >> 8) & 0xff);
            const int db = int(seen.b) - int(want & 0xff);
            ++samples;
            if (std::abs(dr) <= 24 && std::abs(dg) <= 24 && std::abs(db) <= 24) ++agreeing;
        }
    }
    return samples ? double(agreeing) / samples : 0;
}

}  // namespace vn::test
