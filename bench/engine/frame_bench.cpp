// A frame of the benchmark scene through the director, beside the same draw list composited by
// pixman directly (the baseline: one prepared pixman image per picture, transforms set up front,
// nothing else per draw). ppp: pixels per point (1: 768 x 1024, 2: 1536 x 2048). opaqueOnly: the
// baseline composites only each picture's opaque bounds, as the engine does, instead of all of it.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include "bench/engine/bench_scene.h"
#include "bench/support/allocation_counter.h"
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

struct BaselineDraw {
    pixman_image_t* image;
    pixman_image_t* mask;
    bool translated;
    int x, y, width, height;  // target box (or the picture's position when translated)
    int sourceX = 0, sourceY = 0;
};

void PixmanBaselineFrame(benchmark::State& state) {
    const float ppp = float(state.range(0));
    const bool opaqueOnly = state.range(1) != 0;
    startDirector(ppp);
    std::vector<vn::bench::DrawItem> items;
    vn::bench::collectDrawList(*eng::director().runningScene(), {}, items);
    const int width = eng::director().frameWidth(), height = eng::director().frameHeight();
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
    const eng::Affine toPixels{ppp, 0, 0, -ppp, 0, float(height)};

    std::vector<BaselineDraw> draws;
    for (const auto& item : items) {
        const eng::Texture& t = *item.texture;
        const float sx = item.size.width / float(t.width()),
                    sy = item.size.height / float(t.height());
        const eng::Affine local =
            item.flipX ? eng::Affine{-sx, 0, 0, -sy, item.size.width, item.size.height}
                       : eng::Affine{sx, 0, 0, -sy, 0, item.size.height};
        const eng::Affine m = toPixels * item.world * local;
        const eng::PixelRect part =
            opaqueOnly ? t.opaqueBounds() : eng::PixelRect{0, 0, t.width(), t.height()};
        BaselineDraw d{
            pixman_image_create_bits(PIXMAN_a8r8g8b8, t.width(), t.height(),
                                     const_cast<std::uint32_t*>(t.pixels()), t.width() * 4),
            nullptr,
            false,
            0,
            0,
            0,
            0};
        if (item.opacity < 255) {
            const pixman_color_t c{0, 0, 0, std::uint16_t(item.opacity * 257)};
            d.mask = pixman_image_create_solid_fill(&c);
        }
        if (m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::round(m.tx) &&
            m.ty == std::round(m.ty)) {
            d = {d.image, d.mask, true, int(m.tx), int(m.ty), part.width, part.height};
            d.sourceX = part.x;
            d.sourceY = part.y;
        } else {
            const eng::Affine inv = m.inverse();
            const pixman_f_transform f{{{inv.a, inv.c, inv.tx}, {inv.b, inv.d, inv.ty}, {0, 0, 1}}};
            pixman_transform_t fixed;
            pixman_transform_from_pixman_f_transform(&fixed, &f);
            pixman_image_set_transform(d.image, &fixed);
            pixman_image_set_filter(d.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            const eng::Rect box = m.applyRect(
                {{float(part.x), float(part.y)}, {float(part.width), float(part.height)}});
            d.x = int(std::floor(box.minX()));
            d.y = int(std::floor(box.minY()));
            d.width = int(std::ceil(box.maxX())) - d.x;
            d.height = int(std::ceil(box.maxY())) - d.y;
        }
        draws.push_back(d);
    }
    for (auto _ : state) {
        pixman_fill(pixels.data(), width, 32, 0, 0, width, height, 0xff000000);
        for (const BaselineDraw& d : draws) {
            if (d.translated)
                pixman_image_composite32(PIXMAN_OP_OVER, d.image, d.mask, target, d.sourceX,
                                         d.sourceY, 0, 0, d.x + d.sourceX, d.y + d.sourceY, d.width,
                                         d.height);
            else
                pixman_image_composite32(PIXMAN_OP_OVER, d.image, d.mask, target, d.x, d.y, 0, 0,
                                         d.x, d.y, d.width, d.height);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    for (const BaselineDraw& d : draws) {
        pixman_image_unref(d.image);
        if (d.mask) pixman_image_unref(d.mask);
    }
    pixman_image_unref(target);
    eng::director().reset();
}
BENCHMARK(PixmanBaselineFrame)
    ->ArgNames({"ppp", "opaqueOnly"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
