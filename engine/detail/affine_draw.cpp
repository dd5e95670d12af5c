// The affine loop's entry: the SSE2 build of the loop here, the AVX2 one beside it, and the one
// the processor runs chosen once.
#include "engine/detail/affine_draw.h"

#if defined(__SSE2__)

#include "engine/detail/affine_loop.h"

namespace eng::affine {

namespace {

// Sends each affine draw to one of two builds of the same loop. draw() settles on the fastest path
// at its first call and goes through drawOn(), which falls back to SSE2 when AVX2 was not built or
// the processor lacks it. layeringOf() and diagonalsOf() are called back by the loop of either
// build.
bool processorHasAvx2() {
#if defined(VN_AFFINE_AVX2) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

}  // namespace

// A pair that matches no plain blend gives an empty optional, which equals neither value and so
// ends in Factors.
Layering layeringOf(const BlendFactors& factors) {
    const std::optional<Blend> plain = plainBlend(factors);
    if (plain == Blend::Normal) return Layering::Over;
    if (plain == Blend::Additive) return Layering::Add;
    return Layering::Factors;
}

const Diagonals* diagonalsOf(const Source& source) {
    // Points into `source`, so it is valid only as long as that object.
    return source.diagonals ? &*source.diagonals : nullptr;
}

void drawSse2(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
              const pixman_transform_t& targetToSource, const Paint& paint) {
    drawLoop(target, targetWidth, box, source, targetToSource, paint);
}

bool runs(Path path) {
    // The processor is asked once, on the first call; later calls read the stored answer.
    static const bool avx2 = processorHasAvx2();
    return path == Path::Sse2 || avx2;
}

void drawOn(Path path, std::uint32_t* target, int targetWidth, const PixelRect& box,
            const Source& source, const pixman_transform_t& targetToSource, const Paint& paint) {
#if defined(VN_AFFINE_AVX2)
    // Without the runs() check, a forced Avx2 path would execute instructions the processor may
    // not have.
    if (path == Path::Avx2 && runs(Path::Avx2)) {
        drawAvx2(target, targetWidth, box, source, targetToSource, paint);
        return;
    }
#endif
    (void)path;
    drawSse2(target, targetWidth, box, source, targetToSource, paint);
}

void draw(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
          const pixman_transform_t& targetToSource, const Paint& paint) {
    static const Path fastest = runs(Path::Avx2) ? Path::Avx2 : Path::Sse2;
    drawOn(fastest, target, targetWidth, box, source, targetToSource, paint);
}

}  // namespace eng::affine

#endif
