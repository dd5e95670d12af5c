// The layout check: reads a node dump of one scene (the runners' `dump FILE`) and lists every pair
// of touchable controls whose boxes overlap, since a tap in the shared part reaches both. Which
// pictures are controls, and which overlaps are known to come from the game's own positions, is
// data in layout_check.cpp. Shares no code with the game; the playthrough suite and the
// layout-check tool call it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace layout {

// A rectangle in design points: min x, min y, max x, max y.
using Box = std::array<double, 4>;

struct Control {
    std::string picture;
    Box box{};
};

struct Overlap {
    Control first, second;  // in drawing order
    double width = 0, height = 0;
    std::string knownBecause;  // empty when the overlap is not a known one
};

struct SceneLayout {
    std::string scene;
    std::vector<Control> controls;
    std::vector<Overlap> overlaps;
    std::string error;  // the dump could not be read
};

// The controls of the dump (shown, not transparent, inside the screen and inside the scroll view
// that holds them) and the overlaps between any two of them.
[[nodiscard]] SceneLayout checkDump(std::string_view dumpJson);

// One line per overlap: "Scene: a [box] and b [box] overlap by W x H" and, when known, its reason.
[[nodiscard]] std::string describe(const Overlap& overlap, std::string_view scene);

}  // namespace layout
