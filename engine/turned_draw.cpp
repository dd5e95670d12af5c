// The turned-picture loop, one target pixel at a time in SSE2: the four source pixels around the
// mapped centre are blended vertically then horizontally with 7-bit weights (which equals
// pixman's bilinear interpolation exactly), scaled per channel and put over (or added to) the
// target with pixman's rounding. Each row is first narrowed to the steps whose samples can reach
// the picture's opaque bounds, so the transparent corners of a turned box cost nothing.
#include "engine/turned_draw.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::turned {

namespace {

constexpr std::int64_t kOne = 1 << 16;  // pixman's fixed-point 1

// Narrows [first, last) to the steps i at which start + i * step lies in [low, high), widened
// by one step each side (the samples are checked again one by one).
void narrow(std::int64_t start, std::int64_t step, std::int64_t low, std::int64_t high, int& first,
            int& last) {
    if (step == 0) {
        if (start < low || start >= high) last = first;
        return;
    }
    const double perStep = 1.0 / double(step);
    double a = double(low - start) * perStep, b = double(high - start) * perStep;
    if (a > b) std::swap(a, b);
    constexpr double kFar = 1e9;
    first = std::max(first, int(std::floor(std::clamp(a, -kFar, kFar))) - 1);
    last = std::min(last, int(std::ceil(std::clamp(b, -kFar, kFar))) + 1);
}

// Narrows [first, last) to exactly the steps i at which start + i * step lies in [low, high).
void inside(std::int64_t start, std::int64_t step, std::int64_t low, std::int64_t high, int& first,
            int& last) {
    narrow(start, step, low, high, first, last);
    const auto in = [&](int i) {
        const std::int64_t v = start + step * i;
        return v >= low && v < high;
    };
    while (first < last && !in(first)) ++first;
    while (last > first && !in(last - 1)) --last;
}

std::uint32_t pixelOrClear(const Source& s, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < s.width && y < s.height
               ? s.pixels[std::size_t(y) * std::size_t(s.width) + std::size_t(x)]
               : 0;
}

// a * b / 255 per 16-bit lane, rounded as pixman rounds.
__m128i multiply(__m128i a, __m128i b) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x0101));
}

}  // namespace

void draw(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
          const pixman_transform_t& targetToSource, const Paint& paint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i factors =
        _mm_set_epi16(0, 0, 0, 0, paint.alpha, paint.red, paint.green, paint.blue);
    const bool scaled =
        paint.alpha != 255 || paint.red != 255 || paint.green != 255 || paint.blue != 255;
    const __m128i channelMax = _mm_set1_epi16(0xff);
    const std::int64_t ux = targetToSource.matrix[0][0], uy = targetToSource.matrix[1][0];
    const PixelRect& o = source.opaque;
    // A row's first centre is the one above it moved by the matrix's second column, exactly:
    // the centre's y is whole plus a half, so pixman's rounding of the product is the same on
    // every row. Only where an end row falls outside pixman's range is each row mapped anew.
    const auto rowStart = [&](int y) {
        pixman_vector_t centre{{pixman_int_to_fixed(box.x) + pixman_fixed_1 / 2,
                                pixman_int_to_fixed(y) + pixman_fixed_1 / 2, pixman_fixed_1}};
        const bool mapped = pixman_transform_point_3d(&targetToSource, &centre);
        return std::pair{mapped, centre};
    };
    const auto [topMapped, top] = rowStart(box.y);
    const bool stepRows = topMapped && rowStart(box.y + box.height - 1).first;
    const std::int64_t vx = targetToSource.matrix[0][1], vy = targetToSource.matrix[1][1];
    for (int y = box.y; y < box.y + box.height; ++y) {
        std::int64_t startX = 0, startY = 0;
        if (stepRows) {
            startX = std::int64_t(top.vector[0]) + vx * (y - box.y) - kOne / 2;
            startY = std::int64_t(top.vector[1]) + vy * (y - box.y) - kOne / 2;
        } else {
            const auto [mapped, centre] = rowStart(y);
            if (!mapped) continue;
            startX = std::int64_t(centre.vector[0]) - kOne / 2;
            startY = std::int64_t(centre.vector[1]) - kOne / 2;
        }
        int first = 0, last = box.width;
        narrow(startX, ux, (o.x - 1) * kOne, (o.x + o.width) * kOne, first, last);
        narrow(startY, uy, (o.y - 1) * kOne, (o.y + o.height) * kOne, first, last);
        std::uint32_t* row = target + std::size_t(y) * std::size_t(targetWidth) + box.x;
        // Where all four pixels of every sample lie inside the picture no edge needs checking.
        int inFirst = first, inLast = last;
        inside(startX, ux, 0, std::int64_t(source.width - 1) * kOne, inFirst, inLast);
        inside(startY, uy, 0, std::int64_t(source.height - 1) * kOne, inFirst, inLast);
        if (inFirst >= inLast) inFirst = inLast = last;
        const auto sampleAt = [&](int i, __m128i top, __m128i bottom, std::int64_t fx,
                                  std::int64_t fy) {
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_unpacklo_epi64(top, bottom), zero)) == 0xffff)
                return;
            const auto dx = int((fx >> 9) & 0x7f), dy = int((fy >> 9) & 0x7f);
            const __m128i columns = _mm_add_epi16(
                _mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), _mm_set1_epi16(short(128 - dy))),
                _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), _mm_set1_epi16(short(dy))));
            // (left, right) pairs of each channel, weighted and summed.
            const __m128i pairs = _mm_unpacklo_epi16(columns, _mm_srli_si128(columns, 8));
            const __m128i weights = _mm_set1_epi32(dx << 16 | (128 - dx));
            const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 14);
            __m128i colour = _mm_packs_epi32(sum, zero);
            if (scaled) colour = multiply(colour, factors);
            const __m128i under = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(row[i])), zero);
            __m128i kept = under;
            if (!paint.additive) {
                const __m128i alpha = _mm_shufflelo_epi16(colour, _MM_SHUFFLE(3, 3, 3, 3));
                kept = multiply(under, _mm_xor_si128(alpha, channelMax));
            }
            const __m128i result = _mm_min_epi16(_mm_add_epi16(colour, kept), channelMax);
            row[i] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(result, zero)));
        };
        const auto edgeSample = [&](int i) {
            const std::int64_t fx = startX + ux * i, fy = startY + uy * i;
            const std::int64_t x1 = fx >> 16, y1 = fy >> 16;
            if (x1 < -1 || y1 < -1 || x1 >= source.width || y1 >= source.height) return;
            const std::uint32_t edge[4] = {
                pixelOrClear(source, x1, y1), pixelOrClear(source, x1 + 1, y1),
                pixelOrClear(source, x1, y1 + 1), pixelOrClear(source, x1 + 1, y1 + 1)};
            sampleAt(i, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(edge)),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(edge + 2)), fx, fy);
        };
        for (int i = first; i < inFirst; ++i) edgeSample(i);
        std::int64_t fx = startX + ux * inFirst, fy = startY + uy * inFirst;
        for (int i = inFirst; i < inLast; ++i, fx += ux, fy += uy) {
            const std::uint32_t* p = source.pixels +
                                     std::size_t(fy >> 16) * std::size_t(source.width) +
                                     std::size_t(fx >> 16);
            sampleAt(i, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + source.width)), fx, fy);
        }
        for (int i = std::max(inLast, first); i < last; ++i) edgeSample(i);
    }
}

}  // namespace eng::turned

#endif
