// The asset list as the generator and the pack tests read it: a file name or printf pattern a line
// with the number range of each %d ("UseKnitting_%d_%d_%d.png 1-3 1-3 1-5"), "<- path" for a file
// copied into the pack, "written NAME" for a file the game writes itself (never in the pack); '#'
// starts a comment. Header-only and free of the game's code, so tools/artgen can share it.
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace assetlist {

using Index = std::array<int, 3>;

struct Entry {
    std::string pattern;
    std::vector<std::pair<int, int>> ranges;  // one per %d, at most three
    std::string copyFrom;                     // empty unless the file is copied
    bool writtenByGame = false;
    int line = 0;
};

struct ListedName {
    std::string name;
    Index index{};
};

namespace detail {
inline int countPlaceholders(const std::string& pattern) {
    int n = 0;
    for (std::size_t pos = pattern.find("%d"); pos != std::string::npos;
         pos = pattern.find("%d", pos + 2))
        ++n;
    return n;
}
}  // namespace detail

// Parses the list; on a malformed line sets error to "line N: why" and returns nothing.
[[nodiscard]] inline std::optional<std::vector<Entry>> parse(const std::string& text,
                                                             std::string& error) {
    std::vector<Entry> entries;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        // Names may hold a blank ("Indication Hand.png"), so a name runs up to ".ext".
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;
        Entry e;
        e.line = lineNo;
        std::size_t i = 0;
        if (tokens[0] == "written") {
            e.writtenByGame = true;
            i = 1;
        }
        std::string name;
        for (; i < tokens.size(); ++i) {
            name += (name.empty() ? "" : " ") + tokens[i];
            if (tokens[i].find('.') != std::string::npos) {
                ++i;
                break;
            }
        }
        e.pattern = name;
        for (; i < tokens.size(); ++i) {
            if (tokens[i] == "<-" && i + 1 < tokens.size()) {
                e.copyFrom = tokens[++i];
                continue;
            }
            int lo = 0, hi = 0;
            char dash = 0;
            if (std::sscanf(tokens[i].c_str(), "%d%c%d", &lo, &dash, &hi) != 3 || dash != '-' ||
                hi < lo) {
                error = "line " + std::to_string(lineNo) + ": bad range '" + tokens[i] + "'";
                return std::nullopt;
            }
            e.ranges.emplace_back(lo, hi);
        }
        // The game numbers its own files freely, so those need no ranges.
        const bool rangesFit =
            static_cast<int>(e.ranges.size()) == detail::countPlaceholders(e.pattern) ||
            (e.writtenByGame && e.ranges.empty());
        if (!rangesFit || e.ranges.size() > 3) {
            error = "line " + std::to_string(lineNo) + ": " + e.pattern + " needs one range per %d";
            return std::nullopt;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// Reads and parses the list file; error says which file or line failed.
[[nodiscard]] inline std::optional<std::vector<Entry>> read(const std::string& path,
                                                            std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto entries = parse(text.str(), error);
    if (!entries) error = path + ": " + error;
    return entries;
}

// The pattern with each %d replaced by the index's numbers in order.
[[nodiscard]] inline std::string formatName(const std::string& pattern, const Index& index) {
    std::string out;
    std::size_t slot = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0 && slot < index.size()) {
            out += std::to_string(index[slot++]);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Every file name an entry stands for, with the numbers it was made from.
[[nodiscard]] inline std::vector<ListedName> expand(const Entry& entry) {
    std::vector<ListedName> names;
    std::vector<std::pair<int, int>> r = entry.ranges;
    while (r.size() < 3) r.emplace_back(0, 0);
    for (int a = r[0].first; a <= r[0].second; ++a)
        for (int b = r[1].first; b <= r[1].second; ++b)
            for (int c = r[2].first; c <= r[2].second; ++c) {
                const Index index{a, b, c};
                names.push_back({formatName(entry.pattern, index), index});
            }
    return names;
}

}  // namespace assetlist
