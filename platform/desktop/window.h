// The window runner: an SDL2 window showing the director's frame letterboxed, following resizes,
// with the mouse as the one finger, Escape or Backspace as the back key, minimising as going to the
// background, SDL_mixer sound and the host calls printed on standard error. Runs until the window is
// closed or the game leaves through the host; returns the process's exit code.
#pragma once

#include "platform/desktop/options.h"

namespace vn::desktop {

[[nodiscard]] int runWindow(const RunOptions& options);

}  // namespace vn::desktop
