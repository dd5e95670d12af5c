// The desktop runners' command line: the options read, then a script played without a window
// (--headless) or the game in the window the build has.
#pragma once

#include <functional>

#include "platform/common/options.h"

namespace vn::desktop {

// Plays what the arguments ask for and returns the exit status. `window` plays the game in a
// window; a build without one passes none, and a run asking for the window is then refused.
[[nodiscard]] int runCommandLine(int argc, char** argv, const char* defaultAssets,
                                 const std::function<int(const platform::RunOptions&)>& window);

}  // namespace vn::desktop
