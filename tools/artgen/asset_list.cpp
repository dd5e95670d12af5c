/*
 * Turns the text of an asset list into entries, and an entry into the concrete file names it
 * stands for. parseAssetList checks each line's ranges against the placeholders in its name and
 * gives up at the first bad line; expand walks the ranges and has formatName fill in each
 * combination. A ListedFile points back at its entry, so the entries must outlive the files and
 * must not move.
 */
#include "tools/artgen/asset_list.h"

#include <cstdio>
#include <sstream>

namespace artgen {

namespace {
// Counts plain "%d" alone, the same form formatName replaces; a padded form such as "%02d" counts
// as ordinary text.
int countPlaceholders(const std::string& pattern) {
    int n = 0;
    for (std::size_t pos = pattern.find("%d"); pos != std::string::npos;
         pos = pattern.find("%d", pos + 2))
        ++n;
    return n;
}
}  // namespace

std::optional<std::vector<ListEntry>> parseAssetList(const std::string& text, std::string& error) {
    std::vector<ListEntry> entries;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Cut before splitting, so a name can't contain '#'. Blank and comment lines still count
        // towards lineNo.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        // Names may hold a blank ("Indication Hand.png"), so a name runs up to ".ext".
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;
        ListEntry e;
        e.line = lineNo;
        std::size_t i = 0;
        if (tokens[0] == "written") {
            e.writtenByGame = true;
            i = 1;
        }
        std::string name;
        // "Indication Hand.png 1-3" joins two words and leaves i at "1-3". Without a dot the name
        // takes the whole line.
        for (; i < tokens.size(); ++i) {
            name += (name.empty() ? "" : " ") + tokens[i];
            if (name.find('.') != std::string::npos && tokens[i].find('.') != std::string::npos) {
                ++i;
                break;
            }
        }
        e.pattern = name;
        for (; i < tokens.size(); ++i) {
            if (tokens[i] == "<-" && i + 1 < tokens.size()) {
                e.copyFrom = tokens[i + 1];
                i += 1;
                continue;
            }
            // "1-3" gives three conversions; "5" gives one and "3-1" runs backwards, so both are
            // refused.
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
        bool rangesFit = static_cast<int>(e.ranges.size()) == countPlaceholders(e.pattern) ||
                         (e.writtenByGame && e.ranges.empty());
        // An Index has three slots, hence the limit.
        if (!rangesFit || e.ranges.size() > 3) {
            error = "line " + std::to_string(lineNo) + ": " + e.pattern + " needs one range per %d";
            return std::nullopt;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string formatName(const std::string& pattern, const Index& index) {
    std::string out;
    int slot = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "%d") == 0 && slot < 3) {
            out += std::to_string(index[slot++]);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::vector<ListedFile> expand(const ListEntry& entry) {
    std::vector<ListedFile> files;
    // Unused slots become 0-0, so an entry without ranges yields one file. Ranges 1-2 and 1-3
    // yield six, the last number changing fastest.
    std::vector<std::pair<int, int>> r = entry.ranges;
    while (r.size() < 3) r.emplace_back(0, 0);
    for (int a = r[0].first; a <= r[0].second; ++a)
        for (int b = r[1].first; b <= r[1].second; ++b)
            for (int c = r[2].first; c <= r[2].second; ++c) {
                Index idx{a, b, c};
                files.push_back({formatName(entry.pattern, idx), idx, &entry});
            }
    return files;
}

}  // namespace artgen
