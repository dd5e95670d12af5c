/*
 * Flattens a JSON node tree into a list of controls, each with its box cut down to the part that
 * shows, then compares the controls pairwise and records the pairs that share area. checkDump
 * drives this: collect walks the tree depth first, a parent before its children, and that order
 * carries over to the pairs. A table of accepted overlaps only attaches a reason to a pair; the
 * pair is still reported. describe turns one recorded pair into a line of text.
 */
#include "tools/layout_check/layout_check.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace layout {

namespace {

constexpr Box kScreen = {0, 0, 768, 1024};

// Pictures the scenes hit-test as buttons, tools, arrows or panel items. Button widgets (the side
// panels' items) are controls whatever they show.
constexpr std::string_view kControlPictures[] = {
    // the level frame's corner buttons and the snapshot preview
    "settings.png",
    "camera.png",
    "More_games.png",
    "nextlevelButton.png",
    "refresh.png",
    "level.png",
    "sound.png",
    "mute.png",
    "share.png",
    "close.png",
    // main menu, writing page, level map
    "main_Key.png",
    "Main_sound.png",
    "Main_mute.png",
    "skip.png",
    "home.png",
    "LevelButton_*.png",
    // the levels' tools, arrows and choices
    "btmtool*.png",
    "MainButton_*.png",
    "Dressup_MainButton_*.png",
    "Pnl_Comb.png",
    "Pnl_ColorBrush.png",
    "Pnl_Ribin.png",
    "Btm_next.png",
    "nextprev.png",
    "Selection_*.png",
    "pnl_Pattern_*.png",
    "Box_close.png",
    "Mail.png",
};

struct KnownOverlap {
    std::string_view scene;          // empty: every scene
    std::string_view first, second;  // picture patterns (extended: "@(a|b).png")
    bool stacked;                    // known only while both boxes are the same
    std::string_view reason;
};

// Overlaps that follow from the game's own positions and cannot be taken away by a picture.
constexpr KnownOverlap kKnownOverlaps[] = {
    {"", "@(refresh|level|sound|mute).png", "@(refresh|level|sound|mute|settings).png", true,
     "the folded settings buttons wait under the settings button and react only once it has "
     "folded them out"},
};

// The pattern must fit the whole name, so "level.png" does not match "nextlevelButton.png".
// FNM_EXTMATCH, a GNU extension, is what makes the "@(a|b)" form work. The view is copied because
// fnmatch needs a terminated string.
[[nodiscard]] bool matches(std::string_view pattern, const std::string& picture) {
    return fnmatch(std::string(pattern).c_str(), picture.c_str(), FNM_EXTMATCH) == 0;
}

[[nodiscard]] bool isControl(const nlohmann::json& node, const std::string& picture) {
    if (node.value("kind", "") == "Button") return true;
    return std::any_of(std::begin(kControlPictures), std::end(kControlPictures),
                       [&](std::string_view pattern) { return matches(pattern, picture); });
}

// Boxes that lie apart give an inverted result: {0,0,10,10} and {20,0,30,10} give {20,0,10,10}.
// Test it with hasArea before using its size.
[[nodiscard]] Box intersection(const Box& a, const Box& b) {
    return {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]), std::min(a[3], b[3])};
}

// The comparisons are strict, so boxes that only share an edge do not overlap.
[[nodiscard]] bool hasArea(const Box& b) { return b[2] > b[0] && b[3] > b[1]; }

void collect(const nlohmann::json& node, const Box& clip, std::vector<Control>& controls) {
    // An invisible node hides its whole subtree, whereas zero opacity below drops only the node
    // itself and its children are still visited.
    if (!node.value("visible", true)) return;
    // A missing or short box throws here, which checkDump turns into an error for the whole dump.
    const auto& rawBox = node.at("box");
    const Box box = {rawBox.at(0).get<double>(), rawBox.at(1).get<double>(),
                     rawBox.at(2).get<double>(), rawBox.at(3).get<double>()};
    const std::string picture = node.value("picture", "");
    const Box shown = intersection(box, clip);
    if (node.value("opacity", 255) > 0 && hasArea(shown) && isControl(node, picture))
        controls.push_back({picture, shown});
    // A scroll view hands touches only to what shows inside it.
    const Box inner = node.value("kind", "") == "ScrollView" ? shown : clip;
    for (const auto& child : node.value("children", nlohmann::json::array()))
        collect(child, inner, controls);
}

[[nodiscard]] std::string knownReason(std::string_view scene, const Control& a, const Control& b) {
    for (const KnownOverlap& k : kKnownOverlaps) {
        if (!k.scene.empty() && k.scene != scene) continue;
        // The boxes compared are the clipped ones, and they must be exactly equal; once a stacked
        // pair moves apart, a remaining overlap counts as unknown.
        if (k.stacked && a.box != b.box) continue;
        // Both orders are tried, so an entry holds whichever control is drawn first.
        if ((matches(k.first, a.picture) && matches(k.second, b.picture)) ||
            (matches(k.first, b.picture) && matches(k.second, a.picture)))
            return std::string(k.reason);
    }
    return {};
}

[[nodiscard]] std::string boxText(const Box& b) {
    char text[96];
    std::snprintf(text, sizeof text, "[%.0f %.0f %.0f %.0f]", b[0], b[1], b[2], b[3]);
    return text;
}

}  // namespace

SceneLayout checkDump(std::string_view dumpJson) {
    SceneLayout result;
    try {
        const nlohmann::json dump = nlohmann::json::parse(dumpJson);
        result.scene = dump.at("scene").get<std::string>();
        collect(dump.at("root"), kScreen, result.controls);
    } catch (const nlohmann::json::exception& e) {
        // Controls collected before the failure stay in the result, so callers must look at error
        // first.
        result.error = e.what();
        return result;
    }
    for (std::size_t i = 0; i < result.controls.size(); ++i) {
        // Starting at i + 1 visits each pair once and keeps the earlier drawn control first.
        for (std::size_t j = i + 1; j < result.controls.size(); ++j) {
            const Control& a = result.controls[i];
            const Control& b = result.controls[j];
            const Box shared = intersection(a.box, b.box);
            if (!hasArea(shared)) continue;
            // For {0,0,100,50} and {80,10,200,90} the shared box is {80,10,100,50}, recorded as 20
            // by 40.
            result.overlaps.push_back({a, b, shared[2] - shared[0], shared[3] - shared[1],
                                       knownReason(result.scene, a, b)});
        }
    }
    return result;
}

std::string describe(const Overlap& o, std::string_view scene) {
    char size[64];
    // Sizes are rounded to whole points, so an overlap 0.4 wide prints as 0.
    std::snprintf(size, sizeof size, " overlap by %.0f x %.0f", o.width, o.height);
    std::string line = std::string(scene) + ": " + o.first.picture + " " + boxText(o.first.box) +
                       " and " + o.second.picture + " " + boxText(o.second.box) + size;
    if (!o.knownBecause.empty()) line += " (known: " + o.knownBecause + ")";
    return line;
}

}  // namespace layout
