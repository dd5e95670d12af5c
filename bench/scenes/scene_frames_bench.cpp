// The steady frame of every registered scene class, settled and then ticked many frames, at
// 768 x 1024 and 1536 x 2048 pixels, and in the frames of a 1080 x 1920 phone and a 2048 x 2732
// tablet (the design letterboxed at 1.40625 and 2.667 pixels a point; damage tracking on, the pack
// that suits the frame), each name holding its frame's size, with the heap allocations per frame
// and the median frame:
//   steady   the scene as it runs untouched (its own animations go on)
//   idle     the same scene with every action and timer stopped: nothing moves
//   gesture  a finger doing the scene's main gesture (the table below), measured after one round
//            of it
//   tenth    the idle scene under a panel of a tenth of the screen whose opacity changes every
//   frame
// each with damage tracking on, and steady, gesture and tenth also redrawn whole (tracking 0: the
// reference). density 0 draws from the pack that matches the frame (2x at 1536 x 2048), density 1
// forces the 1x pack, whose pictures are then scaled up. median_cpu_ms is the median of the frame
// thread's CPU time, which on a shared machine leaves out the time other work held the core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_state.h"
#include "app/host/host.h"
#include "app/scene_registry.h"
#include "bench/support/allocation_counter.h"
#include "bench/support/asset_pack.h"
#include "bench/support/silent_stand_ins.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "scenes/kit/level_scene.h"
#include "scenes/register.h"
#include "scenes/shell/level_screen.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 240;
constexpr int kFingerId = 1;

// What the finger does during the gesture frames.
enum class Motion {
    Rub,         // comes down, then moves to and fro between a and b without lifting
    Taps,        // taps alternately at a and b
    PanelItems,  // an item of a side panel chosen in turn, as its button reports a finished press
};

struct Finger {
    Motion motion = Motion::Taps;
    eng::Vec2 a{}, b{};
    int frames = 30;   // Rub: frames from a to b; Taps and PanelItems: frames from one to the next
    eng::Vec2 down{};  // Rub: where the finger comes down
    std::string_view downOnPicture{};  // Rub: come down on the node showing this picture instead
    int panel = 0;                     // PanelItems: the side panel whose items are chosen
};

struct SceneCase {
    std::string_view scene;
    std::string_view gesture;  // in words, for the report
    Finger finger;
    float settleSeconds = 3;           // entrances over, first bursts gone
    float movesOnAfter = 0;            // seconds after which the scene leaves by itself (0: never)
    void (*prepareState)() = nullptr;  // globals the scene reads when built
    void (*beforeGesture)(eng::Layer& layer) = nullptr;  // what makes the gesture possible
    void (*keepScene)(eng::Layer& layer) = nullptr;      // undoes a gesture's way out
};

void tapNow(eng::Vec2 p) {
    eng::director().touchBegan(kFingerId, p);
    eng::director().tick(kFrame);
    eng::director().touchEnded(kFingerId, p);
    eng::director().tick(kFrame);
}

void knittingChosen() {
    ClothNo = 1;
    PatternNo = 1;
}

void girlMadeUp() {
    EYESHADOWNO = 3;
    EYELINERNO = 2;
    LIPSNO = 4;
    EARRINGNO = 2;
    RIBINNO = 5;
    ColorNo = 4;
    HairNo = 2;
    MAILLIPS = 3;
}

// The eyebrow pencil is loaded by choosing an eyebrow item.
void eyebrowChosen(eng::Layer& layer) {
    auto& level = dynamic_cast<vn::LevelScene&>(layer);
    level.event(*level.itemButtons[1][3], eng::Button::TouchEvent::Ended);
    eng::director().tick(kFrame);
}

void mailBoxOpened(eng::Layer&) { tapNow({552, 452}); }

void levelTripCancelled(eng::Layer& layer) {
    eng::unschedule(dynamic_cast<vn::LevelScreen&>(layer), &vn::LevelScreen::replaceScreen);
}

