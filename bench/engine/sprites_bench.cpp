// Many small translucent sprites: 10 to 5000 pictures of 64 x 64 pixels, none of them opaque
// anywhere, scattered over the 768 x 1024 frame. SpriteFrame/whole redraws every frame whole
// (tracking off), beside PixmanSprites, which composites the same pictures at the same places
// straight into a cleared frame; SpriteFrame/moving keeps the frame and moves one sprite by a
// point each frame, so that what is drawn again is the same few tiles whatever the count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "bench/support/pixman_baseline.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace {

constexpr int kSide = 64;

// A square of one colour at about half alpha, a little lighter towards its middle.
eng::Ref<eng::Texture> translucentSquare(std::uint32_t rgb) {
    std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int edge = std::min({x, y, kSide - 1 - x, kSide - 1 - y});
            const std::uint32_t a = 96 + std::uint32_t(edge) * 2;
            pixels[std::size_t(y) * kSide + std::size_t(x)] =
                a << 24 | (((rgb >> 16) & 0xff) * a / 255) << 16 |
                (((rgb >> 8) & 0xff) * a / 255) << 8 | ((rgb & 0xff) * a / 255);
        }
    return eng::Texture::fromPremultiplied(kSide, kSide, std::move(pixels));
}

// `count` sprites at whole points; the first is the one that moves.
eng::Sprite* startScene(int count, bool damageTracking) {
    eng::DirectorOptions options;
    options.damageTracking = damageTracking;
    eng::director().reset(options);
    const std::vector<eng::Ref<eng::Texture>> squares = {
        translucentSquare(0xe04060), translucentSquare(0x40a0e0), translucentSquare(0xf0c030),
        translucentSquare(0x60d080)};
    eng::Ref<eng::Layer> layer = eng::Layer::create();
    std::uint32_t seed = 11;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    const eng::Size design = eng::Director::designSize();
    eng::Sprite* first = nullptr;
    for (int i = 0; i < count; ++i) {
        eng::Sprite* sprite =
            layer->addChild(eng::Sprite::create(squares[std::size_t(i) % squares.size()]), i);
        sprite->setPosition(float(kSide / 2 + next(int(design.width) - kSide)),
                            float(kSide / 2 + next(int(design.height) - kSide)));
        if (!first) first = sprite;
    }
    eng::director().runWithScene(eng::Scene::create(layer, "Sprites"));
    for (int i = 0; i < 3; ++i) eng::director().tick(1.0f / 60);
    return first;
}

void SpriteFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool moving = state.range(1) != 0;
    eng::Sprite* mover = startScene(count, moving);
    const eng::Vec2 home = mover->position();
    const std::uint64_t before = vn::bench::heapAllocations();
    int frame = 0;
    for (auto _ : state) {
        if (moving) mover->setPosition(home.x + float(frame % 40), home.y);
        eng::director().tick(1.0f / 60);
        benchmark::DoNotOptimize(eng::director().frame().data());
        ++frame;
    }
    state.counters["allocs_per_frame"] =
        double(vn::bench::heapAllocations() - before) / double(state.iterations());
    eng::director().reset();
}
BENCHMARK(SpriteFrame)
    ->ArgNames({"count", "moving"})
    ->ArgsProduct({{10, 100, 1000, 5000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void PixmanSprites(benchmark::State& state) {
    startScene(int(state.range(0)), false);
    {
        vn::bench::FrameBaseline baseline(*eng::director().runningScene(), 1);
        for (auto _ : state) {
            baseline.compositeFrame();
            benchmark::DoNotOptimize(baseline.pixels());
        }
    }
    eng::director().reset();
}
BENCHMARK(PixmanSprites)
    ->ArgName("count")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
