// When the running scene will next look different without input: a runner that is told the scene
// is at rest sleeps until an event or the next timer instead of drawing frames that are all alike.
// Main thread, between frames.
#pragma once

#include <optional>

namespace eng {

// 0 while anything moves (an action runs, a timer fires every frame, a fade goes on) or a canvas
// save is still to be reported; otherwise the seconds until the soonest timer is due; nothing
// when only input can change the scene (or the frame loop is stopped).
[[nodiscard]] std::optional<double> secondsUntilNextChange();

}  // namespace eng
