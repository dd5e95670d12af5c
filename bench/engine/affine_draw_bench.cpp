// A level-map button rocking between -10 and 10 degrees, drawn into a frame by the compositor
// (engine 1) beside the same draw composited by pixman's bilinear filter directly (engine 0: the
// path rotated pictures took before the affine loop). ppp 2 draws the 1x picture at 2 pixels a
// point, as a 1536 x 2048 frame does without the 2x pack; side 2 uses a picture of twice the
// pixels at that density, as the 2x pack gives.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>

#include "bench/support/asset_pack.h"
#include "engine/files.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace {

// The picture's bottom-centre hangs at a fixed point and swings about it.
eng::Affine swing(float degrees, eng::Size size) {
    const float r = degrees * 3.14159265f / 180;
    const eng::Affine turn{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
    return eng::Affine::translation(387.3f, 748) * turn *
           eng::Affine::translation(-size.width / 2, -size.height * 0.2f);
}

eng::Ref<eng::Texture> doubled(const eng::Texture& t) {
    std::vector<std::uint32_t> pixels(std::size_t(t.width()) * std::size_t(t.height()) * 4);
    for (int y = 0; y < 2 * t.height(); ++y)
        for (int x = 0; x < 2 * t.width(); ++x)
            pixels[std::size_t(y) * std::size_t(2 * t.width()) + std::size_t(x)] =
                t.pixel(x / 2, y / 2);
    eng::Ref<eng::Texture> big =
        eng::Texture::fromPremultiplied(2 * t.width(), 2 * t.height(), std::move(pixels));
    big->setPixelsPerPoint(2);
    return big;
}

void RotatedPicture(benchmark::State& state) {
    const bool engine = state.range(0) != 0;
    const float ppp = float(state.range(1));
    vn::bench::searchAssetPack();
    eng::Ref<eng::Texture> picture = eng::textures::get("LevelButton_3.png");
    if (!picture) {
        state.SkipWithError("no LevelButton_3.png in the asset pack");
        return;
    }
    // pixman is given the whole picture, transparent border and all.
    picture = state.range(2) == 2
                  ? doubled(*picture)
                  : eng::Texture::fromPremultiplied(picture->width(), picture->height(),
                                                    picture->wholePixels());
    const eng::Size size = picture->size();
    const int width = int(768 * ppp), height = int(1024 * ppp);
    eng::Surface frame(width, height);
    frame.clear({120, 180, 90, 255});
    const eng::Affine pointsToPixels{ppp, 0, 0, -ppp, 0, float(height)};
    eng::RenderContext ctx(frame, pointsToPixels);
    const eng::PixelRect whole{0, 0, picture->width(), picture->height()};
    const eng::Rect dest{{0, 0}, size};
    int step = 0;
    for (auto _ : state) {
        const float degrees = -10 + float(step++ % 41) * 0.5f;
        if (engine) {
            ctx.drawTexture(*picture, whole, dest, swing(degrees, size), 255, eng::Blend::Normal,
                            false);
            continue;
        }
        const eng::Affine toTarget =
            pointsToPixels * swing(degrees, size) *
            eng::Affine{size.width / float(picture->width()),    0, 0,
                        -size.height / float(picture->height()), 0, size.height};
        const eng::Affine inverse = toTarget.inverse();
        const pixman_f_transform f{
            {{inverse.a, inverse.c, inverse.tx}, {inverse.b, inverse.d, inverse.ty}, {0, 0, 1}}};
        pixman_transform_t fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &f);
        pixman_image_t* source = picture->storedTransformableImage();
        pixman_image_set_transform(source, &fixed);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
        const eng::PixelRect& o = picture->opaqueBounds();
        const eng::Rect box =
            toTarget.applyRect({{float(o.x), float(o.y)}, {float(o.width), float(o.height)}});
        const int x0 = int(std::floor(box.minX())), y0 = int(std::floor(box.minY()));
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, frame.image(), x0, y0, 0, 0, x0,
                                 y0, int(std::ceil(box.maxX())) - x0,
                                 int(std::ceil(box.maxY())) - y0);
    }
    benchmark::DoNotOptimize(frame.data());
}
BENCHMARK(RotatedPicture)
    ->ArgNames({"engine", "ppp", "side"})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Args({0, 2, 1})
    ->Args({1, 2, 1})
    ->Args({0, 2, 2})
    ->Args({1, 2, 2})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
