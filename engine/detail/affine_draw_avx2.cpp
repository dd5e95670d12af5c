// The affine loop built for AVX2: this file alone is compiled for it, and its loop runs only on a
// processor that has it (affine_draw.cpp asks).
#if defined(__AVX2__)

#include "engine/detail/affine_loop.h"

namespace eng::affine {

void drawAvx2(std::uint32_t* target, int targetWidth, const PixelRect& box, const Source& source,
              const pixman_transform_t& targetToSource, const Paint& paint) {
    drawLoop(target, targetWidth, box, source, targetToSource, paint);
}

}  // namespace eng::affine

#endif
