// The window runner on SDL's dummy video driver (windows in memory, drawn by software): mouse,
// keys, minimising, the letterboxed frame.
#include "platform/desktop/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/host/host.h"
#include "engine/director.h"
#include "engine/texture.h"
#include "tests/desktop/probe.h"
#include "tests/desktop/script_run.h"

namespace vn::desktop {
namespace {

using vn::test::Probe;

constexpr float kFrame = 1.0f / 60;

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        // The offscreen driver would draw with GL, whose surfaces keep their first size.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        const auto folder = vn::test::freshRunFolder();
        // An empty pack: every picture is missing, which the runner survives.
        options.assets = folder / "assets";
        std::filesystem::create_directories(options.assets);
        options.writable = folder / "writable";
        options.trace = folder / "trace.jsonl";
        options.seed = 3;
        runner = std::make_unique<WindowRunner>(options, errors);
        ASSERT_EQ(runner->open(), 0) << errors.str();
        auto layer = eng::make<Probe>();
        // A plain pointer taken before the layer moves into the scene, which owns it from then on;
        // it is valid only while that scene lives.
        probe = layer.get();
        eng::director().replaceScene(eng::Scene::create(std::move(layer), "Probe"));
        runner->frame(kFrame);
        // 1000 x 512: the frame shows as 384 x 512 with bars of 308 on each side.
        SDL_SetWindowSize(runner->window(), 1000, 512);
        // The resize reaches the renderer as an event, as it does in the runner's loop.
        for (SDL_Event e; SDL_PollEvent(&e);) runner->handle(e);
    }
    void TearDown() override { runner.reset(); }

    // SDL_Event is a union: motion and button events keep their position in different members, so
    // each type fills its own.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        runner->handle(e);
    }
    void key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        runner->handle(e);
    }
    void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        runner->handle(e);
    }
    // Tests read the file while the runner still has its trace open, so they rely on each line
    // being flushed as it is written.
    std::string trace() const { return vn::test::readText(options.trace); }

    platform::RunOptions options;
    std::ostringstream errors;
    std::unique_ptr<WindowRunner> runner;
    Probe* probe = nullptr;
};

// The picture is half the size of the 768 x 1024 scene, and y runs upwards in the scene. The press
// is 192 pixels into the picture and 256 above its bottom, so it lands at (384, 512); the move at
// 96 and 128 gives (192, 256), and the release at the top right corner gives (768, 1024). The
// equal detail shows that press and move belong to the same touch.
TEST_F(Window, TheMouseIsOneTouchInScenePoints) {
    mouse(SDL_MOUSEBUTTONDOWN, 308 + 192, 256);
    mouse(SDL_MOUSEMOTION, 308 + 96, 384);
    mouse(SDL_MOUSEBUTTONUP, 308 + 384, 0);
    runner->frame(kFrame);
    ASSERT_EQ(probe->phases(), "bme");
    EXPECT_EQ(probe->seen[0].at, (eng::Vec2{384, 512}));
    EXPECT_EQ(probe->seen[1].at, (eng::Vec2{192, 256}));
    EXPECT_EQ(probe->seen[2].at, (eng::Vec2{768, 1024}));
    EXPECT_EQ(probe->seen[1].detail, probe->seen[0].detail);
}

// x = 100 lies in the left bar, which covers 0 to 307. A press that starts there must not become a
// touch later, when the pointer moves into the picture at 500. The right button is ignored even
// inside the picture.
TEST_F(Window, PressesInTheBarsAndOtherButtonsAreNotTouches) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 256);
    mouse(SDL_MOUSEMOTION, 500, 256);
    mouse(SDL_MOUSEBUTTONUP, 500, 256);
    mouse(SDL_MOUSEBUTTONDOWN, 500, 256, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 500, 256, SDL_BUTTON_RIGHT);
    runner->frame(kFrame);
    EXPECT_EQ(probe->phases(), "");
}