const std::array<SceneCase, 12> kScenes = {{
    {.scene = "HelloWorld",
     .gesture = "dragging the key about, short of the lock",
     .finger = {.motion = Motion::Rub,
                .a = {190, 240},
                .b = {330, 300},
                .frames = 24,
                .down = {253, 275}}},
    {.scene = "LoadingScreen",
     .gesture = "the label and bar count on; a finger taps the page",
     .finger = {.motion = Motion::Taps, .a = {384, 250}, .b = {200, 600}},
     .settleSeconds = 1,
     .movesOnAfter = 9},
    {.scene = "LevelScreen",
     .gesture = "tapping a level button (the trip to loading cancelled)",
     .finger = {.motion = Motion::Taps, .a = {387, 760}, .b = {192, 650}},
     .keepScene = levelTripCancelled},
    {.scene = "WrittingPage",
     .gesture = "the pen writes on; a finger taps the page",
     .finger = {.motion = Motion::Taps, .a = {384, 300}, .b = {300, 500}},
     .settleSeconds = 1,
     .movesOnAfter = 27},
    {.scene = "KneetingSelection",
     .gesture = "paging with the arrows",
     .finger = {.motion = Motion::Taps, .a = {711, 450}, .b = {60, 450}, .frames = 75}},
    {.scene = "PaternSelection",
     .gesture = "tapping pattern thumbnails",
     .finger = {.motion = Motion::Taps, .a = {159, 126}, .b = {407, 124}, .frames = 40},
     .prepareState = knittingChosen},
    {.scene = "Level1Kneeting",
     .gesture = "knitting strokes sideways",
     .finger = {.motion = Motion::Rub,
                .a = {300, 600},
                .b = {470, 600},
                .frames = 20,
                .down = {384, 600}},
     .prepareState = knittingChosen},
    {.scene = "MakeupView",
     .gesture = "rubbing the eyebrow pencil along the brows",
     .finger = {.motion = Motion::Rub,
                .a = {250, 478},
                .b = {520, 478},
                .frames = 60,
                .downOnPicture = "btmtool1_eyebrow.png"},
     .beforeGesture = eyebrowChosen},
    {.scene = "Level3Hair",
     .gesture = "combing in the hair",
     .finger = {.motion = Motion::Rub,
                .a = {300, 430},
                .b = {480, 430},
                .frames = 30,
                .down = {129, 139}},
     .prepareState = girlMadeUp},
    {.scene = "CardDecoration",
     .gesture = "choosing the first panel's items in turn",
     .finger = {.motion = Motion::PanelItems, .frames = 30, .panel = 1}},
    {.scene = "MailView",
     .gesture = "dragging the mail about, short of the slot",
     .finger = {.motion = Motion::Rub,
                .a = {160, 540},
                .b = {330, 680},
                .frames = 40,
                .down = {161, 544}},
     .prepareState = girlMadeUp,
     .beforeGesture = mailBoxOpened},
    {.scene = "DressupView",
     .gesture = "choosing tops in turn",
     .finger = {.motion = Motion::PanelItems, .frames = 30, .panel = 4},
     .prepareState = girlMadeUp},
}};

enum class Mode { Steady, Idle, Gesture, Tenth };

struct FrameOptions {
    float pixelsPerPoint = 1;
    bool damageTracking = true;
    int pictureDensity = 0;
    eng::Size visible{768, 1024};  // points; the frame is visible * pixelsPerPoint
};

// A device's frame: the design shown whole (letterboxed) at the most pixels a point that fit.
struct DeviceFrame {
    int width, height;
    [[nodiscard]] float pixelsPerPoint() const {
        const eng::Size design = eng::Director::designSize();
        return std::min(float(width) / design.width, float(height) / design.height);
    }
    [[nodiscard]] eng::Size visible() const {
        return {float(width) / pixelsPerPoint(), float(height) / pixelsPerPoint()};
    }
    [[nodiscard]] std::string name() const {
        return std::to_string(width) + "x" + std::to_string(height);
    }
};

void freeze(eng::Node& node) {
    node.stopAllActions();
    node.unscheduleAll();
    for (const eng::Ref<eng::Node>& child : node.children()) freeze(*child);
}

const eng::Node* visibleNodeShowing(const eng::Node& node, std::string_view picture) {
    if (!node.isVisible()) return nullptr;
    if (node.picture() == picture) return &node;
    for (const eng::Node* child : node.childrenInDrawOrder())
        if (const eng::Node* found = visibleNodeShowing(*child, picture)) return found;
    return nullptr;
}

// A translucent panel of a tenth of the frame's area, drawn at the frame's density. Its sides are
// an even number of pixels, so that centred it lands on whole pixels: what is measured is the
// redraw under it, not its own filtering across half a pixel.
eng::Ref<eng::Sprite> tenthPanel(float pixelsPerPoint) {
    const eng::Size design = eng::Director::designSize();
    const float side = 0.3162f * pixelsPerPoint;
    const auto even = [](float pixels) { return 2 * int(pixels / 2); };
    const int w = even(design.width * side), h = even(design.height * side);
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), 0x80402060u);
    eng::Ref<eng::Texture> texture = eng::Texture::fromPremultiplied(w, h, std::move(pixels));
    texture->setPixelsPerPoint(pixelsPerPoint);
    eng::Ref<eng::Sprite> panel = eng::Sprite::create(texture);
    panel->setPosition(design.width / 2, design.height / 2);
    return panel;
}

