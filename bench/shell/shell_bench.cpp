// Start-up and the loading screen: the time from launch to the first drawn frame, and one frame of
// the running loading screen. Baselines: decoding the loading screen's pictures alone (what launch
// cannot avoid), and the same pictures composited by pixman directly into a frame of the same size
// (what drawing cannot avoid).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <array>
#include <filesystem>
#include <string_view>

#include "app/application.h"
#include "app/game_state.h"
#include "bench/support/asset_pack.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/texture.h"
#include "scenes/register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The loading screen's pictures with their centres in design points, in drawing order.
struct Placed {
    std::string_view picture;
    float x, y;
};
constexpr std::array<Placed, 10> kLoadingPictures = {{
    {"Loading_bg.png", 384, 512},
    {"Loading_book.png", 319, 697},
    {"Loading_pen.png", 619, 498},
    {"loading_Text.png", 342, 149},
    {"Loadinddot.png", 523, 123},
    {"Loadinddot.png", 564, 123},
    {"Loadinddot.png", 614, 123},
    {"Loadindbar_1.png", 384, 329},
    {"Loadindbar_2.png", 384, 329},
    {"fonts/arial.ttf", 0, 0},
}};

void setUpGame() {
    eng::setLogSink([](std::string_view, std::string_view) {});
    vn::bench::searchAssetPack();
    vn::registerGameScenes();
}

void freshStart() {
    vn::resetGameState();
    eng::textures::clear();
    eng::director().reset({});
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    setUpGame();
    for (auto _ : state) {
        state.PauseTiming();
        freshStart();
        state.ResumeTiming();
        vn::nativeInit().applicationDidFinishLaunching();
        eng::director().tick(kFrame);
        benchmark::DoNotOptimize(eng::director().frame().data());
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_LaunchBaseline_DecodeLoadingPictures(benchmark::State& state) {
    setUpGame();
    for (auto _ : state) {
        state.PauseTiming();
        eng::textures::clear();
        state.ResumeTiming();
        for (const Placed& p : kLoadingPictures) {
            if (p.picture.ends_with(".png"))
                benchmark::DoNotOptimize(eng::textures::preload(p.picture));
        }
    }
}
BENCHMARK(BM_LaunchBaseline_DecodeLoadingPictures)->Unit(benchmark::kMillisecond);

void BM_LoadingScreenFrame(benchmark::State& state) {
    setUpGame();
    freshStart();
    vn::nativeInit().applicationDidFinishLaunching();
    // Into the loading, with the dots showing; stays well before the bar is full.
    for (int i = 0; i < 70; ++i) eng::director().tick(kFrame);
    int frames = 0;
    for (auto _ : state) {
        eng::director().tick(kFrame);
        if (++frames == 240) {
            state.PauseTiming();
            freshStart();
            vn::nativeInit().applicationDidFinishLaunching();
            for (int i = 0; i < 70; ++i) eng::director().tick(kFrame);
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LoadingScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadingFrameBaseline_PixmanDirect(benchmark::State& state) {
    setUpGame();
    eng::Surface frame(768, 1024);
    std::vector<eng::Ref<eng::Texture>> textures;
    std::vector<Placed> placed;
    for (const Placed& p : kLoadingPictures) {
        if (!p.picture.ends_with(".png")) continue;
        if (eng::Ref<eng::Texture> t = eng::textures::get(p.picture)) {
            textures.push_back(t);
            placed.push_back(p);
        }
    }
    for (auto _ : state) {
        frame.clear({0, 0, 0, 255});
        for (std::size_t i = 0; i < textures.size(); ++i) {
            const eng::Texture& t = *textures[i];
            const int x = int(placed[i].x - t.width() / 2.0f);
            const int y = int(1024 - placed[i].y - t.height() / 2.0f);
            const eng::PixelRect& kept = t.stored();
            pixman_image_composite32(PIXMAN_OP_OVER, t.storedImage(), nullptr, frame.image(), 0, 0,
                                     0, 0, x + kept.x, y + kept.y, kept.width, kept.height);
        }
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_LoadingFrameBaseline_PixmanDirect)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