// The picture ends at x = 692 and y = 512, so (950, 600) is past both edges and is clamped to the
// bottom right corner, (768, 0) in the scene. The release out there still ends the touch.
TEST_F(Window, ADragIntoTheBarsStopsAtTheEdge) {
    mouse(SDL_MOUSEBUTTONDOWN, 500, 256);
    mouse(SDL_MOUSEMOTION, 950, 600);
    mouse(SDL_MOUSEBUTTONUP, 950, 600);
    runner->frame(kFrame);
    ASSERT_EQ(probe->phases(), "bme");
    EXPECT_EQ(probe->seen[1].at, (eng::Vec2{768, 0}));
}

// The cancel ends the touch, so the release that follows must not send a second ending.
TEST_F(Window, LosingTheWindowInAPressCancelsIt) {
    mouse(SDL_MOUSEBUTTONDOWN, 500, 256);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    mouse(SDL_MOUSEBUTTONUP, 500, 256);
    runner->frame(kFrame);
    EXPECT_EQ(probe->phases(), "bc");
}

// The key counts on release: the Escape press adds nothing, the two releases give "kk", and the
// release of another key is ignored.
TEST_F(Window, EscapeAndBackspaceAreTheBackKey) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDLK_a);
    runner->frame(kFrame);
    ASSERT_EQ(probe->phases(), "kk");
    EXPECT_EQ(probe->seen[0].detail, eng::kKeyBack);
    EXPECT_EQ(probe->seen[1].detail, eng::kKeyBack);
}

// Each window event is sent twice, and the repeat must change nothing: the trace may hold one
// pause and one resume.
TEST_F(Window, MinimisingSendsTheGameToTheBackgroundUntilRestored) {
    const double before = eng::director().time();
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(eng::director().isAnimating());
    runner->frame(kFrame);
    EXPECT_EQ(eng::director().time(), before) << "no frames while in the background";
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(eng::director().isAnimating());
    runner->frame(kFrame);
    EXPECT_GT(eng::director().time(), before);
    const std::string t = trace();
    // Equal first and last positions mean at most one match, since both are npos when there is
    // none; the next check rules that case out.
    EXPECT_EQ(t.find(R"("op":"pause")"), t.rfind(R"("op":"pause")")) << "one pause for a minimise";
    EXPECT_NE(t.find(R"("op":"pause")"), std::string::npos) << t;
    EXPECT_NE(t.find(R"("op":"resume")"), std::string::npos) << t;
    EXPECT_EQ(t.find(R"("op":"resume")"), t.rfind(R"("op":"resume")"));
}

TEST_F(Window, TheFrameIsShownWholeBetweenBlackBars) {
    runner->frame(kFrame);
    runner->drawFrame();
    const platform::Letterbox box = runner->letterbox(true);
    SDL_Surface* shown = SDL_GetWindowSurface(runner->window());
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    ASSERT_EQ(box.picture, (eng::Rect{{308, 0}, {384, 512}})) << shown->w << " x " << shown->h;
    auto pixel = [&](int x, int y) {
        Uint32 argb = 0;
        EXPECT_EQ(SDL_ConvertPixels(1, 1, shown->format->format,
                                    static_cast<const Uint8*>(shown->pixels) + y * shown->pitch +
                                        x * shown->format->BytesPerPixel,
                                    shown->pitch, SDL_PIXELFORMAT_ARGB8888, &argb, 4),
                  0)
            << SDL_GetError();
        return argb | 0xff000000u;
    };
    // Inside the picture, away from its edges where scaling blends with the bars.
    EXPECT_EQ(pixel(500, 256), Probe::kBackground);
    EXPECT_EQ(pixel(311, 3), Probe::kBackground);
    EXPECT_EQ(pixel(688, 508), Probe::kBackground);
    EXPECT_EQ(pixel(150, 256), 0xff000000u);
    EXPECT_EQ(pixel(850, 256), 0xff000000u);
}

