#include "platform/desktop/window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/application.h"
#include "engine/director.h"
#include "engine/rest.h"

namespace vn::desktop {
namespace {

// A frame longer than this (the process was stopped, the machine was busy) is run as this long, so
// the game does not leap ahead.
constexpr float kLongestFrame = 0.25f;
constexpr Uint32 kFrameMilliseconds = 16;

// The window's first size: the frame at one pixel a point, shrunk to fit 90 % of the desktop.
eng::Size initialWindowSize(eng::Size frame) {
    SDL_Rect usable{0, 0, int(frame.width), int(frame.height)};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return frame;
    const float scale = std::min(
        {1.0f, 0.9f * float(usable.w) / frame.width, 0.9f * float(usable.h) / frame.height});
    return frame * scale;
}

bool isSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}

// SDL's last resorts when there is no display: windows that exist only in memory.
bool showsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

}  // namespace

WindowRunner::WindowRunner(const platform::RunOptions& options, std::ostream& err)
    : options_(options), err_(err), desktopHost_([this] { running_ = false; }) {}

WindowRunner::~WindowRunner() {
    // The game goes before the sound device and the window it plays in.
    session_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int WindowRunner::fail(const char* what, std::string_view why) {
    err_ << "velvet-notebook: " << what << " (" << (why.empty() ? SDL_GetError() : why) << ")";
    if (!window_) err_ << "; without a display, run a script with --headless --script FILE";
    err_ << '\n';
    return platform::kExitNoWindow;
}

int WindowRunner::open() {
    // Said before anything opens, so that the message is not lost behind a window.
    if (const auto problem = platform::whyRunCannotStart(options_)) {
        err_ << "velvet-notebook: cannot start the game: " << *problem << '\n';
        return platform::kExitUnreadable;
    }
    // A driver chosen on purpose (SDL_VIDEODRIVER=dummy, as the tests do) is used as it is;
    // otherwise the game needs a display, and without one SDL would open an invisible window.
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool asked = chosen && *chosen;
    if (!asked && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
        return fail("cannot open a window",
                    "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail("cannot open a window");
    sdlStarted_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!asked && showsNothing(driver))
        return fail("cannot open a window",
                    "no display; SDL could only offer its " + driver + " driver");
    if (!platform::openRunTrace(trace_, options_.trace, err_)) return platform::kExitUnreadable;

    const eng::Size size =
        initialWindowSize(options_.visible * float(std::max(1, options_.density)));
    window_ =
        SDL_CreateWindow(VN_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(size.width),
                         int(size.height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("cannot open a window");
    // The frame goes into the window's own pixels, so that only what changed is sent to the
    // display: through the display's own shared image, not through a texture of a GL renderer
    // (which, on a machine without a GPU, is a software rasteriser redrawing the whole window).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (WindowPixels::size(window_).width <= 0) return fail("cannot draw into the window");

    // Unless forced, the frame has as many pixels a point as the window shows, so that a HiDPI
    // window gets a sharp frame drawn from the 2x pack.
    platform::RunOptions session = options_;
    const bool densityOfTheWindow = session.density == 0;
    if (densityOfTheWindow) {
        session.density = platform::densityForWindow(WindowPixels::size(window_), session.visible);
    }
    session_ = std::make_unique<platform::GameSession>(
        platform::SessionSetup{.options = session,
                               .audio = audio_,
                               .host = host_,
                               .trace = trace_,
                               .packFollowsTheFrame = densityOfTheWindow});
    // Opened once the session's log is in place, so that a missing sound device is traced too.
    (void)mixer_.open();
    if (!session_->launch()) {
        err_ << "velvet-notebook: the game did not launch\n";
        return platform::kExitNotLaunched;
    }
    return 0;
}

int WindowRunner::run() {
    if (const int failed = open()) return failed;
    loop();
    return 0;
}

void WindowRunner::loop() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    // How long the loop may sleep before the next frame: nothing moves, so it waits for an event
    // or the next timer; none while something moves, nothing (wait for an event) when only input
    // can change the scene.
    std::optional<double> rest;
    while (running_) {
        const Uint32 started = SDL_GetTicks();
        SDL_Event event;
        bool woken = true;
        if (!eng::director().isAnimating()) {
            // In the background nothing is drawn; the loop looks for events now and then.
            woken = SDL_WaitEventTimeout(&event, 100) != 0;
        } else if (!rest) {
            woken = SDL_WaitEvent(&event) != 0;
        } else if (*rest > 0) {
            woken = SDL_WaitEventTimeout(&event, int(std::ceil(*rest * 1000))) != 0;
        } else {
            woken = false;
        }
        if (woken) handle(event);
        while (running_ && SDL_PollEvent(&event)) handle(event);
        const Uint64 now = SDL_GetPerformanceCounter();
        // A rest is a long frame on purpose: its timers come due in it.
        const float longest = std::max(kLongestFrame, float(rest.value_or(0)));
        const float dt = std::min(longest, float(double(now - last) / ticksPerSecond));
        last = now;
        if (!running_) break;
        frame(dt);
        rest = eng::secondsUntilNextChange();
        // Without vertical sync (a virtual display) the loop keeps to about 60 frames a second.
        const Uint32 spent = SDL_GetTicks() - started;
        if (rest == 0.0 && spent < kFrameMilliseconds) SDL_Delay(kFrameMilliseconds - spent);
    }
}

void WindowRunner::frame(float dt) {
    if (!eng::director().isAnimating()) return;
    eng::director().tick(dt);
    // A frame that drew nothing again looks as the one on screen: showing it would cost the copy
    // and the present for nothing.
    const std::vector<eng::PixelRect>& damage = eng::director().frameDamage();
    if (damage.empty() && !presentOwed_) return;
    if (pixels_.show(window_, eng::director().frame(), letterbox(true), damage, presentOwed_))
        ++presented_;
    presentOwed_ = false;
}

platform::Letterbox WindowRunner::letterbox(bool inPixels) const {
    eng::Size window;
    if (inPixels) {
        window = WindowPixels::size(window_);
    } else {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        window = {float(w), float(h)};
    }
    const eng::Director& d = eng::director();
    return platform::fitFrame(window, {float(d.frameWidth()), float(d.frameHeight())},
                              d.options().pixelsPerPoint);
}

void WindowRunner::drawFrame() {
    if (pixels_.show(window_, eng::director().frame(), letterbox(true), {}, true)) ++presented_;
    presentOwed_ = false;
}

void WindowRunner::handle(const SDL_Event& e) {
    eng::Director& d = eng::director();
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !pressed_) {
                if (auto p = letterbox(false).toPoints({float(e.button.x), float(e.button.y)})) {
                    pressed_ = true;
                    d.touchBegan(++touch_, *p);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            if (pressed_)
                d.touchMoved(touch_, letterbox(false).toPointsClamped(
                                         {float(e.motion.x), float(e.motion.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
                pressed_ = false;
                d.touchEnded(touch_, letterbox(false).toPointsClamped(
                                         {float(e.button.x), float(e.button.y)}));
            }
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                e.key.keysym.sym == SDLK_AC_BACK)
                d.keyReleased(eng::kKeyBack);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(e.window);
            break;
        default:
            break;
    }
}

void WindowRunner::followWindowDensity() {
    if (options_.density != 0) return;
    eng::director().setPixelsPerPoint(
        float(platform::densityForWindow(WindowPixels::size(window_), options_.visible)));
}

void WindowRunner::windowEvent(const SDL_WindowEvent& e) {
    Application* app = vn::application();
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            followWindowDensity();
            presentOwed_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
            presentOwed_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!background_ && app) {
                background_ = true;
                app->applicationDidEnterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            presentOwed_ = true;
            if (background_ && app) {
                background_ = false;
                app->applicationWillEnterForeground();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press cannot end while the window has no mouse: it is given up.
            if (pressed_) {
                pressed_ = false;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                eng::director().touchCancelled(
                    touch_, letterbox(false).toPointsClamped({float(x), float(y)}));
            }
            break;
        default:
            break;
    }
}

}  // namespace vn::desktop
