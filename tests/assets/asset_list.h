// The asset list as the pack tests read it: each entry's name or printf pattern, the range of
// every %d, and whether the game writes the file itself. Same format as tools/artgen reads.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vn::assets {

struct Entry {
    std::string pattern;
    std::vector<std::pair<int, int>> ranges;
    bool copied = false;
    bool writtenByGame = false;
};

inline std::vector<Entry> readList() {
    std::ifstream in(VN_ASSET_LIST);
    std::vector<Entry> entries;
    for (std::string line; std::getline(in, line);) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        static const std::regex form(
            R"(^\s*(written\s+)?(.+?\.(png|plist|mp3|ttf))((\s+\d+-\d+)*)\s*(<-\s*\S+)?\s*$)");
        std::smatch m;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!std::regex_match(line, m, form)) {
            ADD_FAILURE() << "unreadable asset list line: " << line;
            continue;
        }
        Entry e{m[2], {}, m[6].matched, m[1].matched};
        std::istringstream ranges(m[4].str());
        for (std::string r; ranges >> r;)
            e.ranges.emplace_back(std::stoi(r), std::stoi(r.substr(r.find('-') + 1)));
        entries.push_back(e);
    }
    return entries;
}

// Every name an entry stands for; none for the files the game writes itself.
inline std::vector<std::string> expand(const Entry& e) {
    if (e.writtenByGame) return {};
    std::vector<std::string> names{""};
    std::size_t slot = 0, at = 0;
    for (std::size_t pos; (pos = e.pattern.find("%d", at)) != std::string::npos;
         at = pos + 2, ++slot) {
        std::vector<std::string> next;
        for (const std::string& n : names)
            for (int v = e.ranges[slot].first; v <= e.ranges[slot].second; ++v)
                next.push_back(n + e.pattern.substr(at, pos - at) + std::to_string(v));
        names = next;
    }
    for (std::string& n : names) n += e.pattern.substr(at);
    return names;
}

inline const std::vector<Entry>& list() {
    static const std::vector<Entry> entries = readList();
    return entries;
}

// Every listed name with the given extension (".png"), ranges filled in.
inline std::vector<std::string> listedNames(const std::string& extension) {
    std::vector<std::string> names;
    for (const Entry& e : list())
        for (const std::string& n : expand(e))
            if (n.size() > extension.size() &&
                n.compare(n.size() - extension.size(), extension.size(), extension) == 0)
                names.push_back(n);
    return names;
}

}  // namespace vn::assets
