// What particles cost against pixman. ParticleQuads draws a still system of n tinted, rotated,
// additive particles of 32 pixels; PixmanParticleQuads composites the very same quads (recorded
// from that system's draw) with pixman directly, a bilinear transform and a component-alpha tint
// each, set up front. ParticleBenchFile runs one of bench/particles' files through the director at
// 768 x 1024 or 1536 x 2048, a frame a tick, with its heap allocations per frame;
// FullScreenComposite is the unit it is read in: one frame-sized translucent picture laid over the
// frame by pixman.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "bench/support/soft_dot.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024, kDotSide = 32;

// A still field of `count` particles of kDotSide points, spread over the screen, rotated every way,
// tinted and half faded, added to the frame.
std::vector<std::uint8_t> fieldDescription(int count) {
    // The rate asks for 100000 particles in the single one-second update Field makes, far above
    // the 5000 of the largest run, and a life of 1000 leaves them barely aged after it. Start and
    // finish colours have the same means.
    const std::pair<const char*, double> keys[] = {
        {"maxParticles", count},          {"duration", -1},
        {"particleLifespan", 1000},       {"emissionRate", 1e5},
        {"sourcePositionVariancex", 360}, {"sourcePositionVariancey", 490},
        {"startParticleSize", kDotSide},  {"rotationStartVariance", 180},
        {"startColorRed", 0.6},           {"startColorGreen", 0.5},
        {"startColorBlue", 0.5},          {"startColorAlpha", 0.75},
        {"startColorVarianceRed", 0.4},   {"startColorVarianceGreen", 0.5},
        {"startColorVarianceBlue", 0.5},  {"finishColorRed", 0.6},
        {"finishColorGreen", 0.5},        {"finishColorBlue", 0.5},
        {"finishColorAlpha", 0.75},       {"blendFuncSource", 770},
        {"blendFuncDestination", 1},
    };
    // Keys go into the XML unescaped, so they must hold no markup characters. std::to_string
    // writes fixed notation, so 1e5 becomes 100000.000000 and not an exponent form.
    std::string text = "<plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : keys)
        text += "<key>" + std::string(key) + "</key><real>" + std::to_string(value) + "</real>";
    text += "</dict></plist>";
    return {text.begin(), text.end()};
}

eng::Ref<eng::Texture> dot() {
    return eng::Texture::fromPremultiplied(kDotSide, kDotSide, vn::bench::softDotPixels(kDotSide));
}

// The setup both quad benchmarks share. Seeding with the same value before the system is made and
// updated gives equal counts the same particles, which makes the two timings comparable.
struct Field {
    eng::Ref<eng::ParticleSystem> system;
    eng::Surface frame{kWidth, kHeight};
    // Flips y, since points count upwards and frame rows downwards: a point at y 0 lands at 1024
    // and one at y 1024 lands at 0.
    eng::Affine pointsToPixels{1, 0, 0, -1, 0, float(kHeight)};

    explicit Field(int count) {
        eng::seedRandom(1);
        system = eng::ParticleSystem::fromDescription(fieldDescription(count), "field.plist");
        system->setTexture(dot());
        system->setPosition(384, 512);
        system->update(1);
        frame.clear({20, 20, 30, 255});
    }
};

// The system is not updated inside the loop, so each pass draws the same particles. The frame is
// not cleared either, so the additive colour piles up from pass to pass.
void ParticleQuads(benchmark::State& state) {
    Field field(int(state.range(0)));
    eng::RenderContext ctx(field.frame, field.pointsToPixels);
    for (auto _ : state) {
        field.system->draw(ctx, field.system->nodeToParent());
        benchmark::DoNotOptimize(field.frame.data());
    }
    state.counters["alive"] = double(field.system->aliveCount());
}