// One scene running in one mode, and the finger of its gesture.
class SceneRun {
  public:
    SceneRun(const SceneCase& c, Mode mode, const FrameOptions& options)
        : case_(c), mode_(mode), options_(options) {
        start();
    }
    ~SceneRun() {
        eng::director().finishPendingSaves();
        eng::director().reset({});
    }
    SceneRun(const SceneRun&) = delete;
    SceneRun& operator=(const SceneRun&) = delete;

    // Starts the scene again before it would move on by itself, or when a gesture has left it.
    [[nodiscard]] bool needsRestart() const {
        const eng::Scene* running = eng::director().runningScene();
        if (!running || running->layer() != layer_) return true;
        return case_.movesOnAfter > 0 && eng::director().time() - builtAt_ > case_.movesOnAfter;
    }
    void start() {
        vn::resetGameState();
        if (case_.prepareState) case_.prepareState();
        eng::DirectorOptions d;
        d.pixelsPerPoint = options_.pixelsPerPoint;
        d.visibleSize = options_.visible;
        d.damageTracking = options_.damageTracking;
        d.pictureDensity = options_.pictureDensity;
        eng::director().reset(d);
        eng::director().runWithScene(vn::createSceneNamed(case_.scene));
        for (float t = 0; t < case_.settleSeconds; t += kFrame) eng::director().tick(kFrame);
        layer_ = eng::director().runningScene()->layer();
        builtAt_ = eng::director().time();
        frame_ = 0;
        if (mode_ == Mode::Idle || mode_ == Mode::Tenth) freeze(*eng::director().runningScene());
        if (mode_ == Mode::Tenth)
            panel_ = layer_->addChild(tenthPanel(options_.pixelsPerPoint), 10000);
        if (mode_ == Mode::Gesture) {
            startGesture();
            // One round of the gesture before the measured frames, so that they show it as it
            // goes on: pictures it brings in loaded once, bursts it starts pooled.
            const int round = gestureRoundFrames();
            for (int i = 0; i < round; ++i) frame();
        }
        eng::director().tick(kFrame);
    }

    // The finger's part of one frame, then the frame.
    void frame() {
        if (mode_ == Mode::Gesture) moveFinger();
        if (panel_) panel_->setOpacity(frame_ % 2 ? 200 : 120);
        eng::director().tick(kFrame);
        if (mode_ == Mode::Gesture && case_.keepScene) case_.keepScene(*layer_);
        ++frame_;
    }

  private:
    [[nodiscard]] int gestureRoundFrames() const {
        const Finger& f = case_.finger;
        if (f.motion != Motion::PanelItems) return 2 * f.frames;
        const auto& items =
            dynamic_cast<vn::LevelScene&>(*layer_).itemButtons[std::size_t(f.panel)];
        return f.frames * int(std::count_if(items.begin(), items.end(),
                                            [](const eng::Button* b) { return b; }));
    }
    void startGesture() {
        if (case_.beforeGesture) case_.beforeGesture(*layer_);
        const Finger& f = case_.finger;
        if (f.motion != Motion::Rub) return;
        eng::Vec2 down = f.down;
        if (!f.downOnPicture.empty()) {
            if (const eng::Node* n = visibleNodeShowing(*layer_, f.downOnPicture))
                down = n->worldBoundingBox().center();
        }
        eng::director().touchBegan(kFingerId, down);
    }
    void moveFinger() {
        const Finger& f = case_.finger;
        const int step = frame_ % (2 * f.frames);
        switch (f.motion) {
            case Motion::Rub: {
                const float t =
                    float(step < f.frames ? step : 2 * f.frames - step) / float(f.frames);
                eng::director().touchMoved(kFingerId, f.a + (f.b - f.a) * t);
                break;
            }
            case Motion::Taps: {
                const eng::Vec2 p = step < f.frames ? f.a : f.b;
                if (step % f.frames == 0) eng::director().touchBegan(kFingerId, p);
                if (step % f.frames == 1) eng::director().touchEnded(kFingerId, p);
                break;
            }
            case Motion::PanelItems: {
                if (frame_ % f.frames != 0) break;
                auto& level = dynamic_cast<vn::LevelScene&>(*layer_);
                const auto& items = level.itemButtons[std::size_t(f.panel)];
                const std::size_t count = std::size_t(std::count_if(
                    items.begin(), items.end(), [](const eng::Button* b) { return b; }));
                if (count == 0) break;
                eng::Button* item = items[std::size_t(frame_ / f.frames) % count];
                level.event(*item, eng::Button::TouchEvent::Ended);
                break;
            }
        }
    }

