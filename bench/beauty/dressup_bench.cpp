// A steady frame of the dress-up level: the girl in a top and skirt with socks, shoes, a necklace,
// earrings and a ribbon, the main buttons in, the side panels out and every sparkle ended, through
// the director at 768 x 1024 and 1536 x 2048 pixels. The baseline is the same draw list composited
// by pixman directly (all of each picture, or only its opaque bounds as the engine does).
#include <benchmark/benchmark.h>

#include "app/game_state.h"
#include "bench/support/asset_pack.h"
#include "bench/support/pixman_baseline.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "scenes/beauty/dressup_view.h"
#include "scenes/register.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void tickFor(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) eng::director().tick(kFrame);
}

// The dressed girl at rest, as a child leaves her after a few taps.
void startDressedGirl(float pixelsPerPoint) {
    eng::setLogSink([](std::string_view, std::string_view) {});
    vn::bench::searchAssetPack();
    vn::registerGameScenes();
    vn::resetGameState();
    EYESHADOWNO = 3;
    EYELINERNO = 2;
    LIPSNO = 4;
    EARRINGNO = 2;
    RIBINNO = 5;
    ColorNo = 4;
    eng::DirectorOptions options;
    options.pixelsPerPoint = pixelsPerPoint;
    eng::director().reset(options);
    eng::director().runWithScene(vn::DressupView::createScene());
    auto* view = dynamic_cast<vn::DressupView*>(eng::director().runningScene()->layer());
    using P = vn::DressupView::Panel;
    for (auto [panel, item] : {std::pair{P::kTop, 3},
                               {P::kSkirt, 2},
                               {P::kSocks, 4},
                               {P::kShoes, 1},
                               {P::kNecklace, 3},
                               {P::kEarring, 5}}) {
        view->event(*view->itemButtons[std::size_t(panel)][std::size_t(item - 1)],
                    eng::Button::TouchEvent::Ended);
    }
    tickFor(3);  // the buttons have popped in and the sparkles have ended
}

void DressupFrame(benchmark::State& state) {
    startDressedGirl(float(state.range(0)));
    for (auto _ : state) eng::director().tick(kFrame);
    eng::director().reset();
}
BENCHMARK(DressupFrame)->ArgName("ppp")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void DressupPixmanBaseline(benchmark::State& state) {
    startDressedGirl(float(state.range(0)));
    {
        vn::bench::FrameBaseline baseline(*eng::director().runningScene(), float(state.range(0)),
                                          state.range(1) != 0);
        for (auto _ : state) {
            baseline.compositeFrame();
            benchmark::DoNotOptimize(baseline.pixels());
        }
        state.counters["pictures"] = double(baseline.pictures());
    }
    eng::director().reset();
}
BENCHMARK(DressupPixmanBaseline)
    ->ArgNames({"ppp", "opaqueOnly"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
