// Costs of the makeup level's painting, each beside pixman doing the same work directly: one stamp
// of the eraser into the full-screen face canvas (a touch move with a loaded tool), each of the
// seven bakes of the face into the canvas, and a steady frame of the scene with the canvas baked,
// alone and with one stamp, at 768 x 1024 and 1536 x 2048 pixels (ppp 1 and 2).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "app/game_state.h"
#include "bench/support/asset_pack.h"
#include "bench/support/pixman_baseline.h"
#include "engine/canvas.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "scenes/beauty/makeup_view.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The left eyebrow's finger: the pencil's tip paints 130 points above it.
constexpr eng::Vec2 kBrowFinger{286, 478};

// Where each painted kind is picked up (by the picture it shows) and where a finger puts the
// kind's tip on its target area.
struct Kind {
    const char* pickUp;
    eng::Vec2 finger;
};
const Kind kKinds[] = {
    {},
    {"btmtool1_eyebrow.png", kBrowFinger},
    {"btmtool2_blushbrush.png", {386, 299}},
    {"btmtool3_eyeshadebrush.png", {344, 430}},
    {"btmtool5_eyelinerebrush.png", {388, 378}},
    {"btmtool4_maskarabrush.png", {400, 417}},
    {"btmtool6_lips.png", {388, 257}},
};

using vn::bench::collectVisible;

const eng::Node* firstShowing(const eng::Node& root, std::string_view picture) {
    std::vector<const eng::Node*> all;
    collectVisible(root, all);
    for (const eng::Node* n : all) {
        if (n->picture() == picture) return n;
    }
    return nullptr;
}

// The makeup level running at `ppp` pixels a point, each painted kind chosen (item 3) and painted
// on its target so that every bake draws all applied layers, and the eyebrow pencil held.
class Stage {
  public:
    explicit Stage(float ppp) {
        vn::bench::searchAssetPack();
        folder_ = std::filesystem::temp_directory_path() / "vn-bench-makeup";
        (void)eng::files::setWritableFolder(folder_);
        eng::DirectorOptions options;
        options.pixelsPerPoint = ppp;
        eng::director().reset(options);
        vn::resetGameState();
        MUSIC = 0;
        eng::director().runWithScene(vn::MakeupView::createScene());
        ticks(90);
        view = dynamic_cast<vn::MakeupView*>(eng::director().runningScene()->layer());
        for (int k : {2, 3, 4, 5, 6, 1}) {
            view->event(*view->itemButtons[std::size_t(k)][3], eng::Button::TouchEvent::Ended);
            const eng::Node* pickUp = firstShowing(*view, kKinds[k].pickUp);
            if (!pickUp) continue;
            view->onTouchBegan(touch(pickUp->worldBoundingBox().center()));
            move(kKinds[k].finger);
            if (k == 1) break;  // the pencil stays in the hand
            view->onTouchEnded(touch(kKinds[k].finger));
            ticks(60);
        }
    }
    ~Stage() {
        eng::director().reset({});
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void move(eng::Vec2 p) { view->onTouchMoved(touch(p)); }
    // The finger runs to and fro along the eyebrows.
    eng::Vec2 nextPoint() {
        x_ = x_ > 520 ? 250 : x_ + 3.5f;
        return {x_, kBrowFinger.y};
    }
    // What the eye colour's bake draws, in its order: the face layers and every applied set.
    [[nodiscard]] std::vector<const eng::Sprite*> bakedSprites() const {
        std::vector<const eng::Sprite*> sprites;
        auto face = [&](std::string_view picture) {
            sprites.push_back(dynamic_cast<const eng::Sprite*>(firstShowing(*view, picture)));
        };
        auto set = [&](int k) { sprites.push_back(view->layers(k).sprite(3)); };
        face("makeupbg.png");
        face("makeup_def_whiteeye.png");
        face("makeup_char.png");
        set(vn::MakeupView::kEyeshadow);
        face("use_eyeball_0.png");
        face("use_eyeliner_0.png");
        set(vn::MakeupView::kEyeliner);
        set(vn::MakeupView::kMascara);
        face("use_eyebrow_0.png");
        set(vn::MakeupView::kEyebrows);
        set(vn::MakeupView::kBlusher);
        face("use_lips_0.png");
        set(vn::MakeupView::kLips);
        return sprites;
    }

    vn::MakeupView* view = nullptr;

  private:
    static eng::Touch touch(eng::Vec2 p) { return {1, p, p, p}; }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) eng::director().tick(kFrame);
    }
    std::filesystem::path folder_;
    float x_ = 250;
};

