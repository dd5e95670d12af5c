// One Mersenne Twister for the whole game. The range mapping is our own (rejection sampling) rather
// than std::uniform_int_distribution, whose output differs between standard libraries, so a seed
// gives the same game everywhere.
#include "engine/random.h"

#include <cassert>
#include <random>

namespace eng {
namespace {

std::mt19937& generator() {
    static std::mt19937 g(5489u);
    return g;
}

}  // namespace

void seedRandom(std::uint32_t seed) { generator().seed(seed); }

int randomInt(int lo, int hi) {
    assert(lo <= hi);
    if (lo >= hi) return lo;
    const std::uint64_t span = std::uint64_t(std::int64_t(hi) - std::int64_t(lo)) + 1;
    const std::uint64_t range = std::uint64_t(std::mt19937::max()) + 1;
    const std::uint64_t limit = range - range % span;
    std::uint64_t draw;
    do {
        draw = generator()();
    } while (draw >= limit);
    return int(std::int64_t(lo) + std::int64_t(draw % span));
}

float random01() { return float(generator()() >> 8) * (1.0f / 16777216.0f); }

float randomMinus1To1() { return random01() * 2 - 1; }

}  // namespace eng
