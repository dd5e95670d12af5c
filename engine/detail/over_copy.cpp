// The over loop's entry: whether the processor runs its AVX2 build, asked once.
#include "engine/detail/over_copy.h"

namespace eng::over_copy {

bool available() {
#if defined(VN_OVER_COPY_AVX2) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx2 = [] {
        // Fills the compiler runtime's processor data, which a first call from a static
        // initialiser could otherwise read too early.
        __builtin_cpu_init();
        return bool(__builtin_cpu_supports("avx2"));
    }();
    return avx2;
#else
    // Compilers without these builtins land here too, even when the AVX2 loop is built.
    return false;
#endif
}

// Without VN_OVER_COPY_AVX2 this leaves the target untouched and reports nothing, so callers must
// check available() first.
void over(std::uint32_t* target, int targetStride, const PixelRect& box,
          const std::uint32_t* source, int sourceStride, int offsetX, int offsetY) {
#if defined(VN_OVER_COPY_AVX2)
    overAvx2(target, targetStride, box, source, sourceStride, offsetX, offsetY);
#else
    (void)target, (void)targetStride, (void)box, (void)source, (void)sourceStride, (void)offsetX,
        (void)offsetY;
#endif
}

}  // namespace eng::over_copy
