// A button widget from a normal picture, with optional pressed and disabled pictures. Without a
// pressed picture it shows a pressed look of its own (slightly scaled up). It claims touches on its
// rectangle and reports them to its call-back: Began, Moved, then Ended only when the finger lifts on
// the button without the press having become a scroll; Cancelled otherwise.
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

    [[nodiscard]] std::string_view kind() const override { return "Button"; }

    // Used by the scroll view when a press becomes a scroll.
    void cancelPress();

private:
    Callback callback_;
    std::string normal_, pressedPicture_, disabled_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool cancelled_ = false;
};

}  // namespace eng
