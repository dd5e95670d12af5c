// Where the frame goes in the window: the largest rectangle of the frame's shape that fits,
// centred, with bars on the other sides; and the way back from a window position to the scene's
// points. Pure arithmetic, in whatever unit the window size is given (window coordinates or
// pixels).
#pragma once

#include <optional>

#include "engine/math.h"

namespace vn::platform {

struct Letterbox {
    eng::Rect picture;  // in window units, y down from the window's top-left corner
    eng::Size frame;    // the frame's size in pixels
    float pixelsPerPoint = 1;

    // The point of the scene (y up) under a window position, or nothing in the bars.
    [[nodiscard]] std::optional<eng::Vec2> toPoints(eng::Vec2 window) const;
    // The same, with positions in the bars moved to the nearest edge of the picture.
    [[nodiscard]] eng::Vec2 toPointsClamped(eng::Vec2 window) const;
};

[[nodiscard]] Letterbox fitFrame(eng::Size window, eng::Size frame, float pixelsPerPoint);

// The frame's pixels a point for a window of `windowPixels` (its drawable size, which a HiDPI
// display makes larger than its size in window coordinates) showing `visible` points: 2 from
// one and a half window pixels a point, else 1 (and 1 when a frame of twice the visible size
// could not be made).
[[nodiscard]] int densityForWindow(eng::Size windowPixels, eng::Size visible);

}  // namespace vn::platform