// The window shows a frame only when it changed or the window asks for one (uncovered, resized).
TEST_F(Window, AnUnchangedFramePresentsNothing) {
    runner->frame(kFrame);
    const std::uint64_t shown = runner->presentedFrames();
    for (int i = 0; i < 5; ++i) runner->frame(kFrame);
    EXPECT_EQ(runner->presentedFrames(), shown);

    eng::Sprite* moved = probe->addChild(eng::Sprite::create(eng::Texture::fromPremultiplied(
        10, 10, std::vector<std::uint32_t>(100, 0xffff0000u), "marker")));
    runner->frame(kFrame);
    EXPECT_EQ(runner->presentedFrames(), shown + 1);
    moved->setPosition(100, 100);
    runner->frame(kFrame);
    runner->frame(kFrame);
    EXPECT_EQ(runner->presentedFrames(), shown + 2);

    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    runner->frame(kFrame);
    runner->frame(kFrame);
    EXPECT_EQ(runner->presentedFrames(), shown + 3);
}

// Only the window pixels a change reaches are drawn again, and they come out as the whole frame
// shown afresh would draw them, the scaled picture's filtered edges included.
TEST_F(Window, ADamagedFrameShowsAsTheWholeFrameWould) {
    eng::Sprite* moved = probe->addChild(eng::Sprite::create(eng::Texture::fromPremultiplied(
        30, 30, std::vector<std::uint32_t>(900, 0xffffc020u), "marker")));
    moved->setPosition(200, 300);
    runner->frame(kFrame);
    moved->setPosition(420, 610);
    runner->frame(kFrame);
    SDL_Surface* shown = SDL_GetWindowSurface(runner->window());
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    const auto* pixels = static_cast<const Uint8*>(shown->pixels);
    const std::vector<Uint8> partly(pixels, pixels + std::size_t(shown->pitch) * shown->h);
    runner->drawFrame();
    const std::vector<Uint8> whole(pixels, pixels + std::size_t(shown->pitch) * shown->h);
    EXPECT_TRUE(partly == whole);
}

TEST_F(Window, TheFrameHasTheWindowsPixelsAPointUnlessTheDensityIsForced) {
    // The dummy driver's window has one pixel per window unit, smaller than the design.
    EXPECT_EQ(eng::director().options().pixelsPerPoint, 1);
    EXPECT_EQ(eng::textures::pixelsPerPoint(), 1);
    // Without this reset, the assignment below would build the second runner before destroying the
    // first.
    runner.reset();
    options.density = 2;
    runner = std::make_unique<WindowRunner>(options, errors);
    ASSERT_EQ(runner->open(), 0) << errors.str();
    EXPECT_EQ(eng::director().options().pixelsPerPoint, 2);
    // The scene is 768 points wide, so two pixels a point give 1536.
    EXPECT_EQ(eng::director().frameWidth(), 1536);
    EXPECT_EQ(eng::textures::pixelsPerPoint(), 2);
}

// A window that grows to twice the design's pixels (as when it moves to a HiDPI screen) draws its
// frame at 2 pixels a point from the 2x pack, as a window opened there does.
TEST_F(Window, AWindowThatGrowsToTwiceThePixelsTakesTheTwoXPack) {
    EXPECT_EQ(eng::textures::pixelsPerPoint(), 1);
    SDL_SetWindowSize(runner->window(), 1536, 2048);
    for (SDL_Event e; SDL_PollEvent(&e);) runner->handle(e);
    EXPECT_EQ(eng::director().frameWidth(), 1536);
    EXPECT_EQ(eng::textures::pixelsPerPoint(), 2);
}

// Leaving through the host must both stop the loop and be traced, so the runner's host has to pass
// through the tracing one.
TEST_F(Window, ClosingOrLeavingThroughTheHostEndsTheLoop) {
    EXPECT_TRUE(runner->running());
    vn::host().exitByBackKey();
    EXPECT_FALSE(runner->running());
    EXPECT_NE(trace().find(R"("type":"host","call":"exitByBackKey","args":[])"), std::string::npos);

    // The first runner has already stopped, so the quit event needs another one to show its
    // effect. This one is never opened: handling the event must not need a window.
    WindowRunner other(options, errors);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    other.handle(quit);
    EXPECT_FALSE(other.running());
}

}  // namespace
}  // namespace vn::desktop
