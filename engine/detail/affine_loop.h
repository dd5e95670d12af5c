// The affine loop itself, shared by the files that build it for each instruction set: included
// (and so compiled) once with SSE2 alone and once with AVX2, where the inner loop also takes four
// pixels a step. Everything here has internal linkage, so that neither build's code can stand in
// for the other's, and it calls no inline or template function of a library header (std::min,
// std::optional's members...): in an unoptimised build each would be compiled here for AVX2 and
// shared with the whole program, which may keep that copy. The loop, one target pixel at a time:
// the four source pixels around the mapped centre are blended vertically then horizontally with
// 7-bit weights (which equals pixman's bilinear interpolation exactly), scaled per channel and laid
// on the target with pixman's rounding. Each row is first narrowed to the steps whose samples can
// reach the picture's opaque bounds (and its diagonal bounds, where the source has them), so the
// transparent corners of a rotated box cost nothing.
#pragma once

#include <emmintrin.h>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>

#include "engine/detail/affine_draw.h"

namespace eng::affine {
namespace {

constexpr std::int64_t kOne = 1 << 16;  // pixman's fixed-point 1

// A step of the walk along a line, with its reciprocal taken once per draw rather than per line.
struct Step {
    std::int64_t step;
    double perStep;
    explicit Step(std::int64_t s) : step(s), perStep(s == 0 ? 0 : 1.0 / double(s)) {}
};

// The smaller and larger of two values, a value held within [low, high] and a magnitude, written
// as the standard library writes them so that they compile to the same code.
template <class T>
constexpr const T& smaller(const T& a, const T& b) {
    return b < a ? b : a;
}
template <class T>
constexpr const T& larger(const T& a, const T& b) {
    return a < b ? b : a;
}
constexpr double clamped(double v, double low, double high) {
    return smaller(larger(v, low), high);
}
inline double magnitude(double v) { return __builtin_fabs(v); }

// floor and ceil of values already within int's range, without a library call.
[[gnu::always_inline]] inline int floorOf(double v) {
    const int i = int(v);
    return i - int(v < double(i));
}
[[gnu::always_inline]] inline int ceilOf(double v) {
    const int i = int(v);
    return i + int(v > double(i));
}

// Narrows [first, last) to the steps i at which start + i * step lies in [low, high), widened
// by one step each side (the samples are checked again one by one).
[[gnu::always_inline]] inline void narrow(std::int64_t start, const Step& s, std::int64_t low,
                                          std::int64_t high, int& first, int& last) {
    if (s.step == 0) {
        if (start < low || start >= high) last = first;
        return;
    }
    double a = double(low - start) * s.perStep, b = double(high - start) * s.perStep;
    if (a > b) {
        const double swapped = a;
        a = b;
        b = swapped;
    }
    constexpr double kFar = 1e9;
    first = larger(first, floorOf(clamped(a, -kFar, kFar)) - 1);
    last = smaller(last, ceilOf(clamped(b, -kFar, kFar)) + 1);
}

// Narrows [first, last) to exactly the steps i at which start + i * step lies in [low, high).
void inside(std::int64_t start, const Step& s, std::int64_t low, std::int64_t high, int& first,
            int& last) {
    narrow(start, s, low, high, first, last);
    const auto in = [&](int i) {
        const std::int64_t v = start + s.step * i;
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

// The lane operations the layers use, for two pixels (SSE2) and, where the file is built for it,
// four (AVX2): the same arithmetic lane for lane, so both give the same pixels.
__m128i add16(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
__m128i addSaturated16(__m128i a, __m128i b) { return _mm_adds_epu16(a, b); }
__m128i low16(__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); }
__m128i high16(__m128i a, __m128i b) { return _mm_mulhi_epu16(a, b); }
__m128i min16(__m128i a, __m128i b) { return _mm_min_epi16(a, b); }
__m128i eq16(__m128i a, __m128i b) { return _mm_cmpeq_epi16(a, b); }
__m128i bitOr(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
__m128i bitAnd(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
__m128i bitAndNot(__m128i a, __m128i b) { return _mm_andnot_si128(a, b); }
__m128i bitXor(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
template <int N>
__m128i shiftRight16(__m128i a) {
    return _mm_srli_epi16(a, N);
}
// Within each pixel (four lanes): every lane the or of the four.
__m128i orWithinPixels(__m128i a) {
    a = _mm_or_si128(a, _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_or_si128(a, _mm_or_si128(_mm_slli_epi32(a, 16), _mm_srli_epi32(a, 16)));
}
// Each pixel's alpha lane copied to its four lanes.
__m128i alphaOf(__m128i pixels) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}
template <class V>
V splat16(short v);
template <>
__m128i splat16<__m128i>(short v) {
    return _mm_set1_epi16(v);
}
// A value set up for two pixels, as the vector V holds it.
template <class V>
V widened(__m128i v);
template <>
__m128i widened<__m128i>(__m128i v) {
    return v;
}
// Pixels of 16-bit channels packed to bytes (saturating), and back.
__m128i packed(__m128i v) { return _mm_packus_epi16(v, _mm_setzero_si128()); }
template <class V>
V unpacked(__m128i pixels);
template <>
__m128i unpacked<__m128i>(__m128i pixels) {
    return _mm_unpacklo_epi8(pixels, _mm_setzero_si128());
}

#if defined(__AVX2__)
__m256i add16(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
__m256i addSaturated16(__m256i a, __m256i b) { return _mm256_adds_epu16(a, b); }
__m256i low16(__m256i a, __m256i b) { return _mm256_mullo_epi16(a, b); }
__m256i high16(__m256i a, __m256i b) { return _mm256_mulhi_epu16(a, b); }
__m256i min16(__m256i a, __m256i b) { return _mm256_min_epi16(a, b); }
__m256i eq16(__m256i a, __m256i b) { return _mm256_cmpeq_epi16(a, b); }
__m256i bitOr(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
__m256i bitAnd(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
__m256i bitAndNot(__m256i a, __m256i b) { return _mm256_andnot_si256(a, b); }
__m256i bitXor(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }
template <int N>
__m256i shiftRight16(__m256i a) {
    return _mm256_srli_epi16(a, N);
}
__m256i orWithinPixels(__m256i a) {
    a = _mm256_or_si256(a, _mm256_shuffle_epi32(a, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm256_or_si256(a, _mm256_or_si256(_mm256_slli_epi32(a, 16), _mm256_srli_epi32(a, 16)));
}
__m256i alphaOf(__m256i pixels) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}
template <>
__m256i splat16<__m256i>(short v) {
    return _mm256_set1_epi16(v);
}
template <>
__m256i widened<__m256i>(__m128i v) {
    return _mm256_broadcastsi128_si256(v);
}
__m128i packed(__m256i v) {
    return _mm_packus_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}
template <>
__m256i unpacked<__m256i>(__m128i pixels) {
    return _mm256_cvtepu8_epi16(pixels);
}
#endif

// a * b / 255 per 16-bit lane, rounded as pixman rounds.
template <class V>
V multiply(V a, V b) {
    return high16(add16(low16(a, b), splat16<V>(0x80)), splat16<V>(0x0101));
}

// The bilinear sample of a pixel pair `top` over the pair `bottom` (each in the low 8 bytes) at
// the fractions of (fx, fy): its four channels as 32-bit lanes. Vertically t * (128 - dy) +
// b * dy is taken as t * 128 + (b - t) * dy, which 16-bit lanes hold at every step.
__m128i sample(__m128i top, __m128i bottom, std::int64_t fx, std::int64_t fy) {
    const __m128i zero = _mm_setzero_si128();
    const auto dx = int((fx >> 9) & 0x7f), dy = int((fy >> 9) & 0x7f);
    const __m128i t = _mm_unpacklo_epi8(top, zero), b = _mm_unpacklo_epi8(bottom, zero);
    const __m128i columns = _mm_add_epi16(
        _mm_slli_epi16(t, 7), _mm_mullo_epi16(_mm_sub_epi16(b, t), _mm_set1_epi16(short(dy))));
    // (left, right) pairs of each channel, weighted and summed.
    const __m128i pairs = _mm_unpacklo_epi16(columns, _mm_srli_si128(columns, 8));
    const __m128i weights = _mm_set1_epi32(dx << 16 | (128 - dx));
    return _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 14);
}

// Lays sampled pixels (16-bit channels) on the target pixels beneath them (packed, as they are
// in memory) and gives the pixels laid, packed: each channel scaled by its factor, then put over
// or added, saturating. Added, the scaled sample is packed and added to the target's bytes as
// they are. The paint's two choices are template arguments so that the pixel loop carries no
// branch on them.
template <bool Scaled, bool Additive>
struct Layer {
    __m128i factors;  // per channel, for both pixels

    template <class V>
    [[nodiscard]] __m128i operator()(V colour, __m128i under) const {
        if constexpr (Scaled) colour = multiply(colour, widened<V>(factors));
        if constexpr (Additive) {
            return _mm_adds_epu8(packed(colour), under);
        } else {
            // colour + kept is at most twice full: packing saturates it to full.
            const V kept = multiply(unpacked<V>(under), bitXor(alphaOf(colour), splat16<V>(0xff)));
            return packed(add16(colour, kept));
        }
    }
};

// One blend factor as lanes: the terms it takes (each all ones or nothing) are or-ed together and
// the one-minus forms flip the result (255 - v is v ^ 255 for a channel).
struct FactorTerms {
    __m128i source, sourceAlpha, target, targetAlpha, flip;
};

FactorTerms termsOf(BlendFactor factor, bool isSource) {
    const __m128i all = _mm_set1_epi16(-1), none = _mm_setzero_si128();
    FactorTerms t{none, none, none, none, none};
    switch (factor) {
        case BlendFactor::Zero:
            break;
        case BlendFactor::One:
            t.flip = _mm_set1_epi16(0xff);
            break;
        case BlendFactor::SourceColour:
        case BlendFactor::OneMinusSourceColour:
            t.source = all;
            break;
        case BlendFactor::SourceAlpha:
        case BlendFactor::OneMinusSourceAlpha:
            // The picture's colour carries its alpha already: as a source factor it counts as one.
            if (isSource && factor == BlendFactor::SourceAlpha)
                t.flip = _mm_set1_epi16(0xff);
            else
                t.sourceAlpha = all;
            break;
        case BlendFactor::DestinationAlpha:
        case BlendFactor::OneMinusDestinationAlpha:
            t.targetAlpha = all;
            break;
        case BlendFactor::DestinationColour:
        case BlendFactor::OneMinusDestinationColour:
            t.target = all;
            break;
    }
    const bool oneMinus = factor == BlendFactor::OneMinusSourceColour ||
                          factor == BlendFactor::OneMinusSourceAlpha ||
                          factor == BlendFactor::OneMinusDestinationAlpha ||
                          factor == BlendFactor::OneMinusDestinationColour;
    if (oneMinus) t.flip = _mm_set1_epi16(0xff);
    return t;
}

#if defined(__AVX2__)
// A factor's term as two byte shuffles, one of the sample and one of the target, or-ed: each
// picks its channels (the colour), its alpha for every channel, or nothing.
struct ShuffledTerms {
    __m256i ofSample, ofTarget;
};

ShuffledTerms shufflesOf(const FactorTerms& t) {
    const __m256i channels = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                              0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
                                            6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i nothing = _mm256_set1_epi8(char(0x80));
    const auto pick = [&](__m128i colourMask, __m128i alphaMask) {
        const __m256i c = _mm256_broadcastsi128_si256(colourMask);
        const __m256i a = _mm256_broadcastsi128_si256(alphaMask);
        return bitOr(bitOr(bitAnd(c, channels), bitAnd(a, alphas)),
                     bitAndNot(bitOr(c, a), nothing));
    };
    return {pick(t.source, t.sourceAlpha), pick(t.target, t.targetAlpha)};
}
#endif

// The two factors of a blend, as lanes.
template <class V>
struct FactorPair {
    V source, target;
};

// Any factor pair, chosen once per draw: source x sourceFactor + target x targetFactor per
// channel, rounded and capped at full, the colours then capped at the alpha. Where the scaled
// sample is fully transparent the target stays as it was.
struct FactorLayer {
    __m128i factors;
    FactorTerms source, target;
#if defined(__AVX2__)
    ShuffledTerms sourceShuffles = shufflesOf(source), targetShuffles = shufflesOf(target);
#endif

    template <class V>
    [[nodiscard]] static V factorOf(const FactorTerms& t, V s, V sa, V d, V da) {
        const V terms =
            bitOr(bitOr(bitAnd(s, widened<V>(t.source)), bitAnd(sa, widened<V>(t.sourceAlpha))),
                  bitOr(bitAnd(d, widened<V>(t.target)), bitAnd(da, widened<V>(t.targetAlpha))));
        return bitXor(terms, widened<V>(t.flip));
    }

    // Both factors for the sample `s` over the target `d`.
    template <class V>
    [[nodiscard]] FactorPair<V> factorsOf(V s, V d) const {
#if defined(__AVX2__)
        if constexpr (sizeof(V) == sizeof(__m256i)) {
            const auto one = [&](const ShuffledTerms& shuffles, const FactorTerms& t) {
                return bitXor(bitOr(_mm256_shuffle_epi8(s, shuffles.ofSample),
                                    _mm256_shuffle_epi8(d, shuffles.ofTarget)),
                              widened<V>(t.flip));
            };
            return {one(sourceShuffles, source), one(targetShuffles, target)};
        }
#endif
        const V sa = alphaOf(s), da = alphaOf(d);
        return {factorOf(source, s, sa, d, da), factorOf(target, s, sa, d, da)};
    }

    template <class V>
    [[nodiscard]] __m128i operator()(V colour, __m128i underPixels) const {
        const V under = unpacked<V>(underPixels);
        colour = multiply(colour, widened<V>(factors));
        const FactorPair<V> f = factorsOf(colour, under);
        // Each product fits 16 bits; their sum saturates, which only touches sums past full.
        const V sum = addSaturated16(
            addSaturated16(low16(colour, f.source), low16(under, f.target)), splat16<V>(127));
        // sum / 255, exact for every sum below 255 * 256.
        V blended = shiftRight16<7>(high16(sum, splat16<V>(short(0x8081))));
        blended = min16(blended, splat16<V>(0xff));
        blended = min16(blended, alphaOf(blended));
        const V clear = eq16(orWithinPixels(colour), splat16<V>(0));
        return packed(bitOr(bitAnd(clear, under), bitAndNot(clear, blended)));
    }
};

template <class Lay>
void layOne(const Lay& layer, std::uint32_t* at, __m128i sum) {
    const __m128i result =
        layer(_mm_packs_epi32(sum, _mm_setzero_si128()), _mm_cvtsi32_si128(int(*at)));
    *at = std::uint32_t(_mm_cvtsi128_si32(result));
}

// `at` and the pixel `next` on from it: the one to its right, or else the one below.
template <bool Adjacent, class Lay>
void layTwo(const Lay& layer, std::uint32_t* at, std::ptrdiff_t next, __m128i first,
            __m128i second) {
    __m128i pair;
    if constexpr (Adjacent)
        pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    else
        pair = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(at[0])), _mm_cvtsi32_si128(int(at[next])));
    const __m128i result = layer(_mm_packs_epi32(first, second), pair);
    if constexpr (Adjacent) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), result);
    } else {
        at[0] = std::uint32_t(_mm_cvtsi128_si32(result));
        at[next] = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(result, 4)));
    }
}

#if defined(__AVX2__)
// The four samples of a step as 32-bit lanes, their positions' offsets from the first: a
// fraction needs only the low 16 bits of a position, which lanes that wrap keep exactly.
struct FourSteps {
    __m128i x, y;
    FourSteps(std::int64_t ux, std::int64_t uy)
        : x(_mm_setr_epi32(0, int(std::uint32_t(ux)), int(std::uint32_t(2 * ux)),
                           int(std::uint32_t(3 * ux)))),
          y(_mm_setr_epi32(0, int(std::uint32_t(uy)), int(std::uint32_t(2 * uy)),
                           int(std::uint32_t(3 * uy)))) {}
};

// Four pixels a step, each 128-bit half of the vectors holding two of them as the SSE2 step does
// (the first and second pixel in the low half, the third and fourth in the high one). Clear
// samples are laid like any other, which leaves their pixels as they were: with the lines
// narrowed to the picture's visible part, looking for them cost more than it saved.
template <bool Adjacent, class Lay>
void layFour(const Lay& layer, std::uint32_t* at, std::ptrdiff_t next, const Source& source,
             std::ptrdiff_t stride, std::int64_t fx, std::int64_t fy, std::int64_t ux,
             std::int64_t uy, const FourSteps& steps) {
    const std::uint32_t* p[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
        p[k] = source.pixels + std::ptrdiff_t((fy + uy * k) >> 16) * stride +
               std::ptrdiff_t((fx + ux * k) >> 16);
    const auto pairAt = [](const std::uint32_t* q) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q));
    };
    // Tops and bottoms of the first and third pixel, then of the second and fourth.
    const __m256i topsA = _mm256_set_m128i(pairAt(p[2]), pairAt(p[0]));
    const __m256i topsB = _mm256_set_m128i(pairAt(p[3]), pairAt(p[1]));
    const __m256i bottomsA = _mm256_set_m128i(pairAt(p[2] + stride), pairAt(p[0] + stride));
    const __m256i bottomsB = _mm256_set_m128i(pairAt(p[3] + stride), pairAt(p[1] + stride));
    // The 7-bit fractions of the four samples, and the horizontal weights (128 - dx, dx) as a
    // pair of 16-bit lanes, each pixel's in its own 32-bit lane.
    const __m128i fraction = _mm_set1_epi32(0x7f);
    const __m128i dx = _mm_and_si128(
        _mm_srli_epi32(_mm_add_epi32(_mm_set1_epi32(int(std::uint32_t(fx))), steps.x), 9),
        fraction);
    const __m128i dy = _mm_and_si128(
        _mm_srli_epi32(_mm_add_epi32(_mm_set1_epi32(int(std::uint32_t(fy))), steps.y), 9),
        fraction);
    const __m256i dxWeights = _mm256_broadcastsi128_si256(
        _mm_or_si128(_mm_slli_epi32(dx, 16), _mm_sub_epi32(_mm_set1_epi32(128), dx)));
    const __m256i dys = _mm256_broadcastsi128_si256(dy);
    // Each half spreads its pixel's lane over itself: pixels 0 and 2 for A, 1 and 3 for B.
    const __m256i wordOf02 = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 8, 9,
                                              8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9);
    const __m256i wordOf13 = _mm256_add_epi8(wordOf02, _mm256_set1_epi8(4));
    const __m256i pairOf02 = _mm256_setr_epi8(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 8, 9,
                                              10, 11, 8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11);
    const __m256i pairOf13 = _mm256_add_epi8(pairOf02, _mm256_set1_epi8(4));
    const __m256i zero = _mm256_setzero_si256();
    const auto sample4 = [&](__m256i tops, __m256i bottoms, __m256i word, __m256i pair) {
        const __m256i t = _mm256_unpacklo_epi8(tops, zero), b = _mm256_unpacklo_epi8(bottoms, zero);
        const __m256i columns = _mm256_add_epi16(
            _mm256_slli_epi16(t, 7),
            _mm256_mullo_epi16(_mm256_sub_epi16(b, t), _mm256_shuffle_epi8(dys, word)));
        const __m256i pairs = _mm256_unpacklo_epi16(columns, _mm256_srli_si256(columns, 8));
        return _mm256_srli_epi32(_mm256_madd_epi16(pairs, _mm256_shuffle_epi8(dxWeights, pair)),
                                 14);
    };
    const __m256i colour = _mm256_packs_epi32(sample4(topsA, bottomsA, wordOf02, pairOf02),
                                              sample4(topsB, bottomsB, wordOf13, pairOf13));
    __m128i under;
    if constexpr (Adjacent)
        under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    else
        under = _mm_set_epi32(int(at[3 * next]), int(at[2 * next]), int(at[next]), int(at[0]));
    const __m128i four = layer(colour, under);
    if constexpr (Adjacent) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), four);
    } else {
        at[0] = std::uint32_t(_mm_cvtsi128_si32(four));
        at[next] = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(four, 4)));
        at[2 * next] = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(four, 8)));
        at[3 * next] = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(four, 12)));
    }
}
#endif

