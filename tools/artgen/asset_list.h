// The hand-written asset list: one file name or printf pattern a line with the number range of
// each %d ("UseKnitting_%d_%d_%d.png 1-3 1-3 1-5"), "<- path" for a file copied into the pack,
// and "written NAME" for files the game itself writes (never in the pack). '#' starts a comment.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/registry.h"

namespace artgen {

struct ListEntry {
    std::string pattern;
    std::vector<std::pair<int, int>> ranges;  // one per %d
    std::string copyFrom;                     // empty unless the file is copied
    bool writtenByGame = false;
    int line = 0;
};

struct ListedFile {
    std::string name;
    Index index{};
    const ListEntry* entry = nullptr;
};

// Parses the list; on a malformed line sets error to "line N: why" and returns nothing.
[[nodiscard]] std::optional<std::vector<ListEntry>> parseAssetList(const std::string& text,
                                                                   std::string& error);
// Every file name an entry stands for, with the numbers it was made from.
[[nodiscard]] std::vector<ListedFile> expand(const ListEntry& entry);
[[nodiscard]] std::string formatName(const std::string& pattern, const Index& index);

}  // namespace artgen
