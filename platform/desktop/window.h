// The window runner: an SDL2 window showing the director's frame letterboxed, following resizes,
// with the mouse as the one finger, Escape or Backspace as the back key, minimising as going to the
// background, SDL_mixer sound and the host calls printed on standard error. run() opens everything,
// plays until the window is closed or the game leaves through the host, and returns the exit code.
// The steps of the loop are public so that tests can drive them on SDL's dummy video driver.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string_view>

#include "app/host/desktop_host.h"
#include "platform/common/letterbox.h"
#include "platform/common/options.h"
#include "platform/common/session.h"
#include "platform/common/trace.h"
#include "platform/common/tracing.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/desktop/window_pixels.h"

namespace vn::desktop {

class WindowRunner {
  public:
    // Messages (no display, no renderer) go to `err`, which must outlive the runner.
    explicit WindowRunner(const platform::RunOptions& options, std::ostream& err);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    [[nodiscard]] int run();

    // Starts SDL, opens the window, sets the session up and launches the game; an exit code other
    // than 0 (after one line on `err`) when any of it fails.
    [[nodiscard]] int open();
    [[nodiscard]] bool running() const { return running_; }
    void handle(const SDL_Event& event);
    // One frame of dt seconds (nothing while in the background), then shows it unless it looks
    // as the one shown before.
    void frame(float dt);
    // Frames shown in the window so far.
    [[nodiscard]] std::uint64_t presentedFrames() const { return presented_; }
    // Shows the director's last frame in the window whole, letterboxed between black bars.
    void drawFrame();

    [[nodiscard]] SDL_Window* window() const { return window_; }
    // The frame's place in the window, in window coordinates (those of mouse events) or pixels.
    [[nodiscard]] platform::Letterbox letterbox(bool inPixels) const;

  private:
    void loop();
    void windowEvent(const SDL_WindowEvent& e);
    // Unless the density is forced, a window resized to show another number of pixels a point
    // (or moved to a screen that does) gets a frame and pictures of that density.
    void followWindowDensity();
    // One line on err_: what failed and why (SDL's last error unless `why` says).
    int fail(const char* what, std::string_view why = {});

    const platform::RunOptions& options_;
    std::ostream& err_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    WindowPixels pixels_;
    // The window must be shown again whatever the frame did (it was resized, uncovered, restored).
    bool presentOwed_ = true;
    std::uint64_t presented_ = 0;

    platform::Trace trace_;
    MixerAudio mixer_;
    platform::TracingAudio audio_{mixer_, trace_};
    vn::DesktopHost desktopHost_;
    platform::TracingHost host_{desktopHost_, trace_};
    std::unique_ptr<platform::GameSession> session_;

    bool running_ = true;
    bool pressed_ = false;
    bool background_ = false;
    int touch_ = 0;
};

}  // namespace vn::desktop
