// Ten particle systems of 200 live particles each, updated and drawn per frame at 768 x 1024,
// through the director (a whole frame: clear, the systems' simulation, their draws), the same with
// drawing off (simulation alone), and the baseline: the same number of tinted, rotated, additive
// quads of the same picture composited by pixman directly with their transforms set up front.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "bench/support/asset_pack.h"
#include "bench/support/soft_dot.h"
#include "engine/detail/particle_sprites.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/texture.h"

namespace {

// The baseline multiplies these same constants into its 2000 quads, so changing one here keeps
// both sides comparable.
constexpr int kSystems = 10;
constexpr int kParticlesEach = 200;
constexpr int kDotSide = 32;

// A fountain of sparks in the format Particle Designer writes: 200 particles of 2 s, additive.
void writeDescription(const std::filesystem::path& folder) {
    const std::vector<std::uint32_t> dot = vn::bench::softDotPixels(kDotSide);
    (void)eng::writePng(folder / "bench_dot.png", kDotSide, kDotSide, dot.data());
    const std::pair<const char*, double> keys[] = {
        {"maxParticles", kParticlesEach},
        {"duration", -1},
        {"particleLifespan", 2},
        {"particleLifespanVariance", 0.2},
        {"emitterType", 0},
        {"angle", 90},
        {"angleVariance", 40},
        {"speed", 120},
        {"speedVariance", 40},
        {"gravityx", 0},
        {"gravityy", -60},
        {"radialAcceleration", 10},
        {"tangentialAcceleration", 15},
        {"startParticleSize", 28},
        {"startParticleSizeVariance", 8},
        {"finishParticleSize", 8},
        {"rotationStart", 0},
        {"rotationStartVariance", 180},
        {"rotationEnd", 90},
        {"startColorRed", 1},
        {"startColorGreen", 0.6},
        {"startColorBlue", 0.3},
        {"startColorAlpha", 1},
        {"startColorVarianceRed", 0.2},
        {"startColorVarianceGreen", 0.2},
        {"startColorVarianceBlue", 0.2},
        {"finishColorRed", 0.8},
        {"finishColorGreen", 0.2},
        {"finishColorBlue", 0.6},
        {"finishColorAlpha", 0.2},
        {"sourcePositionVariancex", 20},
        {"sourcePositionVariancey", 5},
        {"blendFuncSource", 770},
        {"blendFuncDestination", 1},
    };
    std::ofstream out(folder / "bench_sparks.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys)
        out << "\t<key>" << key << "</key>\n\t<real>" << value << "</real>\n";
    out << "\t<key>textureFileName</key>\n\t<string>bench_dot.png</string>\n";
    out << "\t<key>textureImageData</key>\n\t<string></string>\n</dict>\n</plist>\n";
}

// Owns the temporary folder and the director's running scene for one benchmark, so only one can be
// alive at a time.
class SparksStage {
  public:
    explicit SparksStage(bool draw) {
        folder_ = std::filesystem::temp_directory_path() / "vn-bench-particles";
        std::filesystem::create_directories(folder_);
        writeDescription(folder_);
        // The description and its dot are looked up by bare name, so the search path has to be set
        // before the systems are created.
        eng::files::setSearchPaths({folder_});
        // The same seed for both runs gives the drawn and the undrawn variant the same sparks to
        // simulate.
        eng::seedRandom(1);
        eng::DirectorOptions options;
        options.drawFrames = draw;
        eng::director().reset(options);
        eng::Ref<eng::Layer> layer = eng::Layer::create();
        for (int i = 0; i < kSystems; ++i) {
            eng::Ref<eng::ParticleSystem> sparks =
                eng::ParticleSystem::create("bench_sparks.plist");
            // Two rows of five: x runs 80, 230, 380, 530, 680, and y is 250 for the first five
            // systems and 700 for the rest.
            sparks->setPosition(float(80 + (i % 5) * 150), float(250 + (i / 5) * 450));
            // The layer holds the systems and the list keeps plain pointers, so they are valid
            // only until the director is reset.
            systems_.push_back(layer->addChild(std::move(sparks)));
        }
        eng::director().runWithScene(eng::Scene::create(layer, "Sparks"));
        // Lives reach 2.2 s with their variance, so after 3 s the first sparks have died and
        // births and deaths are in balance before timing starts.
        for (int i = 0; i < 180; ++i) eng::director().tick(1.0f / 60);  // fill up: 3 s of 2 s lives
    }
    ~SparksStage() {
        // The scene goes first, while the files it was loaded from still exist; the folder is
        // removed last.
        eng::director().reset();
        eng::files::setSearchPaths({});
        std::filesystem::remove_all(folder_);
    }
    SparksStage(const SparksStage&) = delete;
    SparksStage& operator=(const SparksStage&) = delete;

    [[nodiscard]] int alive() const {
        int total = 0;
        for (const eng::ParticleSystem* s : systems_) total += s->aliveCount();
        return total;
    }

  private:
    std::filesystem::path folder_;
    std::vector<eng::ParticleSystem*> systems_;
};

void ParticleFrame(benchmark::State& state) {
    // Loading and filling up happen here, outside the timed loop.
    SparksStage stage(state.range(0) != 0);
    vn::bench::tickDirectorFrames(state);
    // Read after the timed frames while the stage still holds the scene. Ten systems of at most
    // 200 give an upper limit of 2000.
    state.counters["alive"] = double(stage.alive());
}
BENCHMARK(ParticleFrame)->ArgName("draw")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void PixmanParticleQuadsBaseline(benchmark::State& state) {
    constexpr int kWidth = 768, kHeight = 1024, kQuads = kSystems * kParticlesEach;
    std::vector<std::uint32_t> dot = vn::bench::softDotPixels(kDotSide);
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
    struct Quad {
        pixman_image_t* image;
        pixman_image_t* tint;
        int x, y, side;
    };
    std::vector<Quad> quads;
    std::mt19937 random(1);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < kQuads; ++i) {
        // Sizes as the sparks have them: a start of 20 to 36 shrinking to 8 over a uniform age.
        const float size = 8 + (20 + 16 * unit(random) - 8) * unit(random),
                    angle = 6.2832f * unit(random);
        const float cx = 40 + 690 * unit(random), cy = 40 + 940 * unit(random);
        pixman_image_t* image =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kDotSide, kDotSide, dot.data(), kDotSide * 4);
        const float scale = float(kDotSide) / size, c = std::cos(angle) * scale,
                    s = std::sin(angle) * scale;
        const pixman_f_transform f{{{c, -s, kDotSide / 2.0 - c * cx + s * cy},
                                    {s, c, kDotSide / 2.0 - s * cx - c * cy},
                                    {0, 0, 1}}};
        pixman_transform_t fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &f);
        pixman_image_set_transform(image, &fixed);
        pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        const auto channel = [&] { return std::uint16_t(unit(random) * 65535); };
        const pixman_color_t colour{channel(), channel(), channel(), 0xc000};
        pixman_image_t* tint = pixman_image_create_solid_fill(&colour);
        pixman_image_set_component_alpha(tint, 1);
        const int half = int(std::ceil(size * 0.71f));
        quads.push_back({image, tint, int(cx) - half, int(cy) - half, 2 * half});
    }
    for (auto _ : state) {
        pixman_fill(pixels.data(), kWidth, 32, 0, 0, kWidth, kHeight, 0xff000000);
        for (const Quad& q : quads)
            pixman_image_composite32(PIXMAN_OP_ADD, q.image, q.tint, target, q.x, q.y, 0, 0, q.x,
                                     q.y, q.side, q.side);
        benchmark::DoNotOptimize(pixels.data());
    }
    for (const Quad& q : quads) {
        pixman_image_unref(q.image);
        pixman_image_unref(q.tint);
    }
    pixman_image_unref(target);
}
BENCHMARK(PixmanParticleQuadsBaseline)->Unit(benchmark::kMillisecond);

