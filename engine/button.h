// A button widget from a normal picture, with optional pressed and disabled pictures. Without a
// pressed picture it shows a pressed look of its own (drawn slightly scaled up about its centre;
// the node's own scale and hit area stay as they are). It claims touches on its rectangle (and,
// inside a scroll view, only where the view's window shows it) and reports them to its call-back:
// Began, Moved for every move, then Ended only when the finger lifts on the button without the
// press having become a scroll; Cancelled otherwise. The pressed look follows the finger on and off
// the button. Inside a scroll view it passes its touch on to the view (see scroll_view.h). The
// call-back may remove the button or replace the scene.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/sprite.h"

namespace eng {

class Button : public Sprite {
  public:
    enum class TouchEvent { Began, Moved, Ended, Cancelled };
    using Callback = std::function<void(Button& sender, TouchEvent event)>;

    [[nodiscard]] static Ref<Button> create(std::string_view normal, std::string_view pressed = {},
                                            std::string_view disabled = {});
    Button();

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isPressed() const { return pressed_; }

    void draw(RenderContext& ctx, const Affine& world) const override;
    [[nodiscard]] std::string_view kind() const override { return "Button"; }

    // Used by the scroll view when a press becomes a scroll: the pressed look goes, and the press
    // ends in Cancelled when the finger lifts.
    void cancelPress();

  private:
    [[nodiscard]] bool hits(Vec2 point) const;
    void refreshLook();
    void report(TouchEvent event);

    Callback callback_;
    std::string normal_, pressedPicture_, disabled_;
    Ref<Texture> normalTexture_, pressedTexture_, disabledTexture_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool cancelled_ = false;
};

}  // namespace eng
