// Pictures drawn one pixel to one pixel (no scale, turn or filter) over a target with the normal
// blend at full opacity, untinted, without pixman: pixman's fast path for that takes four pixels a
// step, this loop eight where the processor has AVX2, with the compositor's rounding (the same
// pixels). A frame of many translucent sprites is mostly this. Main thread, no allocation.
#pragma once

#include <cstdint>

#include "engine/texture.h"

namespace eng::over_copy {

// Whether this machine runs the loop; where it does not, pictures stay with pixman.
[[nodiscard]] bool available();

// Lays the premultiplied ARGB32 `source` (stride `sourceStride` pixels) over the premultiplied
// ARGB32 `target` (stride `targetStride`) in the target pixels `box`: target pixel (x, y) takes
// source pixel (x - offsetX, y - offsetY). Only where available().
void over(std::uint32_t* target, int targetStride, const PixelRect& box,
          const std::uint32_t* source, int sourceStride, int offsetX, int offsetY);

// The AVX2 build of the loop, which over calls.
void overAvx2(std::uint32_t* target, int targetStride, const PixelRect& box,
              const std::uint32_t* source, int sourceStride, int offsetX, int offsetY);

}  // namespace eng::over_copy
