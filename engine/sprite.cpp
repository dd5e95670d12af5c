// Sprites: a picture from the texture cache drawn over the node's content rectangle.
#include "engine/sprite.h"

namespace eng {

Ref<Sprite> Sprite::create(std::string_view picture) {
    Ref<Sprite> sprite = make<Sprite>();
    sprite->setPicture(picture);
    return sprite;
}

Ref<Sprite> Sprite::create() { return make<Sprite>(); }

Ref<Sprite> Sprite::create(Ref<Texture> texture, std::string_view name) {
    Ref<Sprite> sprite = make<Sprite>();
    sprite->setTexture(std::move(texture), name);
    return sprite;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

bool Sprite::setPicture(std::string_view picture) {
    Ref<Texture> texture = textures::get(picture);
    const bool loaded = bool(texture);
    setTexture(std::move(texture), loaded ? picture : std::string_view{});
    return loaded;
}

void Sprite::setTexture(Ref<Texture> texture, std::string_view name) {
    texture_ = std::move(texture);
    // Assigned in place: a sprite that changes its picture on every tap keeps its name's storage.
    if (texture_)
        picture_.assign(name);
    else
        picture_.clear();
    setContentSize(texture_ ? texture_->size() : Size{});
}

void Sprite::reloadPictures() {
    if (!texture_ || !texture_->isPackPicture()) return;
    const Size size = contentSize();
    if (Ref<Texture> texture = textures::get(texture_->name())) texture_ = std::move(texture);
    setContentSize(size);
}

void Sprite::draw(RenderContext& ctx, const Affine& world) const {
    if (!texture_) return;
    ctx.drawTexture(*texture_, {0, 0, texture_->width(), texture_->height()},
                    {{0, 0}, contentSize()}, world, opacity(), blend_, flipX(), tint_);
}

}  // namespace eng
