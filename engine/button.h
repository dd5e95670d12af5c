// A button widget from a normal picture, with optional pressed and disabled pictures (without a
// pressed picture it draws itself slightly scaled up, hit area unchanged). It claims touches on
// its rectangle, inside a scroll view only where the view's window shows it, and reports Began,
// Moved, then Ended when the finger lifts on it without the press becoming a scroll, Cancelled
// otherwise. The call-back may remove the button or replace the scene.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/sprite.h"

namespace eng {

class Button : public Sprite {
  public:
    enum class TouchEvent { Began, Moved, Ended, Cancelled };
    // The pressed look follows the finger on and off the button; inside a scroll view the button
    // passes its touch on to the view (see ScrollView's press functions).
    using Callback = std::function<void(Button& sender, TouchEvent event)>;

    [[nodiscard]] static Ref<Button> create(std::string_view normal, std::string_view pressed = {},
                                            std::string_view disabled = {});
    Button();

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isPressed() const { return pressed_; }

    void draw(RenderContext& ctx, const Affine& world) const override;
    void reloadPictures() override;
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
