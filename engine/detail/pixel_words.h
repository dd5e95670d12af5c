// Premultiplied ARGB words as the compositor computes them, for the engine's own pixel loops that
// must give pixman's pixels: a colour premultiplied, and an 8-bit channel product rounded.
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace eng {

inline constexpr std::uint32_t premultiplied(Color4B c) {
    auto mul = [a = std::uint32_t(c.a)](std::uint32_t v) { return (v * a + 127) / 255; };
    return std::uint32_t(c.a) << 24 | mul(c.r) << 16 | mul(c.g) << 8 | mul(c.b);
}

// x * y / 255 rounded, as the compositor multiplies 8-bit channels.
inline constexpr std::uint32_t multiplyChannel(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 0x80;
    return (t + (t >> 8)) >> 8;
}

}  // namespace eng