void PixmanParticleQuads(benchmark::State& state) {
    Field field(int(state.range(0)));
    std::vector<eng::DrawOp> ops;
    {
        eng::RenderContext ctx(field.frame, field.pointsToPixels);
        // With recording on, the draw leaves its operations in ops, which is declared outside this
        // block because it is read after the context is gone.
        ctx.record(&ops);
        field.system->draw(ctx, field.system->nodeToParent());
    }
    const eng::Texture& texture = *field.system->texture();
    // Each pixman image below points into this one buffer without copying it, so it must outlive
    // them all. They are only read as sources, which is what makes the const_cast acceptable.
    const std::vector<std::uint32_t> picture = texture.wholePixels();
    struct Quad {
        pixman_image_t* image;
        pixman_image_t* tint;
        eng::PixelRect box;
    };
    std::vector<Quad> quads;
    for (const eng::DrawOp& op : ops) {
        const float side = op.side, tw = float(texture.width()), th = float(texture.height());
        // Maps picture pixels to a square centred on the origin with y up, then through the
        // particle's transform. For a 32-pixel picture and side 32, pixel (0, 0) goes to (-16, 16)
        // and (32, 32) to (16, -16). It is inverted because pixman transforms lead from
        // destination back to source.
        const eng::Affine inverse =
            (op.transform * eng::Affine{side / tw, 0, 0, -side / th, -side / 2, side / 2})
                .inverse();
        const pixman_f_transform f{
            {{inverse.a, inverse.c, inverse.tx}, {inverse.b, inverse.d, inverse.ty}, {0, 0, 1}}};
        pixman_transform_t fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &f);
        pixman_image_t* image = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, texture.width(), texture.height(),
            const_cast<std::uint32_t*>(picture.data()), texture.width() * 4);
        pixman_image_set_transform(image, &fixed);
        pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // Premultiplies a channel by the opacity and widens it from 8 to 16 bits: 255 at opacity
        // 51 gives 51 * 257 = 13107, and 255 at full opacity gives 65535.
        const auto wide = [&](std::uint8_t c) { return std::uint16_t(c * op.opacity / 255 * 257); };
        const pixman_color_t colour{wide(op.tint.r), wide(op.tint.g), wide(op.tint.b),
                                    std::uint16_t(op.opacity * 257)};
        pixman_image_t* tint = pixman_image_create_solid_fill(&colour);
        // Without component alpha pixman would use only the mask's alpha, and the tint's red,
        // green and blue would be lost.
        pixman_image_set_component_alpha(tint, 1);
        quads.push_back({image, tint, op.box});
    }
    pixman_image_t* target = field.frame.image();
    for (auto _ : state) {
        // The source offset equals the destination offset because the inverse transforms expect
        // frame coordinates, not ones relative to the box.
        for (const Quad& q : quads)
            pixman_image_composite32(PIXMAN_OP_ADD, q.image, q.tint, target, q.box.x, q.box.y, 0, 0,
                                     q.box.x, q.box.y, q.box.width, q.box.height);
        benchmark::DoNotOptimize(field.frame.data());
    }
    for (const Quad& q : quads) {
        pixman_image_unref(q.image);
        pixman_image_unref(q.tint);
    }
    state.counters["quads"] = double(quads.size());
}

BENCHMARK(ParticleQuads)->ArgName("n")->Arg(10)->Arg(100)->Arg(1000)->Arg(5000);
BENCHMARK(PixmanParticleQuads)->ArgName("n")->Arg(10)->Arg(100)->Arg(1000)->Arg(5000);

void FullScreenComposite(benchmark::State& state) {
    const int scale = int(state.range(0)), width = kWidth * scale, height = kHeight * scale;
    std::vector<std::uint32_t> frame(std::size_t(width) * height, 0xff203040u);
    // Premultiplied, as pixman expects: no colour channel exceeds the alpha of 0x80. The first
    // pass turns the frame's red of 32 into about 64 + 32 * 127 / 255 = 80.
    std::vector<std::uint32_t> layer(std::size_t(width) * height, 0x80402010u);
    pixman_image_t* target =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, frame.data(), width * 4);
    pixman_image_t* picture =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, layer.data(), width * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, picture, nullptr, target, 0, 0, 0, 0, 0, 0, width,
                                 height);
        benchmark::DoNotOptimize(frame.data());
    }
    pixman_image_unref(picture);
    pixman_image_unref(target);
}
BENCHMARK(FullScreenComposite)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The benchmark's file argument indexes this array, so a change in its length needs the 0 to 3
// list in the registration changed too.
const char* const kBenchFiles[] = {"fire.plist", "glow.plist", "spiral.plist", "smoke.plist"};

// The file's system at the middle of the frame, run until as many particles live as it keeps.
void ParticleBenchFile(benchmark::State& state) {
    const char* file = kBenchFiles[state.range(0)];
    const float pixelsPerPoint = float(state.range(1));
    // Must precede creating the system, which looks its file up by bare name.
    eng::files::setSearchPaths({VN_BENCH_PARTICLES});
    eng::seedRandom(1);
    eng::DirectorOptions options;
    options.pixelsPerPoint = pixelsPerPoint;
    eng::director().reset(options);
    eng::Ref<eng::Layer> layer = eng::Layer::create();
    eng::ParticleSystem* held = layer->addChild(eng::ParticleSystem::create(file));
    held->setPosition(384, 380);
    // 720 steps of a sixtieth are 12 seconds of simulation, run before the scene starts so that
    // none of it is drawn.
    for (int i = 0; i < 60 * 12; ++i) held->update(1.0f / 60);
    eng::director().runWithScene(eng::Scene::create(layer, "ParticleBenchFile"));
    // A few untimed frames keep the first draws out of the measurement.
    for (int i = 0; i < 3; ++i) eng::director().tick(1.0f / 60);
    vn::bench::tickDirectorFrames(state);
    state.counters["alive"] = double(held->aliveCount());
    state.SetLabel(file);
    // The director and search paths are global, so both are put back for the benchmarks that run
    // next.
    eng::director().reset();
    eng::files::setSearchPaths({});
}
BENCHMARK(ParticleBenchFile)
    ->ArgNames({"file", "scale"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
