// A node that shows a picture (or nothing). Its content size is the picture's size in points and
// its anchor starts at the centre. A picture that cannot be loaded leaves an empty sprite (size 0,
// nothing drawn) and one log line naming the file.
#pragma once

#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace eng {

class Sprite : public Node {
  public:
    [[nodiscard]] static Ref<Sprite> create(std::string_view picture);
    [[nodiscard]] static Ref<Sprite> create();
    [[nodiscard]] static Ref<Sprite> create(Ref<Texture> texture, std::string_view name = {});
    Sprite();

    // Shows another picture and takes its size; false (and an empty sprite) when it cannot be
    // loaded.
    bool setPicture(std::string_view picture);
    void setTexture(Ref<Texture> texture, std::string_view name = {});
    [[nodiscard]] Texture* texture() const { return texture_.get(); }
    void setBlend(Blend blend) { blend_ = blend; }
    [[nodiscard]] Blend blend() const { return blend_; }
    // Multiplies the picture's colour channels.
    void setColor(Color3B tint) { tint_ = tint; }
    [[nodiscard]] Color3B color() const { return tint_; }

    void draw(RenderContext& ctx, const Affine& world) const override;
    void reloadPictures() override;
    [[nodiscard]] std::string_view kind() const override { return "Sprite"; }
    [[nodiscard]] std::string picture() const override { return picture_; }

  private:
    Ref<Texture> texture_;
    std::string picture_;
    Blend blend_ = Blend::Normal;
    Color3B tint_;
};

}  // namespace eng
