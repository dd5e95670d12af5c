// The over loop built for AVX2: this file alone is compiled for it, and it runs only on a
// processor that has it (over_copy.cpp asks). It calls only functions of its own, with internal
// linkage, so that no inline function shared with the other files is built here for AVX2 and
// linked in their place.
#if defined(__AVX2__)

#include <immintrin.h>

#include "engine/detail/over_copy.h"

namespace eng::over_copy {

namespace {

// x * y / 255 rounded, as the compositor multiplies 8-bit channels.
std::uint32_t multiplyChannel(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 0x80;
    return (t + (t >> 8)) >> 8;
}

// source + target x (255 - source alpha) / 255, channel by channel, saturated: the compositor's
// normal blend of a premultiplied pixel.
std::uint32_t overPixel(std::uint32_t source, std::uint32_t target) {
    const std::uint32_t keep = 255 - (source >> 24);
    std::uint32_t pixel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum =
            ((source >> shift) & 0xff) + multiplyChannel((target >> shift) & 0xff, keep);
        pixel |= (sum < 255 ? sum : 255) << shift;
    }
    return pixel;
}

// The same for eight pixels, as pixman's vector paths compute it: each 16-bit product gets 0x80
// and is divided by 255 through a high multiply by 0x101.
__m256i overEight(__m256i source, __m256i target) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i spread = _mm256_set1_epi16(0x101);
    const __m256i full = _mm256_set1_epi16(0xff);
    const auto keptHalf = [&](__m256i sourceHalf, __m256i targetHalf) {
        const __m256i alpha =
            _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sourceHalf, 0xff), 0xff);
        const __m256i product = _mm256_mullo_epi16(targetHalf, _mm256_xor_si256(alpha, full));
        return _mm256_mulhi_epu16(_mm256_adds_epu16(product, half), spread);
    };
    const __m256i kept = _mm256_packus_epi16(
        keptHalf(_mm256_unpacklo_epi8(source, zero), _mm256_unpacklo_epi8(target, zero)),
        keptHalf(_mm256_unpackhi_epi8(source, zero), _mm256_unpackhi_epi8(target, zero)));
    return _mm256_adds_epu8(kept, source);
}

}  // namespace

void overAvx2(std::uint32_t* target, int targetStride, const PixelRect& box,
              const std::uint32_t* source, int sourceStride, int offsetX, int offsetY) {
    const __m256i alphas = _mm256_set1_epi32(std::int32_t(0xff000000u));
    for (int y = box.y; y < box.y + box.height; ++y) {
        std::uint32_t* to = target + std::ptrdiff_t(y) * targetStride + box.x;
        const std::uint32_t* from =
            source + std::ptrdiff_t(y - offsetY) * sourceStride + (box.x - offsetX);
        int x = 0;
        for (; x + 8 <= box.width; x += 8) {
            const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
            // Transparent pixels leave the target as it is; opaque ones replace it.
            if (_mm256_testz_si256(s, s)) continue;
            __m256i* out = reinterpret_cast<__m256i*>(to + x);
            if (_mm256_testc_si256(s, alphas)) {
                _mm256_storeu_si256(out, s);
                continue;
            }
            _mm256_storeu_si256(out, overEight(s, _mm256_loadu_si256(out)));
        }
        for (; x < box.width; ++x)
            if (from[x] != 0) to[x] = overPixel(from[x], to[x]);
    }
}

}  // namespace eng::over_copy

#endif
