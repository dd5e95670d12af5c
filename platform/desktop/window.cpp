#include "platform/desktop/window.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/host/desktop_host.h"
#include "engine/director.h"
#include "platform/desktop/letterbox.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/desktop/session.h"
#include "platform/desktop/tracing.h"

namespace vn::desktop {
namespace {

// A frame longer than this (the process was stopped, the machine was busy) is run as this long, so
// the game does not leap ahead.
constexpr float kLongestFrame = 0.25f;
constexpr Uint32 kFrameMilliseconds = 16;

struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// The window's first size: the frame at one pixel a point, shrunk to fit 90 % of the desktop.
eng::Size initialWindowSize(eng::Size frame) {
    SDL_Rect usable{0, 0, int(frame.width), int(frame.height)};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return frame;
    const float scale = std::min({1.0f, 0.9f * float(usable.w) / frame.width, 0.9f * float(usable.h) / frame.height});
    return frame * scale;
}

class WindowRunner {
public:
    explicit WindowRunner(const RunOptions& options) : options_(options) {}

    int run() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return noDisplay();
        const int result = runWithVideo();
        texture_.reset();
        renderer_.reset();
        window_.reset();
        SDL_Quit();
        return result;
    }

private:
    int noDisplay() {
        std::cerr << "velvet-notebook: cannot open a window (" << SDL_GetError()
                  << "); without a display, run a script with --headless --script FILE\n";
        return 1;
    }

    int runWithVideo() {
        Trace trace;
        if (!options_.trace.empty() && !trace.openFile(options_.trace, directorClock)) {
            std::cerr << "velvet-notebook: cannot write the trace " << options_.trace.string() << '\n';
            return 2;
        }
        MixerAudio mixer;
        TracingAudio audio(mixer, trace);
        vn::DesktopHost desktopHost([this] { running_ = false; });
        TracingHost host(desktopHost, trace);
        GameSession session({.options = options_, .audio = audio, .host = host, .trace = trace});
        // Opened once the session's log is in place, so that a missing sound device is traced too.
        (void)mixer.open();

        const eng::Size frame{float(eng::director().frameWidth()), float(eng::director().frameHeight())};
        const eng::Size size = initialWindowSize(frame);
        window_.reset(SDL_CreateWindow(VN_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       int(size.width), int(size.height),
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) return noDisplay();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer_) {
            std::cerr << "velvet-notebook: cannot draw into the window (" << SDL_GetError() << ")\n";
            return 1;
        }
        if (!session.launch()) {
            std::cerr << "velvet-notebook: the game did not launch\n";
            return 1;
        }
        loop();
        return 0;
    }

    void loop() {
        Uint64 last = SDL_GetPerformanceCounter();
        const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
        while (running_) {
            const Uint32 started = SDL_GetTicks();
            SDL_Event event;
            // While in the background nothing is drawn, so the loop sleeps until something happens.
            if (!eng::director().isAnimating() && SDL_WaitEventTimeout(&event, 100)) handle(event);
            while (running_ && SDL_PollEvent(&event)) handle(event);
            const Uint64 now = SDL_GetPerformanceCounter();
            const float dt = std::min(kLongestFrame, float(double(now - last) / ticksPerSecond));
            last = now;
            if (!running_ || !eng::director().isAnimating()) continue;
            eng::director().tick(dt);
            present();
            // Without vertical sync (a virtual display) the loop keeps to about 60 frames a second.
            const Uint32 spent = SDL_GetTicks() - started;
            if (spent < kFrameMilliseconds) SDL_Delay(kFrameMilliseconds - spent);
        }
    }

    // The frame's letterbox in window coordinates (those of mouse events) or in pixels (drawing).
    Letterbox letterbox(bool inPixels) const {
        int w = 0, h = 0;
        if (inPixels) {
            SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        } else {
            SDL_GetWindowSize(window_.get(), &w, &h);
        }
        const eng::Director& d = eng::director();
        return fitFrame({float(w), float(h)}, {float(d.frameWidth()), float(d.frameHeight())},
                        d.options().pixelsPerPoint);
    }

    void present() {
        const eng::Surface& frame = eng::director().frame();
        if (frame.width() <= 0 || frame.height() <= 0) return;
        if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
            texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, frame.width(), frame.height()));
            if (!texture_) return;
            // The frame is opaque; its alpha is not blended with the bars.
            SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
            textureWidth_ = frame.width();
            textureHeight_ = frame.height();
        }
        SDL_UpdateTexture(texture_.get(), nullptr, frame.data(), frame.width() * 4);
        const eng::Rect r = letterbox(true).picture;
        const SDL_Rect target{int(r.minX() + 0.5f), int(r.minY() + 0.5f), int(r.size.width + 0.5f),
                              int(r.size.height + 0.5f)};
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
        SDL_RenderPresent(renderer_.get());
    }

    void handle(const SDL_Event& e) {
        eng::Director& d = eng::director();
        switch (e.type) {
            case SDL_QUIT: running_ = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !pressed_) {
                    if (auto p = letterbox(false).toPoints({float(e.button.x), float(e.button.y)})) {
                        pressed_ = true;
                        d.touchBegan(++touch_, *p);
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                if (pressed_) d.touchMoved(touch_, letterbox(false).toPointsClamped({float(e.motion.x), float(e.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
                    pressed_ = false;
                    d.touchEnded(touch_, letterbox(false).toPointsClamped({float(e.button.x), float(e.button.y)}));
                }
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                    e.key.keysym.sym == SDLK_AC_BACK)
                    d.keyReleased(eng::kKeyBack);
                break;
            case SDL_WINDOWEVENT: windowEvent(e.window); break;
            default: break;
        }
    }

    void windowEvent(const SDL_WindowEvent& e) {
        Application* app = vn::application();
        switch (e.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                if (!background_ && app) {
                    background_ = true;
                    app->applicationDidEnterBackground();
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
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
                    eng::director().touchCancelled(touch_, letterbox(false).toPointsClamped({float(x), float(y)}));
                }
                break;
            default: break;
        }
    }

    const RunOptions& options_;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    SdlPtr<SDL_Texture> texture_;
    int textureWidth_ = 0, textureHeight_ = 0;
    bool running_ = true;
    bool pressed_ = false;
    bool background_ = false;
    int touch_ = 0;
};

}  // namespace

int runWindow(const RunOptions& options) { return WindowRunner(options).run(); }

}  // namespace vn::desktop
