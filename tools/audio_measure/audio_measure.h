// Measures of mono sounds in -1..1: the sample peak, the integrated loudness in LKFS (K-weighted,
// gated, as broadcast meters measure it) and a windowed-sinc resampler. Loudness rather than peak
// is what makes two sounds seem equally loud: a click and a sustained chime of the same peak are
// heard very differently.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace audiomeasure {

inline double decibels(double amplitude) {
    return amplitude > 0 ? 20 * std::log10(amplitude) : -200.0;
}
inline double amplitudeOf(double decibels) { return std::pow(10.0, decibels / 20); }

inline double peak(const std::vector<float>& samples) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::fabs(s));
    return top;
}

namespace detail {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting at any sample rate: a high shelf of about +4 dB above 1.5 kHz
// (the head) and a high pass below about 40 Hz.
inline std::vector<double> kWeighted(const std::vector<float>& samples, int rate) {
    const double shelfK = std::tan(M_PI * 1681.974450955533 / rate);
    const double shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double shelfA0 = 1 + shelfK / shelfQ + shelfK * shelfK;
    Biquad shelf{(vh + vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0,
                 2 * (shelfK * shelfK - vh) / shelfA0,
                 (vh - vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0,
                 2 * (shelfK * shelfK - 1) / shelfA0,
                 (1 - shelfK / shelfQ + shelfK * shelfK) / shelfA0};
    const double passK = std::tan(M_PI * 38.13547087602444 / rate);
    const double passQ = 0.5003270373238773;
    const double passA0 = 1 + passK / passQ + passK * passK;
    Biquad pass{1, -2, 1, 2 * (passK * passK - 1) / passA0,
                (1 - passK / passQ + passK * passK) / passA0};
    std::vector<double> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) out[i] = pass.run(shelf.run(samples[i]));
    return out;
}

inline double loudnessOf(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); }

}  // namespace detail

// Integrated loudness in LKFS: mean squares of the K-weighted signal over 400 ms blocks every
// 100 ms, blocks under -70 LKFS dropped, then those more than 10 LU under the rest's loudness. A
// sound shorter than one block is one block of its own length, so a short effect is measured over
// the time it sounds. Silence measures -200.
inline double integratedLoudness(const std::vector<float>& samples, int rate) {
    const std::vector<double> weighted = detail::kWeighted(samples, rate);
    const std::size_t block =
        std::min(weighted.size(), static_cast<std::size_t>(std::lround(0.4 * rate)));
    const std::size_t step = std::max<std::size_t>(1, block / 4);
    if (block == 0) return -200;
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= weighted.size(); start += step) {
        double sum = 0;
        for (std::size_t i = start; i < start + block; ++i) sum += weighted[i] * weighted[i];
        blocks.push_back(sum / double(block));
    }
    auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t count = 0;
        for (double b : blocks)
            if (b > 0 && detail::loudnessOf(b) > gate) {
                sum += b;
                ++count;
            }
        return count ? sum / double(count) : 0.0;
    };
    const double absolute = gatedMean(-70);
    if (absolute <= 0) return -200;
    const double relative = gatedMean(detail::loudnessOf(absolute) - 10);
    return relative > 0 ? detail::loudnessOf(relative) : -200;
}

// The samples at another rate, band-limited to the lower rate's Nyquist frequency by a
// Blackman-windowed sinc of 16 zero crossings each side.
inline std::vector<float> resample(const std::vector<float>& samples, int from, int to) {
    if (from == to || samples.empty()) return samples;
    const double ratio = double(to) / from;
    const double cutoff = std::min(1.0, ratio) * 0.95;  // of the input's Nyquist frequency
    constexpr double kCrossings = 16;
    const double halfWidth = kCrossings / cutoff;  // input samples
    const auto length = static_cast<std::size_t>(std::floor(double(samples.size()) * ratio));
    std::vector<float> out(length);
    for (std::size_t n = 0; n < length; ++n) {
        const double centre = double(n) / ratio;
        const auto first = static_cast<long>(std::ceil(centre - halfWidth));
        const auto last = static_cast<long>(std::floor(centre + halfWidth));
        double sum = 0;
        for (long k = std::max(0L, first); k <= std::min(long(samples.size()) - 1, last); ++k) {
            const double d = centre - double(k);
            const double x = M_PI * cutoff * d;
            const double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(x) / x;
            const double w = 0.42 + 0.5 * std::cos(M_PI * d / halfWidth) +
                             0.08 * std::cos(2 * M_PI * d / halfWidth);
            sum += samples[std::size_t(k)] * cutoff * sinc * w;
        }
        out[n] = static_cast<float>(sum);
    }
    return out;
}

}  // namespace audiomeasure