bool allClear(__m128i a, __m128i b) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_unpacklo_epi64(a, b), _mm_setzero_si128())) ==
           0xffff;
}

// A target pixel's centre mapped into the source, where pixman could map it.
struct MappedCentre {
    bool mapped;
    pixman_vector_t centre;
};

// The box is walked line by line: along its rows, or down its columns (see drawWith below). The
// order changes no pixel: each depends only on its own sample and the pixel beneath.
template <bool Rows, class Lay>
void drawWith(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
              const pixman_transform_t& targetToSource, const Lay& layer) {
    // The source step from one pixel of a line to the next, and from one line to the next.
    const std::int64_t ux = targetToSource.matrix[0][Rows ? 0 : 1];
    const std::int64_t uy = targetToSource.matrix[1][Rows ? 0 : 1];
    const Step stepX(ux), stepY(uy);
    const std::int64_t vx = targetToSource.matrix[0][Rows ? 1 : 0];
    const std::int64_t vy = targetToSource.matrix[1][Rows ? 1 : 0];
    const int lines = Rows ? box.height : box.width, length = Rows ? box.width : box.height;
    const std::ptrdiff_t pixelStride = Rows ? 1 : targetWidth, lineStride = Rows ? targetWidth : 1;
    const PixelRect& o = source.opaque;
    // A line's first centre is the one before it moved by the matrix's column for that step,
    // exactly: the centre is whole plus a half, so pixman's rounding of the product is the same
    // on every line. Only where the last line falls outside pixman's range is each mapped anew.
    const auto lineStart = [&](int line) {
        pixman_vector_t centre{{pixman_int_to_fixed(box.x + (Rows ? 0 : line)) + pixman_fixed_1 / 2,
                                pixman_int_to_fixed(box.y + (Rows ? line : 0)) + pixman_fixed_1 / 2,
                                pixman_fixed_1}};
        const bool mapped = pixman_transform_point_3d(&targetToSource, &centre);
        return MappedCentre{mapped, centre};
    };
    const MappedCentre firstStart = lineStart(0);
    const pixman_vector_t& firstCentre = firstStart.centre;
    const bool stepLines = firstStart.mapped && lineStart(lines - 1).mapped;
    const std::ptrdiff_t stride = std::ptrdiff_t(source.width) + 2 * std::ptrdiff_t(source.margin);
    const bool framed = source.margin > 0;
    const Diagonals* diagonals = diagonalsOf(source);
    const Step stepSum(ux + uy), stepDifference(ux - uy);
#if defined(__AVX2__)
    const FourSteps fourSteps(ux, uy);
#endif
    // A sample reading columns x1 and x1 + 1 reaches the visible part only where x1 lies in
    // [o.x - 1, o.x + o.width - 1], and so for its rows and y1.
    const std::int64_t lowX = (o.x - 1) * kOne, highX = (o.x + o.width) * kOne;
    const std::int64_t lowY = (o.y - 1) * kOne, highY = (o.y + o.height) * kOne;
    for (int line = 0; line < lines; ++line) {
        std::int64_t startX = 0, startY = 0;
        if (stepLines) {
            startX = std::int64_t(firstCentre.vector[0]) + vx * line - kOne / 2;
            startY = std::int64_t(firstCentre.vector[1]) + vy * line - kOne / 2;
        } else {
            const MappedCentre start = lineStart(line);
            if (!start.mapped) continue;
            startX = std::int64_t(start.centre.vector[0]) - kOne / 2;
            startY = std::int64_t(start.centre.vector[1]) - kOne / 2;
        }
        int first = 0, last = length;
        narrow(startX, stepX, lowX, highX, first, last);
        narrow(startY, stepY, lowY, highY, first, last);
        if (diagonals) {
            // A sample's x1 + y1 lies within two below (fx + fy) / kOne and its x1 - y1 within
            // one of (fx - fy) / kOne: each range is widened by that, so no sample reaching the
            // visible part is cut.
            const Diagonals& d = *diagonals;
            narrow(startX + startY, stepSum, (d.lowestSum - 2) * kOne, (d.highestSum + 2) * kOne,
                   first, last);
            narrow(startX - startY, stepDifference, (d.lowestDifference - 2) * kOne + 1,
                   (d.highestDifference + 2) * kOne, first, last);
        }
        std::uint32_t* pixels =
            target + (std::ptrdiff_t(box.y) * targetWidth + box.x) + line * lineStride;
        int inFirst = first, inLast = last;
        if (framed) {
            // The narrowing is widened by a step each side: trimmed to the samples whose pixels
            // lie within the margin, every sample of the line is read as the middle is.
            const auto reads = [&](int i) {
                const std::int64_t fx = startX + ux * i, fy = startY + uy * i;
                return fx >= lowX && fx < highX && fy >= lowY && fy < highY;
            };
            while (first < last && !reads(first)) ++first;
            while (last > first && !reads(last - 1)) --last;
            inFirst = first;
            inLast = last;
        } else {
            // Where all four pixels of every sample lie inside the picture no edge needs checking.
            inside(startX, stepX, 0, std::int64_t(source.width - 1) * kOne, inFirst, inLast);
            inside(startY, stepY, 0, std::int64_t(source.height - 1) * kOne, inFirst, inLast);
            if (inFirst >= inLast) inFirst = inLast = last;
        }
        const auto edgeSample = [&](int i) {
            const std::int64_t fx = startX + ux * i, fy = startY + uy * i;
            const std::int64_t x1 = fx >> 16, y1 = fy >> 16;
            if (x1 < -1 || y1 < -1 || x1 >= source.width || y1 >= source.height) return;
            const std::uint32_t edge[4] = {
                pixelOrClear(source, x1, y1), pixelOrClear(source, x1 + 1, y1),
                pixelOrClear(source, x1, y1 + 1), pixelOrClear(source, x1 + 1, y1 + 1)};
            const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(edge));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(edge + 2));
            if (!allClear(t, b)) layOne(layer, pixels + i * pixelStride, sample(t, b, fx, fy));
        };
        for (int i = first; i < inFirst; ++i) edgeSample(i);
        // Two pixels a step: their loads are independent, and the blend works on both at
        // once. A pixel whose four samples are clear comes out as it was; as in the four-pixel
        // step, such samples are laid like the others.
        std::int64_t fx = startX + ux * inFirst, fy = startY + uy * inFirst;
        const auto pixelsAt = [&](std::int64_t sx, std::int64_t sy) {
            return source.pixels + std::ptrdiff_t(sy >> 16) * stride + std::ptrdiff_t(sx >> 16);
        };
        int i = inFirst;
