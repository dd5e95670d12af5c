// One seedable generator for everything random in the game (cheers, particles), so that
// tests and scripted runs repeat exactly under a fixed seed. Main thread only.
#pragma once

#include <cstdint>

namespace eng {

void seedRandom(std::uint32_t seed);
// A uniformly chosen integer in [lo, hi], both ends included.
[[nodiscard]] int randomInt(int lo, int hi);
// A uniformly chosen float in [0, 1).
[[nodiscard]] float random01();
// A uniformly chosen float in [-1, 1).
[[nodiscard]] float randomMinus1To1();

}  // namespace eng
