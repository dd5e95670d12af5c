// The particle picture the particle benchmarks share: a soft white dot, its alpha falling straight
// from the middle to nothing at its edge, premultiplied.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vn::bench {

inline std::vector<std::uint32_t> softDotPixels(int side) {
    std::vector<std::uint32_t> pixels(std::size_t(side) * std::size_t(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float d =
                std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / (side / 2.0f);
            const auto a = std::uint32_t(std::clamp(1 - d, 0.0f, 1.0f) * 255);
            pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)] =
                a << 24 | a << 16 | a << 8 | a;
        }
    return pixels;
}

}  // namespace vn::bench