// One system of a file in the format a particle editor writes (<real> numbers, an embedded TIFF or
// a picture beside it), or one of the game's own, at the middle of a 768 x 1024 frame, restarted
// whenever it ends, so every frame draws a live system. Arg 1 draws the fast way, 0 the general
// way.
const char* const kParticleFiles[] = {
    "particles/fountain_tiff.plist", "particles/ring_png.plist", "particles/scatter.plist",
    "KneetingComplete.plist",        "beauty_bg.plist",          "Earrings.plist",
};

// Changes the shared drawing switch, seed, search paths and director, so the end of the function
// puts the switch, paths and director back for the next benchmark.
void ParticleFileFrame(benchmark::State& state) {
    const char* file = kParticleFiles[state.range(0)];
    eng::particle_sprites::setEnabled(state.range(1) != 0);
    eng::files::setSearchPaths({VN_DEFAULT_ASSETS, VN_BENCH_FIXTURES});
    // Seeding alike for each run lets the fast and the general way start from the same random
    // sequence.
    eng::seedRandom(1);
    eng::director().reset();
    eng::Ref<eng::Layer> layer = eng::Layer::create();
    eng::Ref<eng::ParticleSystem> system = eng::ParticleSystem::create(file);
    system->setPosition(384, 512);
    // The layer keeps the system alive, so this plain pointer holds until the director is reset;
    // the alive count must be read before that.
    eng::ParticleSystem* held = layer->addChild(system);
    eng::director().runWithScene(eng::Scene::create(layer, "ParticleFile"));
    for (int i = 0; i < 30; ++i) eng::director().tick(1.0f / 60);
    for (auto _ : state) {
        // Checked before the tick, so a system that stopped in the previous frame is running again
        // for this one. The restart is part of the measured time.
        if (!held->isActive()) held->resetSystem();
        eng::director().tick(1.0f / 60);
    }
    state.counters["alive"] = double(held->aliveCount());
    state.SetLabel(std::filesystem::path(file).filename().string());
    eng::director().reset();
    eng::files::setSearchPaths({});
    // The switch outlives this benchmark, so a run of the general way must turn it on again.
    eng::particle_sprites::setEnabled(true);
}
// The file numbers index kParticleFiles, so this list must match its length. Six files in two ways
// make twelve runs.
BENCHMARK(ParticleFileFrame)
    ->ArgNames({"file", "fast"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The card page's bursts at 1536 x 2048: three bursts of card-sized pictures (the 2x pack's
// item pictures, 940 x 1200), a tap apart in age, held still and drawn again and again over a grey
// frame, whole (bands 0) or in the 64-row bands a damaged redraw replays them in (bands 1).
void CardBurstDraw(benchmark::State& state) {
    constexpr float kPixelsPerPoint = 2;
    constexpr int kWidth = 1536, kHeight = 2048, kBand = 64;
    vn::bench::searchAssetPack();
    eng::textures::setPixelsPerPoint(2);
    eng::seedRandom(1);
    std::vector<eng::Ref<eng::ParticleSystem>> bursts;
    for (int i = 0; i < 3; ++i) {
        eng::Ref<eng::ParticleSystem> burst = eng::ParticleSystem::create("Carddecoration.plist");
        if (!burst || !burst->setTexture("Use_Shaden_" + std::to_string(i + 1) + ".png")) {
            state.SkipWithError("no card burst in the asset pack");
            return;
        }
        burst->setPosition(384, 480);
        for (float t = 0; t < 0.25f + 0.5f * float(i); t += 1 / 60.0f) burst->update(1 / 60.0f);
        bursts.push_back(std::move(burst));
    }
    eng::Surface frame(kWidth, kHeight);
    eng::RenderContext ctx(frame, {kPixelsPerPoint, 0, 0, -kPixelsPerPoint, 0, float(kHeight)});
    const bool bands = state.range(0) != 0;
    frame.clear({90, 90, 90, 255});
    for (auto _ : state) {
        for (int y = 0; y < kHeight; y += bands ? kBand : kHeight) {
            ctx.setClip(eng::PixelRect{0, y, kWidth, bands ? kBand : kHeight});
            for (const auto& burst : bursts) burst->draw(ctx, burst->nodeToParent());
        }
        benchmark::DoNotOptimize(frame.data());
    }
    int alive = 0;
    for (const auto& burst : bursts) alive += burst->aliveCount();
    state.counters["alive"] = double(alive);
    eng::textures::setPixelsPerPoint(1);
    eng::files::setSearchPaths({});
}
BENCHMARK(CardBurstDraw)->ArgName("bands")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