void MakeupStamp(benchmark::State& state) {
    Stage stage(float(state.range(0)));
    for (auto _ : state) stage.move(stage.nextPoint());
    benchmark::DoNotOptimize(stage.view->canvas()->surface().data());
}
BENCHMARK(MakeupStamp)->ArgName("ppp")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void PixmanStamp(benchmark::State& state) {
    const float ppp = float(state.range(0));
    Stage stage(ppp);
    eng::Surface& canvas = stage.view->canvas()->surface();
    const eng::Ref<eng::Texture> brush = eng::textures::get("Main_Brush_1.png");
    const float side = float(brush->width()) * 2 * ppp;  // the eraser's scale is sx + sy
    const std::vector<std::uint32_t> brushPixels = brush->wholePixels();
    for (auto _ : state) {
        const eng::Vec2 p = stage.nextPoint() + eng::Vec2{0, 130};
        const eng::Affine place{side / float(brush->width()),
                                0,
                                0,
                                side / float(brush->height()),
                                p.x * ppp - side / 2,
                                float(canvas.height()) - p.y * ppp - side / 2};
        vn::bench::BaselineDraw d =
            vn::bench::prepareDraw(brushPixels.data(), brush->width(), brush->height(),
                                   {0, 0, brush->width(), brush->height()}, place);
        vn::bench::composite(d, PIXMAN_OP_OUT_REVERSE, canvas.image());
        vn::bench::release(d);
    }
    benchmark::DoNotOptimize(canvas.data());
}
BENCHMARK(PixmanStamp)->ArgName("ppp")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The purge that starts every stamp and bake, with the level's pictures all in use.
void PurgeNothingUnused(benchmark::State& state) {
    Stage stage(1);
    eng::textures::purgeUnused();
    for (auto _ : state) eng::textures::purgeUnused();
    state.counters["cached"] = double(eng::textures::count());
}
BENCHMARK(PurgeNothingUnused)->Unit(benchmark::kMicrosecond);

// The bakes by number: 1 to 6 the painted kinds' clear functions, 7 the eye colour's.
void bake(vn::MakeupView& view, int which) {
    switch (which) {
        case 1:
            view.eyebrowClear();
            break;
        case 2:
            view.blusherClear();
            break;
        case 3:
            view.eyeshadowClear();
            break;
        case 4:
            view.eyelinerClear();
            break;
        case 5:
            view.maskaraClear();
            break;
        case 6:
            view.lipsClear();
            break;
        default:
            view.EyeBallClear();
            break;
    }
}

void MakeupBake(benchmark::State& state) {
    Stage stage(1);
    for (auto _ : state) bake(*stage.view, int(state.range(0)));
    benchmark::DoNotOptimize(stage.view->canvas()->surface().data());
}
BENCHMARK(MakeupBake)->ArgName("bake")->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

// The same pictures composited straight into the canvas: the face layers and the applied layer
// sets, as the eye colour's bake (the longest list) draws them.
void PixmanBake(benchmark::State& state) {
    Stage stage(1);
    eng::Surface& canvas = stage.view->canvas()->surface();
    const eng::Affine toPixels{1, 0, 0, -1, 0, float(canvas.height())};
    std::vector<std::vector<std::uint32_t>> pictures;
    std::vector<vn::bench::BaselineDraw> draws;
    for (const eng::Sprite* sprite : stage.bakedSprites()) {
        if (!sprite || !sprite->texture()) continue;
        const eng::Texture& t = *sprite->texture();
        pictures.push_back(t.wholePixels());
        draws.push_back(vn::bench::prepareDraw(
            pictures.back().data(), t.width(), t.height(), t.opaqueBounds(),
            vn::bench::pictureToTarget(t.width(), t.height(), sprite->contentSize(),
                                       sprite->flipX(), sprite->nodeToWorld(), toPixels)));
    }
    for (auto _ : state) {
        canvas.clear({0, 0, 0, 0});
        for (const vn::bench::BaselineDraw& d : draws)
            vn::bench::composite(d, PIXMAN_OP_OVER, canvas.image());
    }
    benchmark::DoNotOptimize(canvas.data());
    for (vn::bench::BaselineDraw& d : draws) vn::bench::release(d);
    state.counters["pictures"] = double(draws.size());
}
BENCHMARK(PixmanBake)->Unit(benchmark::kMillisecond);

void MakeupFrame(benchmark::State& state) {
    Stage stage(float(state.range(0)));
    const bool stamp = state.range(1) != 0;
    for (auto _ : state) {
        if (stamp) stage.move(stage.nextPoint());
        eng::director().tick(kFrame);
    }
}
BENCHMARK(MakeupFrame)
    ->ArgNames({"ppp", "stamp"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The frame's draw list composited by pixman: every visible picture of the scene and the canvas.
void PixmanFrame(benchmark::State& state) {
    const float ppp = float(state.range(0));
    Stage stage(ppp);
    vn::bench::FrameBaseline frame(*eng::director().runningScene(), ppp);
    for (auto _ : state) {
        frame.compositeFrame();
        benchmark::DoNotOptimize(frame.pixels());
    }
    state.counters["pictures"] = double(frame.pictures());
}
BENCHMARK(PixmanFrame)->ArgName("ppp")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
