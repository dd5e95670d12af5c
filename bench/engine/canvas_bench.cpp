// Canvas costs: one brush stamp into a full-screen canvas (as painting does per touch move), and a
// snapshot: the main thread's part (copying the pixels and handing them over) and the whole save
// including the PNG encode and write on the worker.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "bench/engine/bench_scene.h"
#include "bench/support/allocation_counter.h"
#include "engine/canvas.h"
#include "engine/detail/background_saves.h"
#include "engine/files.h"

namespace {

namespace fs = std::filesystem;

// A fresh director with a writable folder of its own, removed when the benchmark ends.
class Stage {
  public:
    Stage() {
        eng::director().reset({});
        std::string pattern = (fs::temp_directory_path() / "vn-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
        (void)eng::files::setWritableFolder(folder_);
    }
    ~Stage() {
        eng::saves::finishAll();
        (void)eng::files::setWritableFolder({});
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

  private:
    fs::path folder_;
};

void BrushStamp(benchmark::State& state) {
    const Stage stage;
    eng::Ref<eng::Canvas> canvas = eng::Canvas::create(768, 1024);
    canvas->clear({255, 255, 255, 0});
    eng::Ref<eng::Sprite> brush = eng::Sprite::create(vn::bench::disc(48, 0xd03050));
    brush->setOpacity(200);
    float x = 100, y = 100;
    const std::uint64_t before = vn::bench::heapAllocations();
    for (auto _ : state) {
        x = x > 700 ? 60 : x + 3.5f;
        y = y > 960 ? 60 : y + 1.25f;
        brush->setPosition(x, y);
        canvas->begin();
        brush->visit();
        canvas->end();
    }
    benchmark::DoNotOptimize(canvas->surface().data());
    state.counters["allocs_per_stamp"] =
        double(vn::bench::heapAllocations() - before) / double(state.iterations());
}
BENCHMARK(BrushStamp)->Unit(benchmark::kMicrosecond);

eng::Ref<eng::Canvas> paintedCanvas() {
    eng::Ref<eng::Canvas> canvas = eng::Canvas::create(768, 1024);
    eng::Ref<eng::Scene> scene = vn::bench::buildScene();
    canvas->begin();
    scene->visit();
    canvas->end();
    return canvas;
}

void SnapshotMainThread(benchmark::State& state) {
    const Stage stage;
    eng::Ref<eng::Canvas> canvas = paintedCanvas();
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas->saveToFile("bench-snapshot.png"));
        state.PauseTiming();
        eng::saves::finishAll();
        state.ResumeTiming();
    }
}
BENCHMARK(SnapshotMainThread)->Unit(benchmark::kMillisecond);

void SnapshotWithEncode(benchmark::State& state) {
    const Stage stage;
    eng::Ref<eng::Canvas> canvas = paintedCanvas();
    bool ok = true;
    for (auto _ : state) {
        (void)canvas->saveToFile("bench-snapshot.png",
                                 [&ok](bool saved, const fs::path&) { ok = ok && saved; });
        eng::saves::finishAll();
    }
    if (!ok) state.SkipWithError("a snapshot save failed");
}
BENCHMARK(SnapshotWithEncode)->Unit(benchmark::kMillisecond);

}  // namespace
