// Rotated pictures composited over a target without pixman: a picture under a rotation (any affine
// map that is not axis-aligned) takes pixman's slowest path, a general bilinear fetch per pixel.
// This loop gives the same pixels (pixman's 7-bit bilinear weights, transparent outside the
// picture, the normal blend and an opacity) at a fraction of the cost. It also lays particles:
// each channel scaled by a tint, put over the target, added to it or blended by any factor pair.
// Main thread, no allocation.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <optional>

#include "engine/render.h"
#include "engine/texture.h"

namespace eng::affine {

// Built where SSE2 is (every x86-64); elsewhere rotated pictures stay with pixman.
#if defined(__SSE2__)
inline constexpr bool kAvailable = true;
#else
inline constexpr bool kAvailable = false;
#endif

// Where the sums x + y and the differences x - y of a picture's visible pixels lie (each range
// inclusive): the visible part bounded along both diagonals, so that a round picture's corners
// cost nothing.
struct Diagonals {
    int lowestSum, highestSum, lowestDifference, highestDifference;
};

struct Source {
    const std::uint32_t* pixels;  // premultiplied ARGB32, the picture's top-left pixel
    int width, height;
    PixelRect opaque;  // no pixel outside it has any alpha
    // Transparent pixels around the picture, on every side, that may be read: its rows are
    // width + 2 * margin pixels apart. With one or more, the picture's edges are sampled as its
    // middle is.
    int margin = 0;
    std::optional<Diagonals> diagonals;
};

// How the sampled source meets the target: each channel first scaled by its factor / 255 (a tint
// times the opacity for the colours, the opacity for alpha), then blended by the factor pair. The
// normal pair lays it over the target and the additive one adds it (saturating); any other pair
// is blended as the compositor's per-pixel path blends it (source x its factor + target x its
// factor, at most full, colours at most the alpha), where a sample that comes out fully
// transparent leaves its target pixel as it was.
struct Paint {
    std::uint8_t blue = 255, green = 255, red = 255, alpha = 255;
    BlendFactors factors;
};

// Composites `source` onto the premultiplied ARGB32 `target` (stride = targetWidth) in the target
// pixels `box`, each target pixel's centre mapped into the source by `targetToSource` as pixman
// maps it.
void draw(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
          const pixman_transform_t& targetToSource, const Paint& paint);

// The instruction sets the loop is built for: SSE2 wherever it is available (the browser build
// compiles it to wasm SIMD), AVX2 where the compiler can target it and the processor has it. draw
// takes the fastest the machine runs; every path gives the same pixels.
enum class Path : std::uint8_t { Sse2, Avx2 };
[[nodiscard]] bool runs(Path path);
// As draw, on `path` (SSE2 where the machine does not run it), so that the paths can be compared.
void drawOn(Path path, std::uint32_t* target, int targetWidth, const PixelRect& box,
            const Source& source, const pixman_transform_t& targetToSource, const Paint& paint);
// The loop as each build of it has it; draw and drawOn choose between them.
void drawSse2(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
              const pixman_transform_t& targetToSource, const Paint& paint);
void drawAvx2(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
              const pixman_transform_t& targetToSource, const Paint& paint);
// What the loop asks of a draw before it starts, answered by the SSE2 build's file, so that the
// AVX2 build uses no std::optional (whose members it would otherwise compile for AVX2 and share):
// how the paint's factors lay the sample, and the source's diagonal bounds, null where it has none.
enum class Layering : std::uint8_t { Over, Add, Factors };
[[nodiscard]] Layering layeringOf(const BlendFactors& factors);
[[nodiscard]] const Diagonals* diagonalsOf(const Source& source);

// Moves a target-to-picture mapping to an image whose pixel (0, 0) is the picture's pixel
// (x, y). Whole pixels in fixed point, so every sample keeps its place between pixels and its
// filter weights; false where the mapping would leave the fixed-point range.
inline bool shiftSource(pixman_transform_t& targetToSource, int x, int y) {
    const std::int64_t tx = std::int64_t(targetToSource.matrix[0][2]) - pixman_int_to_fixed(x);
    const std::int64_t ty = std::int64_t(targetToSource.matrix[1][2]) - pixman_int_to_fixed(y);
    constexpr std::int64_t low = INT32_MIN, high = INT32_MAX;
    if (tx < low || tx > high || ty < low || ty > high) return false;
    targetToSource.matrix[0][2] = pixman_fixed_t(tx);
    targetToSource.matrix[1][2] = pixman_fixed_t(ty);
    return true;
}

// The normal blend at an opacity.
inline void over(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
                 const pixman_transform_t& targetToSource, std::uint8_t opacity) {
    draw(target, targetWidth, box, source, targetToSource,
         {opacity, opacity, opacity, opacity, {}});
}

}  // namespace eng::affine
