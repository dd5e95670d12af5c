/*
 * Turns each table row's current item number into a picture name and adds that sprite; row,
 * z-order and returned pointer share one index.
 */
#include "scenes/beauty/made_up_face.h"

namespace vn {

MadeUpFace addMadeUpFace(eng::Node& parent, eng::Vec2 design, const ScreenScale& scale,
                         const std::array<int, kMadeUpLayerCount>& zOrders) {
    MadeUpFace face{};
    for (std::size_t i = 0; i < kMadeUpLayerCount; ++i) {
        face[i] =
            scale.addSprite(parent, numberedName(kMadeUpFace[i].pattern, {*kMadeUpFace[i].itemNo}),
                            design, zOrders[i]);
    }
    return face;
}

}  // namespace vn
