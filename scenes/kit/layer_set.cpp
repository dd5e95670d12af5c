/*
 * Keeps one sprite per item under a shared parent and chooses among them by visibility alone, so
 * changing the item creates no node. create fills the slots with everything hidden, show flips the
 * flags, and shown reads the answer back from the sprites, so no separate number can go stale.
 */
#include "scenes/kit/layer_set.h"

#include <cassert>

namespace vn {

LayerSet LayerSet::create(eng::Node& parent, std::string_view pattern,
                          std::string_view itemZeroPicture, eng::Vec2 design, const ScreenScale& s,
                          int z) {
    LayerSet set;
    for (int item = 0; item < kItems; ++item) {
        eng::Ref<eng::Sprite> sprite = item > 0 ? eng::Sprite::create(numberedName(pattern, {item}))
                                       : itemZeroPicture.empty()
                                           ? eng::Sprite::create()
                                           : eng::Sprite::create(itemZeroPicture);
        sprite->setScale(s.sx, s.sy);
        sprite->setPosition(s.at(design));
        sprite->setVisible(false);
        set.sprites_[std::size_t(item)] = parent.addChild(std::move(sprite), z);
    }
    return set;
}

void LayerSet::show(int item) {
    for (int i = 0; i < kItems; ++i) {
        // Empty slots are skipped, and an item outside the range hides all sprites.
        if (eng::Sprite* s = sprites_[std::size_t(i)]) s->setVisible(i == item);
    }
}

// Minus one matches no index.
void LayerSet::hideAll() { show(-1); }

int LayerSet::shown() const {
    for (int i = 0; i < kItems; ++i) {
        if (sprites_[std::size_t(i)] && sprites_[std::size_t(i)]->isVisible()) return i;
    }
    return -1;
}

eng::Sprite* LayerSet::sprite(int item) const {
    assert(item >= 0 && item < kItems);
    return sprites_[std::size_t(item)];
}

void LayerSet::visit() const {
    for (eng::Sprite* s : sprites_) {
        if (s) s->visit();
    }
}

}  // namespace vn
