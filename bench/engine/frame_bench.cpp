// A frame of the benchmark scene through the director, beside the same draw list composited by
// pixman directly (the baseline: one prepared pixman image per picture, transforms set up front,
// nothing else per draw). ppp: pixels per point (1: 768 x 1024, 2: 1536 x 2048). opaqueOnly: the
// baseline composites only each picture's opaque bounds, as the engine does, instead of all of it.
#include <benchmark/benchmark.h>

#include "bench/engine/bench_scene.h"
#include "bench/support/allocation_counter.h"
#include "bench/support/pixman_baseline.h"
#include "engine/action.h"

namespace {

void startDirector(float pixelsPerPoint, bool damageTracking = true) {
    eng::DirectorOptions options;
    options.pixelsPerPoint = pixelsPerPoint;
    options.damageTracking = damageTracking;
    eng::director().reset(options);
    eng::director().runWithScene(vn::bench::buildScene());
    for (int i = 0; i < 10; ++i) eng::director().tick(1.0f / 60);
}

void EngineFrame(benchmark::State& state) {
    startDirector(float(state.range(0)));
    vn::bench::tickDirectorFrames(state);
    eng::director().reset();
}
BENCHMARK(EngineFrame)->ArgName("ppp")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The benchmark scene redrawn only where it changed (tracking 1) or whole (tracking 0), when
// nothing moves (change 0), when its two animated props move (1), and when a tenth of the frame
// changes each frame (2: a still scene with a translucent panel of a tenth of its area that
// flickers between two opacities).
void DamageFrame(benchmark::State& state) {
    const auto change = state.range(1);
    startDirector(float(state.range(0)), state.range(2) != 0);
    eng::Node* layer = eng::director().runningScene()->layer();
    if (change != 1)
        for (const eng::Ref<eng::Node>& child : layer->children()) child->stopAllActions();
    eng::Sprite* panel = nullptr;
    if (change == 2) {
        const eng::Size design = eng::Director::designSize();
        const int w = int(design.width * 0.3162f), h = int(design.height * 0.3162f);
        panel = layer->addChild(eng::Sprite::create(vn::bench::translucentLayer(3, w, h)), 100);
        panel->setPosition(design.width / 2, design.height / 2);
        panel->runAction(eng::act::repeatForever(
            eng::act::sequence(eng::act::fadeTo(0, 200), eng::act::delay(1.0f / 60),
                               eng::act::fadeTo(0, 120), eng::act::delay(1.0f / 60))));
    }
    for (int i = 0; i < 10; ++i) eng::director().tick(1.0f / 60);
    vn::bench::tickDirectorFrames(state);
    long long damaged = 0;
    for (const eng::PixelRect& r : eng::director().frameDamage())
        damaged += (long long)r.width * r.height;
    state.counters["damaged_share"] =
        double(damaged) / (double(eng::director().frameWidth()) * eng::director().frameHeight());
    eng::director().reset();
}
BENCHMARK(DamageFrame)
    ->ArgNames({"ppp", "change", "tracking"})
    ->ArgsProduct({{1, 2}, {0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void PixmanBaselineFrame(benchmark::State& state) {
    startDirector(float(state.range(0)));
    {
        vn::bench::FrameBaseline baseline(*eng::director().runningScene(), float(state.range(0)),
                                          state.range(1) != 0);
        for (auto _ : state) {
            baseline.compositeFrame();
            benchmark::DoNotOptimize(baseline.pixels());
        }
    }
    eng::director().reset();
}
BENCHMARK(PixmanBaselineFrame)
    ->ArgNames({"ppp", "opaqueOnly"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