#if defined(__AVX2__)
        for (; i + 3 < inLast; i += 4, fx += 4 * ux, fy += 4 * uy)
            layFour<Rows>(layer, pixels + i * pixelStride, pixelStride, source, stride, fx, fy, ux,
                          uy, fourSteps);
#endif
        for (; i + 1 < inLast; i += 2, fx += 2 * ux, fy += 2 * uy) {
            const std::uint32_t* p = pixelsAt(fx, fy);
            const std::uint32_t* q = pixelsAt(fx + ux, fy + uy);
            const __m128i pt = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            const __m128i pb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride));
            const __m128i qt = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q));
            const __m128i qb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + stride));
            layTwo<Rows>(layer, pixels + i * pixelStride, pixelStride, sample(pt, pb, fx, fy),
                         sample(qt, qb, fx + ux, fy + uy));
        }
        if (i < inLast) {
            const std::uint32_t* p = pixelsAt(fx, fy);
            const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride));
            if (!allClear(t, b)) layOne(layer, pixels + i * pixelStride, sample(t, b, fx, fy));
        }
        for (int e = larger(inLast, first); e < last; ++e) edgeSample(e);
    }
}

// Each step of a line moves through memory in the source and in the target: the walk takes the
// order whose steps jump less far, so that a line's reads and writes share cache lines and pages.
// A big picture turned by about a quarter is walked down the target's columns, its samples then
// following its rows; a small one stays in the cache whichever way it is read and is walked along
// the target's rows, which are contiguous.
template <class Lay>
void drawWith(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
              const pixman_transform_t& targetToSource, const Lay& layer) {
    const double sourceRow = double(source.width + 2 * source.margin) * 4;
    const double targetRow = double(targetWidth) * 4;
    const auto jump = [&](int column, double targetBytes) {
        const double across = magnitude(double(targetToSource.matrix[0][column]));
        const double down = magnitude(double(targetToSource.matrix[1][column]));
        return (across * 4 + down * sourceRow) / double(kOne) + targetBytes;
    };
    if (jump(1, targetRow) < jump(0, 4))
        drawWith<false>(target, targetWidth, box, source, targetToSource, layer);
    else
        drawWith<true>(target, targetWidth, box, source, targetToSource, layer);
}

