// The command line of velvet-notebook: which runner, where the assets and the saved files are, the
// seed, the visible size and the trace file, and the exit codes both runners answer with.
// parseOptions is a pure function of the arguments and the defaults the caller supplies (the
// build's asset pack, the user's data folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace vn::platform {

// 1 is every run that could not go on; 2 is input that could not be read (an option, the script,
// or a trace file that cannot be written).
inline constexpr int kExitDone = 0;
inline constexpr int kExitExpectFailed = 1;
inline constexpr int kExitNoWindow = 1;
inline constexpr int kExitNotLaunched = 1;
inline constexpr int kExitUnreadable = 2;

struct RunOptions {
    bool headless = false;
    bool help = false;
    std::filesystem::path script;    // headless only
    std::optional<double> monkey;    // headless only, instead of a script: seconds of random play
    std::filesystem::path assets;    // the asset folder searched by file name
    std::filesystem::path writable;  // where snapshots are saved
    std::optional<std::uint32_t> seed;
    eng::Size visible{768, 1024};  // points
    // Frame pixels a point, and the pack the pictures come from; 0 lets the runner choose (the
    // window from its pixel size, the headless runner from the frame's pixel scale).
    int density = 0;
    std::filesystem::path trace;  // empty: no trace
};

struct ParsedOptions {
    RunOptions options;
    std::optional<std::string> error;  // one line saying what is wrong with the arguments
};

// args excludes the program name.
[[nodiscard]] ParsedOptions parseOptions(const std::vector<std::string_view>& args,
                                         RunOptions defaults);
[[nodiscard]] std::string usage();
// $XDG_DATA_HOME/velvet-notebook, else $HOME/.local/share/velvet-notebook, else a folder under the
// system's temporary folder. Either variable may be null or empty.
[[nodiscard]] std::filesystem::path defaultWritableFolder(const char* xdgDataHome,
                                                          const char* home);

}  // namespace vn::platform
