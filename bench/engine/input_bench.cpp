// Dispatching a frame's input: n touches all begun, then all cancelled (n fingers down at once),
// beside the baseline of the same 2n events with one finger down at a time (each begun and
// cancelled in turn). A claiming layer takes every touch; frames are not drawn. Read per event:
// the two stay level as n grows when an event's cost does not depend on the fingers down.
#include <benchmark/benchmark.h>

#include "engine/director.h"
#include "engine/layer.h"

namespace {

void startClaimingScene() {
    eng::DirectorOptions options;
    options.drawFrames = false;
    eng::director().reset(options);
    eng::Ref<eng::Layer> layer = eng::Layer::create();
    eng::TouchListener listener;
    listener.began = [](const eng::Touch&) { return true; };
    listener.cancelled = [](const eng::Touch&) {};
    layer->setTouchListener(listener);
    eng::director().runWithScene(eng::Scene::create(layer, "Claims"));
    eng::director().tick(1.0f / 60);
}

void dispatch(benchmark::State& state, bool allDownAtOnce) {
    startClaimingScene();
    const int n = int(state.range(0));
    for (auto _ : state) {
        eng::Director& director = eng::director();
        for (int id = 0; id < n; ++id) {
            director.touchBegan(id, {float(id % 700), 10});
            if (!allDownAtOnce) director.touchCancelled(id, {0, 0});
        }
        if (allDownAtOnce)
            for (int id = 0; id < n; ++id) director.touchCancelled(id, {0, 0});
        director.tick(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
    state.SetComplexityN(n);
    eng::director().reset();
}

void FingersDownAtOnce(benchmark::State& state) { dispatch(state, true); }
void OneFingerAtATime(benchmark::State& state) { dispatch(state, false); }

BENCHMARK(FingersDownAtOnce)
    ->ArgName("n")
    ->RangeMultiplier(10)
    ->Range(100, 100'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OneFingerAtATime)
    ->ArgName("n")
    ->RangeMultiplier(10)
    ->Range(100, 100'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
