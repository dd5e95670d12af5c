// The face as the makeup level left it, for the scenes that come after it (hair, dress-up): the
// seven made-up layers drawn from the item numbers that level wrote. Each scene says where the
// layers stand, how they are scaled and their z-orders; the parent's tree owns the sprites.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/game_state.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "scenes/scene_basics.h"

namespace vn {

struct MadeUpLayer {
    std::string_view pattern;    // "%d" = the item number, 0 to 6
    const std::int32_t* itemNo;  // the global the makeup level wrote
};

inline constexpr std::size_t kMadeUpLayerCount = 7;

// The layers in the order the later scenes add them.
inline constexpr std::array<MadeUpLayer, kMadeUpLayerCount> kMadeUpFace{{
    {"use_eyeshadow_%d.png", &EYESHADOWNO},
    {"use_eyeball_%d.png", &EYEBALLNO},
    {"use_eyeliner_%d.png", &EYELINERNO},
    {"use_maskara_%d.png", &MASKARANO},
    {"use_eyebrow_%d.png", &EYEBROWNO},
    {"use_blusher_%d.png", &BLUSHERNO},
    {"use_lips_%d.png", &LIPSNO},
}};

using MadeUpFace = std::array<eng::Sprite*, kMadeUpLayerCount>;

// Adds the seven layers to `parent` in the order of kMadeUpFace, each at the design point, scaled
// (sx, sy) of `scale`, with the z-order of the same index in `zOrders`. The numbers are read now.
MadeUpFace addMadeUpFace(eng::Node& parent, eng::Vec2 design, const ScreenScale& scale,
                         const std::array<int, kMadeUpLayerCount>& zOrders);

}  // namespace vn
