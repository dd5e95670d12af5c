// velvet-notebook: the game in a window, or a script played without one (--headless --script FILE).
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/common/options.h"
#include "platform/desktop/headless.h"
#include "platform/desktop/window.h"

int main(int argc, char** argv) {
    using namespace vn::desktop;
    RunOptions defaults;
    defaults.assets = VN_DEFAULT_ASSET_DIR;
    defaults.writable = defaultWritableFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    ParsedOptions parsed = parseOptions(args, defaults);
    if (parsed.error) {
        std::cerr << "velvet-notebook: " << *parsed.error << '\n' << usage();
        return kExitUnreadable;
    }
    if (parsed.options.help) {
        std::cout << usage();
        return 0;
    }
    if (parsed.options.headless) {
        // Scripted runs repeat exactly: the seed is fixed unless one is given.
        if (!parsed.options.seed) parsed.options.seed = 1;
        return runHeadless(parsed.options, std::cerr);
    }
    int result = 0;
    {
        WindowRunner window(parsed.options, std::cerr);
        result = window.run();
    }
    SDL_Quit();
    return result;
}
