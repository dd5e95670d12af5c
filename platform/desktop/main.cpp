// velvet-notebook: the game in a window, or a script played without one (--headless --script FILE).
#include <SDL.h>

#include <iostream>

#include "platform/desktop/command_line.h"
#include "platform/desktop/window.h"

int main(int argc, char** argv) {
    using namespace vn::desktop;
    return runCommandLine(argc, argv, VN_DEFAULT_ASSET_DIR,
                          [](const vn::platform::RunOptions& options) {
                              int result = 0;
                              {
                                  WindowRunner window(options, std::cerr);
                                  result = window.run();
                              }
                              SDL_Quit();
                              return result;
                          });
}
