// Touches and touch listeners. Touches are delivered one by one; locations are in design points.
// The director asks listeners topmost-drawn first; a listener whose began returns true claims the
// touch and receives its moved, ended or cancelled events; if it swallows, nobody below is asked.
#pragma once

#include <functional>

#include "engine/math.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;          // now
    Vec2 previousLocation;  // at the previous event of this touch
    Vec2 startLocation;     // where it began
};

struct TouchListener {
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
    std::function<void(const Touch&)> cancelled;
    bool swallow = true;
};

inline constexpr int kKeyBack = 6;

}  // namespace eng
