// The asset list for the pack tests, read with the generator's own reader: every entry, and the
// names each stands for. A list the reader refuses, or an entry of a kind the pack does not hold,
// fails the test that reads it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/asset_list/asset_list.h"

namespace vn::assets {

using Entry = assetlist::Entry;

inline std::vector<Entry> readList() {
    std::string error;
    auto entries = assetlist::read(VN_ASSET_LIST, error);
    if (!entries) {
        ADD_FAILURE() << error;
        return {};
    }
    for (const Entry& e : *entries) {
        const std::string& p = e.pattern;
        const std::string extension =
            p.substr(p.rfind('.') == std::string::npos ? p.size() : p.rfind('.'));
        if (extension != ".png" && extension != ".plist" && extension != ".mp3" &&
            extension != ".ttf")
            ADD_FAILURE() << "asset list line " << e.line << ": " << p
                          << " is not a picture, particle file, sound or font";
    }
    return *entries;
}

// Every name an entry stands for; none for the files the game writes itself.
inline std::vector<std::string> namesOf(const Entry& e) {
    std::vector<std::string> names;
    if (e.writtenByGame) return names;
    for (const assetlist::ListedName& n : assetlist::expand(e)) names.push_back(n.name);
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
        for (const std::string& n : namesOf(e))
            if (n.size() > extension.size() &&
                n.compare(n.size() - extension.size(), extension.size(), extension) == 0)
                names.push_back(n);
    return names;
}

}  // namespace vn::assets
