// A layer set: the seven sprites of items 0 to 6 of one numbered picture at one place, such as the
// makeup's eyebrow layers. Built hidden; at most the one item asked for is shown. The parent's tree
// owns the sprites; the set only observes them. Main thread, from handlers and timers.
#pragma once

#include <array>
#include <string_view>

#include "engine/sprite.h"
#include "scenes/scene_basics.h"

namespace vn {

class LayerSet {
  public:
    static constexpr int kItems = 7;

    // An empty set: no sprites until it is assigned one that create() built.
    LayerSet() = default;
    // Seven sprites added to `parent` at the design point and z, scaled (sx, sy), all hidden, in
    // item order. Item 0 shows `itemZeroPicture` (empty: a sprite without a picture); items 1 to 6
    // show `pattern` with the item number.
    [[nodiscard]] static LayerSet create(eng::Node& parent, std::string_view pattern,
                                         std::string_view itemZeroPicture, eng::Vec2 design,
                                         const ScreenScale& s, int z = 0);

    // Shows exactly `item` and hides the six others; a number outside 0 to 6 hides all seven.
    void show(int item);
    void hideAll();
    // The item shown, or -1 when none is.
    [[nodiscard]] int shown() const;

    [[nodiscard]] eng::Sprite* sprite(int item) const;
    [[nodiscard]] const std::array<eng::Sprite*, kItems>& sprites() const { return sprites_; }
    // Draws the seven in item order, each with its own visibility (between a canvas's begin and
    // end, as the makeup's bakes do).
    void visit() const;

  private:
    std::array<eng::Sprite*, kItems> sprites_{};
};

}  // namespace vn