    const SceneCase& case_;
    Mode mode_;
    FrameOptions options_;
    eng::Layer* layer_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    double builtAt_ = 0;
    int frame_ = 0;
};

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(std::vector<double>& values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void SceneFrame(benchmark::State& state, const SceneCase& c, Mode mode, FrameOptions options) {
    static vn::bench::SilentAudio audio;
    static vn::bench::SilentHost host;
    eng::setLogSink([](std::string_view, std::string_view) {});
    vn::bench::searchAssetPack();
    (void)eng::files::setWritableFolder(std::filesystem::temp_directory_path() / "vn-bench-scenes");
    eng::setAudio(&audio);
    vn::setHost(&host);
    vn::registerGameScenes();

    std::vector<double> frameSeconds, frameCpuSeconds;
    frameSeconds.reserve(std::size_t(state.max_iterations));
    frameCpuSeconds.reserve(std::size_t(state.max_iterations));
    double damagedShare = 0;
    int restarts = 0;
    std::uint64_t allocations = 0;
    {
        SceneRun run(c, mode, options);
        const double framePixels =
            double(eng::director().frameWidth()) * double(eng::director().frameHeight());
        for (auto _ : state) {
            if (run.needsRestart()) {
                state.PauseTiming();
                run.start();
                ++restarts;
                state.ResumeTiming();
            }
            const std::uint64_t before = vn::bench::heapAllocations();
            const auto t0 = std::chrono::steady_clock::now();
            const double cpu0 = threadSeconds();
            run.frame();
            const double cpu1 = threadSeconds();
            const auto t1 = std::chrono::steady_clock::now();
            frameCpuSeconds.push_back(cpu1 - cpu0);
            allocations += vn::bench::heapAllocations() - before;
            frameSeconds.push_back(std::chrono::duration<double>(t1 - t0).count());
            double damaged = 0;
            for (const eng::PixelRect& r : eng::director().frameDamage())
                damaged += double(r.width) * double(r.height);
            damagedShare += damaged / framePixels;
        }
    }
    const double frames = double(state.iterations());
    state.counters["median_ms"] = median(frameSeconds) * 1e3;
    state.counters["median_cpu_ms"] = median(frameCpuSeconds) * 1e3;
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["damaged_share"] = damagedShare / frames;
    if (restarts > 0) state.counters["restarts"] = restarts;
    eng::setAudio(nullptr);
    vn::setHost(nullptr);
}

std::string_view modeName(Mode mode) {
    switch (mode) {
        case Mode::Steady:
            return "steady";
        case Mode::Idle:
            return "idle";
        case Mode::Gesture:
            return "gesture";
        case Mode::Tenth:
            return "tenth";
    }
    return "";
}

// Every scene in every mode at both sizes; the whole redraws and the 1x pack beside them.
[[maybe_unused]] const bool registered = [] {
    struct Variant {
        Mode mode;
        bool damageTracking;
        int pictureDensity;
        bool bothSizes;
    };
    constexpr std::array<Variant, 9> kVariants = {{
        {Mode::Steady, true, 0, true},
        {Mode::Steady, false, 0, true},
        {Mode::Idle, true, 0, true},
        {Mode::Gesture, true, 0, true},
        {Mode::Gesture, false, 0, true},
        {Mode::Tenth, true, 0, true},
        {Mode::Tenth, false, 0, true},
        {Mode::Steady, true, 1, false},
        {Mode::Gesture, true, 1, false},
    }};
    const auto add = [](const SceneCase& c, Mode mode, const DeviceFrame& frame,
                        bool damageTracking, int pictureDensity) {
        const std::string name = "SceneFrame/" + std::string(c.scene) + "/" +
                                 std::string(modeName(mode)) + "/" + frame.name() +
                                 "/tracking:" + (damageTracking ? "1" : "0") +
                                 "/density:" + std::to_string(pictureDensity);
        const FrameOptions options{frame.pixelsPerPoint(), damageTracking, pictureDensity,
                                   frame.visible()};
        benchmark::RegisterBenchmark(name.c_str(), SceneFrame, c, mode, options)
            ->Iterations(kMeasuredFrames)
            ->Unit(benchmark::kMillisecond);
    };
    // Phones and tablets: 1.40625 and 2.667 pixels a point.
    constexpr std::array<DeviceFrame, 2> kDevices = {{{1080, 1920}, {2048, 2732}}};
    for (const SceneCase& c : kScenes) {
        for (const Variant& v : kVariants)
            for (const int ppp : {1, 2}) {
                if (!v.bothSizes && ppp == 1) continue;
                add(c, v.mode, {768 * ppp, 1024 * ppp}, v.damageTracking, v.pictureDensity);
            }
        for (const DeviceFrame& device : kDevices)
            for (const Mode mode : {Mode::Steady, Mode::Idle, Mode::Gesture, Mode::Tenth})
                add(c, mode, device, true, 0);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
