// A line of text drawn with a TrueType font through FreeType. The text is rendered into a texture
// when it changes, at the frame's pixel density; the content size is the rendered text's size in
// points. A font that cannot be loaded leaves an empty label and one log line naming the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"

namespace eng {

class Label : public Node {
  public:
    [[nodiscard]] static Ref<Label> create(std::string_view text, std::string_view fontFile,
                                           float pointSize);
    Label(std::string_view fontFile, float pointSize);

    void setString(std::string_view text);
    [[nodiscard]] const std::string& string() const { return text_; }
    void setColor(Color3B colour);
    [[nodiscard]] Color3B color() const { return colour_; }

    void draw(RenderContext& ctx, const Affine& world) const override;
    void reloadPictures() override { render(); }
    [[nodiscard]] std::string_view kind() const override { return "Label"; }
    void appendDumpFields(std::string& json) const override;

  private:
    void render();
    std::string text_;
    std::string font_;
    float size_ = 0;
    Color3B colour_;
    // The text's pixels are the texture's first textWidth_ columns; the rest is transparent.
    Ref<Texture> texture_;
    int textWidth_ = 0;
    std::vector<std::uint32_t> pixels_;  // the next picture is drawn here, then copied in
};

}  // namespace eng
