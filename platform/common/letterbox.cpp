/*
 * Fits the frame into the window at one scale for both axes and maps window positions back through
 * the resulting rectangle. The Letterbox keeps the frame size and density it was fitted with, and
 * the way back divides by them, so it has to be fitted again when the window, the frame or the
 * density changes.
 */
#include "platform/common/letterbox.h"

#include <algorithm>
#include <cmath>

#include "engine/texture.h"

namespace vn::platform {

Letterbox fitFrame(eng::Size window, eng::Size frame, float pixelsPerPoint) {
    Letterbox box{{}, frame, pixelsPerPoint};
    // The picture stays zero-sized here, for which toPoints gives nothing and toPointsClamped (0,
    // 0).
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0)
        return box;
    // The smaller ratio fits both sides: a 400 x 300 frame in a 1000 x 600 window gets min(2.5, 2)
    // = 2, so 800 x 600 with bars of 100 left and right.
    const float scale = std::min(window.width / frame.width, window.height / frame.height);
    const eng::Size shown = frame * scale;
    box.picture = {{(window.width - shown.width) / 2, (window.height - shown.height) / 2}, shown};
    return box;
}

int densityForWindow(eng::Size windowPixels, eng::Size visible) {
    if (visible.width <= 0 || visible.height <= 0) return 1;
    const float scale =
        std::min(windowPixels.width / visible.width, windowPixels.height / visible.height);
    const bool doubleFits = std::lround(visible.width * 2) <= eng::kMaxTextureSide &&
                            std::lround(visible.height * 2) <= eng::kMaxTextureSide;
    return scale >= 1.5f && doubleFits ? 2 : 1;
}

std::optional<eng::Vec2> Letterbox::toPoints(eng::Vec2 window) const {
    // Both edges are the picture's: a position on its far edge is the scene's top or right edge.
    const bool onPicture = window.x >= picture.minX() && window.x <= picture.maxX() &&
                           window.y >= picture.minY() && window.y <= picture.maxY();
    if (picture.size.width <= 0 || !onPicture) return std::nullopt;
    return toPointsClamped(window);
}

eng::Vec2 Letterbox::toPointsClamped(eng::Vec2 window) const {
    if (picture.size.width <= 0 || picture.size.height <= 0) return {};
    const float x = std::clamp(window.x, picture.minX(), picture.maxX());
    const float y = std::clamp(window.y, picture.minY(), picture.maxY());
    const float pixelX = (x - picture.minX()) * frame.width / picture.size.width;
    const float pixelY = (y - picture.minY()) * frame.height / picture.size.height;
    // Window y counts down and scene y up, so the picture's top edge (pixelY 0) becomes the full
    // height in points.
    return {pixelX / pixelsPerPoint, (frame.height - pixelY) / pixelsPerPoint};
}

}  // namespace vn::platform
