// Costs of the level kit: a snapshot's tap frame (the first of a visit and later ones), its preview
// frame and the time from the camera tap to the saved file, and a frame in which every side panel
// of the makeup description slides. Each is read against a baseline: the same two frames without a
// snapshot, one plain frame, the same PNG written directly, and the same frame with the panels at
// rest. The snapshot ones run at 1 and at 2 pixels a point (768 x 1024 and 1536 x 2048 frames).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "bench/support/asset_pack.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "scenes/beauty/makeup_view.h"
#include "scenes/kit/level_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A makeup-like level: a full-screen picture under the kit, at the pack's density as the scenes'
// backdrops are.
class BenchLevel : public vn::LevelScene {
  public:
    BenchLevel() : LevelScene(vn::MakeupView::description()) {}

  protected:
    void buildContent() override {
        const int density = eng::director().pictureDensity();
        const int width = 768 * density, height = 1024 * density;
        std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
        const eng::Ref<eng::Texture> picture =
            eng::Texture::fromPremultiplied(width, height, std::move(pixels));
        picture->setPixelsPerPoint(float(density));
        eng::Sprite* background = addChild(eng::Sprite::create(picture), -1);
        background->setPosition(at(384, 512));
    }
};

struct Stage {
    explicit Stage(float pixelsPerPoint = 1) {
        vn::bench::searchAssetPack();
        // One folder per process: another run of these benchmarks must not remove this one's.
        folder =
            std::filesystem::temp_directory_path() / ("vn-bench-kit-" + std::to_string(::getpid()));
        (void)eng::files::setWritableFolder(folder);
        eng::DirectorOptions options;
        options.pixelsPerPoint = pixelsPerPoint;
        options.pictureDensity = 0;  // the pack that suits the frame, as the runners choose it
        eng::director().reset(options);
        vn::resetGameState();
        eng::director().runWithScene(vn::LevelScene::createLevelScene<BenchLevel>());
        for (int i = 0; i < 150; ++i) eng::director().tick(kFrame);  // the camera has popped in
        level = dynamic_cast<vn::LevelScene*>(eng::director().runningScene()->layer());
    }
    ~Stage() {
        eng::director().finishPendingSaves();
        eng::director().reset({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The camera tap and the frame after it, in which the picture is drawn and handed to the saver.
    void tapCamera() {
        const eng::Vec2 c = level->cameraButton->worldBoundingBox().center();
        eng::director().touchBegan(1, c);
        eng::director().tick(kFrame);
        eng::director().touchEnded(1, c);
        eng::director().tick(kFrame);
    }
    // Back to the normal state without the preview and with the flash gone, as when the player
    // closes a preview, so that the next tap snapshots again from a frame at rest.
    void rearm() {
        level->unschedule("setFrame");
        level->cameraButton->setOpacity(255);
        level->flashSprite->stopAllActions();
        level->flashSprite->setOpacity(0);
        eng::director().tick(kFrame);
        SNAP = 0;
    }
    std::filesystem::path folder;
    vn::LevelScene* level = nullptr;
};

float pixelsPerPoint(const benchmark::State& state) { return float(state.range(0)); }

void BM_OneFrame(benchmark::State& state) {
    Stage stage(pixelsPerPoint(state));
    for (auto _ : state) eng::director().tick(kFrame);
}
BENCHMARK(BM_OneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TwoFramesWithoutSnapshot(benchmark::State& state) {
    Stage stage(pixelsPerPoint(state));
    for (auto _ : state) {
        eng::director().tick(kFrame);
        eng::director().tick(kFrame);
    }
}
BENCHMARK(BM_TwoFramesWithoutSnapshot)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The camera tap and the frame that draws the picture and hands it to the saver; read against
// BM_TwoFramesWithoutSnapshot.
void BM_SnapshotMainThread(benchmark::State& state) {
    Stage stage(pixelsPerPoint(state));
    for (auto _ : state) {
        stage.tapCamera();
        state.PauseTiming();
        eng::director().finishPendingSaves();
        stage.rearm();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SnapshotMainThread)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The first camera tap of a visit: the level is built afresh (not timed) and the camera tapped
// once, so that whatever the first snapshot needs and later ones reuse is paid here; read against
// BM_TwoFramesWithoutSnapshot.
void BM_FirstSnapshotOfAVisit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<Stage>(pixelsPerPoint(state));
        state.ResumeTiming();
        stage->tapCamera();
        state.PauseTiming();
        stage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSnapshotOfAVisit)->Arg(1)->Arg(2)->Iterations(20)->Unit(benchmark::kMillisecond);

// The frame 0.5 s after the capture in which the preview comes up from the pixels in memory; read
// against BM_OneFrame and a 60 Hz frame's 16.7 ms.
void BM_SnapshotPreviewFrame(benchmark::State& state) {
    Stage stage(pixelsPerPoint(state));
    for (auto _ : state) {
        state.PauseTiming();
        stage.tapCamera();
        eng::director().finishPendingSaves();
        for (int i = 0; i < 29; ++i) eng::director().tick(kFrame);
        state.ResumeTiming();
        while (!stage.level->snapPreview || stage.level->snapPreview->position().x > 1000) {
            if (stage.level->cameraButton->opacity() == 255) {  // back to normal: no preview
                state.SkipWithError("the snapshot was not saved");
                return;
            }
            eng::director().tick(kFrame);
        }
        state.PauseTiming();
        stage.level->snapPreview->setPosition(stage.level->at(1500, 512));
        stage.rearm();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SnapshotPreviewFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SnapshotTapToSavedFile(benchmark::State& state) {
    Stage stage(pixelsPerPoint(state));
    for (auto _ : state) {
        stage.tapCamera();
        eng::director().finishPendingSaves();
        state.PauseTiming();
        stage.rearm();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SnapshotTapToSavedFile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WritePngOfTheFrame(benchmark::State& state) {
    Stage stage;
    const eng::Surface& frame = eng::director().frame();
    const std::filesystem::path path = stage.folder / "direct.png";
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::writePng(path, frame.width(), frame.height(), frame.data()));
    }
}
BENCHMARK(BM_WritePngOfTheFrame)->Unit(benchmark::kMillisecond);

// Every makeup panel set on screen halfway in, then all sent out; the frames of the slide are
// timed.
void BM_FrameAllPanelsSliding(benchmark::State& state) {
    Stage stage;
    vn::LevelScene* l = stage.level;
    const vn::SidePanelLayout& layout = l->description().sidePanels;
    int framesLeft = 0;
    for (auto _ : state) {
        if (framesLeft == 0) {
            state.PauseTiming();
            for (int k = 1; k <= layout.count; ++k) {
                l->sidePanels[k]->stopAllActions();
                l->sidePanels[k]->setPosition(l->at(layout.inX - 10.0f * k, layout.y));
            }
            l->currentPanel = 10;
            l->outSidePanel();
            framesLeft = 40;  // the slide out takes 0.8 s = 48 frames
            state.ResumeTiming();
        }
        eng::director().tick(kFrame);
        --framesLeft;
    }
}
BENCHMARK(BM_FrameAllPanelsSliding)->Unit(benchmark::kMillisecond);

void BM_FramePanelsAtRest(benchmark::State& state) {
    Stage stage;
    vn::LevelScene* l = stage.level;
    const vn::SidePanelLayout& layout = l->description().sidePanels;
    // Where the sliding frames show them on average, not moving.
    for (int k = 1; k <= layout.count; ++k) {
        l->sidePanels[k]->setPosition(l->at(layout.inX - 10.0f * k + 60, layout.y));
    }
    for (auto _ : state) eng::director().tick(kFrame);
}
BENCHMARK(BM_FramePanelsAtRest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
