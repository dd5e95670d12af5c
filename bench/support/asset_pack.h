// The asset pack a benchmark reads: the folder $VN_ASSETS names, else the pack this build made
// (VN_DEFAULT_ASSETS, defined for every benchmark executable).
#pragma once

#include <cstdlib>
#include <filesystem>

#include "engine/files.h"

namespace vn::bench {

inline std::filesystem::path assetFolder() {
    if (const char* env = std::getenv("VN_ASSETS"); env && *env) return env;
    return VN_DEFAULT_ASSETS;
}

inline void searchAssetPack() { eng::files::setSearchPaths({assetFolder()}); }

}  // namespace vn::bench