// The paint's layer chosen once, then the box drawn with it.
void drawLoop(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
              const pixman_transform_t& targetToSource, const Paint& paint) {
    const __m128i factors = _mm_set_epi16(paint.alpha, paint.red, paint.green, paint.blue,
                                          paint.alpha, paint.red, paint.green, paint.blue);
    const Layering layering = layeringOf(paint.factors);
    if (layering == Layering::Factors) {
        const FactorLayer layer{factors, termsOf(paint.factors.source, true),
                                termsOf(paint.factors.destination, false)};
        drawWith(target, targetWidth, box, source, targetToSource, layer);
        return;
    }
    const bool additive = layering == Layering::Add;
    const bool scaled =
        paint.alpha != 255 || paint.red != 255 || paint.green != 255 || paint.blue != 255;
    if (scaled && additive)
        drawWith(target, targetWidth, box, source, targetToSource, Layer<true, true>{factors});
    else if (scaled)
        drawWith(target, targetWidth, box, source, targetToSource, Layer<true, false>{factors});
    else if (additive)
        drawWith(target, targetWidth, box, source, targetToSource, Layer<false, true>{factors});
    else
        drawWith(target, targetWidth, box, source, targetToSource, Layer<false, false>{factors});
}

}  // namespace
}  // namespace eng::affine
