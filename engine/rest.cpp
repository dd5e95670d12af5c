#include "engine/rest.h"

#include <algorithm>
#include <limits>

#include "engine/detail/background_saves.h"
#include "engine/director.h"

namespace eng {

namespace {

// A save finishing on the worker is reported from a frame: while one is pending, frames are asked
// for this often.
constexpr double kSavePollSeconds = 0.02;
constexpr double kNever = std::numeric_limits<double>::infinity();

// The soonest timer under `node`, stopping early at 0 (something moves there).
double soonestChange(const Node& node, double soonest) {
    if (node.runningActionCount() > 0) return 0;
    soonest = std::min(soonest, node.secondsUntilNextTimer());
    for (const Ref<Node>& child : node.children()) {
        if (soonest <= 0) break;
        soonest = soonestChange(*child, soonest);
    }
    return soonest;
}

}  // namespace

std::optional<double> secondsUntilNextChange() {
    const Director& d = director();
    if (!d.isAnimating()) return std::nullopt;
    if (d.isFading()) return 0;
    double soonest = saves::pending() ? kSavePollSeconds : kNever;
    if (const Scene* scene = d.runningScene()) soonest = soonestChange(*scene, soonest);
    if (soonest == kNever) return std::nullopt;
    return soonest;
}

}  // namespace eng
