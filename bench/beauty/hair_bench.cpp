// A steady frame of the hair level: the made-up face, a combed style with a ribbon on it, the
// bottom bar and the corner buttons, every side panel out, at one and two pixels a point (768 x
// 1024 and 1536 x 2048). Baseline: the same draw list composited by pixman directly. The benchmark
// main is makeup_bench.cpp's, in the same executable.
#include <benchmark/benchmark.h>

#include "app/game_state.h"
#include "app/scene_registry.h"
#include "bench/support/asset_pack.h"
#include "bench/support/pixman_baseline.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "scenes/kit/level_scene.h"
#include "scenes/register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ticks(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) eng::director().tick(kFrame);
}

void tap(eng::Vec2 p) {
    eng::director().touchBegan(1, p);
    eng::director().tick(kFrame);
    eng::director().touchEnded(1, p);
    eng::director().tick(kFrame);
}

// The hair level after a makeup visit, style 4 combed in and ribbon 2 put on, panels out.
void startHairLevel(float pixelsPerPoint) {
    eng::setLogSink([](std::string_view, std::string_view) {});
    vn::bench::searchAssetPack();
    vn::registerGameScenes();
    vn::resetGameState();
    EYESHADOWNO = 2;
    EYEBALLNO = 3;
    EYELINERNO = 1;
    MASKARANO = 4;
    EYEBROWNO = 2;
    BLUSHERNO = 5;
    LIPSNO = 6;
    EARRINGNO = 3;
    eng::DirectorOptions options;
    options.pixelsPerPoint = pixelsPerPoint;
    eng::director().reset(options);
    eng::director().runWithScene(vn::createSceneNamed("Level3Hair"));
    ticks(3);  // the corner buttons have come in
    tap({129, 139});
    ticks(1.1f);
    tap({699, 326});  // style 4
    eng::director().touchBegan(1, {129, 139});
    for (int i = 0; i < 20; ++i) {
        eng::director().touchMoved(1, {300, 600});
        eng::director().tick(kFrame);
        eng::director().touchMoved(1, {340, 640});
        ticks(0.15f);
    }
    eng::director().touchMoved(1, {320, 620});
    eng::director().tick(kFrame);
    eng::director().touchEnded(1, {320, 620});
    ticks(1.1f);
    tap({648, 132});
    ticks(1.1f);
    tap({699, 536});  // ribbon 2
    auto* level = dynamic_cast<vn::LevelScene*>(eng::director().runningScene()->layer());
    level->currentPanel = 10;
    level->outSidePanel();
    ticks(3);  // the burst has gone, the panels are out
}

void HairFrame(benchmark::State& state) {
    startHairLevel(float(state.range(0)));
    for (auto _ : state) {
        eng::director().tick(kFrame);
        benchmark::DoNotOptimize(eng::director().frame().data());
    }
    eng::director().reset();
}
BENCHMARK(HairFrame)->ArgName("ppp")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same frame's draw list composited by pixman directly.
void HairPixmanFrame(benchmark::State& state) {
    const float ppp = float(state.range(0));
    startHairLevel(ppp);
    {
        vn::bench::FrameBaseline frame(*eng::director().runningScene(), ppp);
        for (auto _ : state) {
            frame.compositeFrame();
            benchmark::DoNotOptimize(frame.pixels());
        }
        state.counters["pictures"] = double(frame.pictures());
    }
    eng::director().reset();
}
BENCHMARK(HairPixmanFrame)->ArgName("ppp")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
