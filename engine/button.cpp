// Buttons: the hit test, the picture of each state, and the touch events shared with an enclosing
// scroll view.
#include "engine/button.h"

#include "engine/scroll_view.h"

namespace eng {
namespace {

// A touch passes through the listener's four handlers, which tell an enclosing scroll view first,
// then update pressed_ and cancelled_, choose the picture and report to the call-back last. The
// scroll view can end the press through cancelPress(), and cancelled_ then stays set until the
// next touch begins. The pictures follow from the flags in refreshLook(), so code that changes a
// flag calls it afterwards.
constexpr float kPressedZoom = 1.1f;

}  // namespace

Ref<Button> Button::create(std::string_view normal, std::string_view pressed,
                           std::string_view disabled) {
    Ref<Button> button = make<Button>();
    button->normal_ = normal;
    button->pressedPicture_ = pressed;
    button->disabled_ = disabled;
    button->normalTexture_ = textures::get(normal);
    if (!pressed.empty()) button->pressedTexture_ = textures::get(pressed);
    if (!disabled.empty()) button->disabledTexture_ = textures::get(disabled);
    // A picture that failed to load gets an empty name, so the sprite is not labelled with a file
    // it does not show.
    button->setTexture(button->normalTexture_,
                       button->normalTexture_ ? normal : std::string_view{});
    return button;
}

Button::Button() {
    TouchListener listener;
    listener.began = [this](const Touch& t) {
        if (!enabled_ || !shownInTree(*this) || !hits(t.location)) return false;
        // The call-back may drop the last other reference to this button; this one keeps the
        // members valid until the handler returns.
        const Ref<Button> keepAlive(this);
        pressed_ = true;
        cancelled_ = false;
        refreshLook();
        if (ScrollView* view = ScrollView::enclosing(*this)) view->pressBegan(t, this);
        report(TouchEvent::Began);
        return true;
    };
    listener.moved = [this](const Touch& t) {
        const Ref<Button> keepAlive(this);
        if (ScrollView* view = ScrollView::enclosing(*this)) view->pressMoved(t);
        // Once a press is cancelled, sliding back onto the button does not bring the pressed look
        // back, though Moved is still reported.
        if (!cancelled_) {
            pressed_ = hits(t.location);
            refreshLook();
        }
        report(TouchEvent::Moved);
    };
    listener.ended = [this](const Touch& t) {
        const Ref<Button> keepAlive(this);
        if (ScrollView* view = ScrollView::enclosing(*this)) view->pressEnded(t);
        // Decided before the report, since the call-back may move, disable or remove the button.
        const bool tapped = !cancelled_ && hits(t.location);
        pressed_ = false;
        refreshLook();
        report(tapped ? TouchEvent::Ended : TouchEvent::Cancelled);
    };
    listener.cancelled = [this](const Touch& t) {
        const Ref<Button> keepAlive(this);
        if (ScrollView* view = ScrollView::enclosing(*this)) view->pressEnded(t);
        pressed_ = false;
        refreshLook();
        report(TouchEvent::Cancelled);
    };
    setTouchListener(std::move(listener));
}

// Disabling in mid-press marks the press cancelled, so lifting the finger reports Cancelled.
// Enabling the button again during the same touch does not revive it.
void Button::setEnabled(bool enabled) {
    if (!enabled && pressed_) cancelPress();
    enabled_ = enabled;
    refreshLook();
}

void Button::cancelPress() {
    cancelled_ = true;
    pressed_ = false;
    refreshLook();
}

// The point is tested in the button's own space, so its transform is taken into account. Edges
// count as inside: on a 100 by 40 button, (100, 40) hits. A button without area is never hit.
bool Button::hits(Vec2 point) const {
    const Size size = contentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    const Vec2 p = convertToNodeSpace(point);
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height &&
           ScrollView::insideEnclosingWindows(*this, point);
}

void Button::reloadPictures() {
    for (Ref<Texture>* look : {&normalTexture_, &pressedTexture_, &disabledTexture_}) {
        if (*look && (*look)->isPackPicture()) {
            // If the new load gives nothing, the old texture stays rather than leaving the button
            // blank.
            if (Ref<Texture> texture = textures::get((*look)->name())) *look = std::move(texture);
        }
    }
    refreshLook();
}

// Disabled wins over pressed, and a state without a picture of its own falls back to the normal
// one.
void Button::refreshLook() {
    const Ref<Texture>* shown = &normalTexture_;
    const std::string* name = &normal_;
    if (!enabled_ && disabledTexture_) {
        shown = &disabledTexture_;
        name = &disabled_;
    } else if (pressed_ && pressedTexture_) {
        shown = &pressedTexture_;
        name = &pressedPicture_;
    }
    if (texture() != shown->get())
        setTexture(*shown, *shown ? std::string_view(*name) : std::string_view{});
}

void Button::report(TouchEvent event) {
    if (callback_) {
        const Callback callback = callback_;  // the call-back may replace itself
        callback(*this, event);
    }
}

void Button::draw(RenderContext& ctx, const Affine& world) const {
    if (!pressed_ || pressedTexture_) {
        Sprite::draw(ctx, world);
        return;
    }
    const Size size = contentSize();
    // The rightmost step applies first: centre to origin, scale, move back. On a 100 by 40 button
    // the corner (0, 0) goes to (-5, -2) and (100, 40) to (105, 42), so it grows evenly about its
    // centre.
    const Affine zoom = Affine::translation(size.width / 2, size.height / 2) *
                        Affine::scaling(kPressedZoom, kPressedZoom) *
                        Affine::translation(-size.width / 2, -size.height / 2);
    Sprite::draw(ctx, world * zoom);
}

}  // namespace eng
