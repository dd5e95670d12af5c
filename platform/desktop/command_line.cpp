/*
 * Turns the program's arguments into one run and its exit status. Defaults are filled in first and
 * handed to parseOptions; then a parse error, a help request, a headless run and a window run are
 * tried in that order, and the first that applies decides the result.
 */
#include "platform/desktop/command_line.h"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/desktop/freed_memory.h"
#include "platform/desktop/headless.h"

namespace vn::desktop {

int runCommandLine(int argc, char** argv, const char* defaultAssets,
                   const std::function<int(const platform::RunOptions&)>& window) {
    // Comes before the large buffers of a run are allocated, since the setting affects later
    // allocations.
    returnFreedBlocksToTheSystem();
    platform::RunOptions defaults;
    defaults.assets = defaultAssets;
    defaults.writable =
        platform::defaultWritableFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // Skips the program name, so argc must be at least 1.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    platform::ParsedOptions parsed = platform::parseOptions(args, defaults);
    if (parsed.error) {
        std::cerr << "velvet-notebook: " << *parsed.error << '\n' << platform::usage();
        return platform::kExitUnreadable;
    }
    if (parsed.options.help) {
        std::cout << platform::usage();
        return 0;
    }
    if (parsed.options.headless) {
        // Scripted runs repeat exactly: the seed is fixed unless one is given.
        if (!parsed.options.seed) parsed.options.seed = 1;
        return runHeadless(parsed.options, std::cerr);
    }
    if (!window) {
        std::cerr << "velvet-notebook: this build has no window; play a script with --headless "
                     "--script FILE\n";
        return platform::kExitUnreadable;
    }
    return window(parsed.options);
}

}  // namespace vn::desktop
