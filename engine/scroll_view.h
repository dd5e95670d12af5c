// A vertical scroll view: a window that clips an inner container (owned by the view, filled with
// addItem), dragged with deceleration and firm or bouncing limits, starting at its top; its anchor
// is its bottom-left corner. It claims touches inside its window only, before the nodes beneath.
// Hidden views and views with touch off take no part. Buttons inside share their touches with it
// (see the press functions).
#pragma once

#include "engine/node.h"

namespace eng {

class Button;

// True when the node and all its ancestors are visible: widgets that are not shown take no touches.
[[nodiscard]] bool shownInTree(const Node& node);

class ScrollView : public Node {
  public:
    [[nodiscard]] static Ref<ScrollView> create(Size windowSize);
    explicit ScrollView(Size windowSize);
    ~ScrollView() override;

    // The content's size; raised to the window's size where it is smaller. Keeps the top in view.
    void setInnerSize(Size size);
    [[nodiscard]] Size innerSize() const;
    [[nodiscard]] Node* container() const { return container_; }
    template <class T>
    T* addItem(Ref<T> item, int z = 0) {
        return container_->addChild(std::move(item), z);
    }
    void setBounceEnabled(bool on) { bounce_ = on; }
    [[nodiscard]] bool bounceEnabled() const { return bounce_; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    [[nodiscard]] bool scrollBarEnabled() const { return scrollBar_; }
    void setTouchEnabled(bool on);
    [[nodiscard]] bool touchEnabled() const { return touchEnabled_; }
    // Shows the top of the content at once, stopping any scrolling.
    void jumpToTop();
    // How far the content is scrolled down from its top, in points (0 at the top).
    [[nodiscard]] float scrollOffset() const;
    [[nodiscard]] bool isScrolling() const;
    // The press distance that turns a press into a scroll, in points (0.04375 inch at the dpi).
    [[nodiscard]] float cancelDistance() const;

    // The press of one touch, as the view's own listener or a button inside feeds it. The view
    // follows one touch at a time: a new press takes over from the one before. A button, drawn
    // above the view, is asked first, claims the touch and passes each event on here; once the
    // press moves vertically further than cancelDistance() the view scrolls and calls the button's
    // cancelPress(), so the button reports Cancelled instead of Ended when the finger lifts.
    void pressBegan(const Touch& touch, Button* pressed);
    void pressMoved(const Touch& touch);
    void pressEnded(const Touch& touch);
    // The nearest scroll view that holds `node` (its parent chain), or null.
    [[nodiscard]] static ScrollView* enclosing(const Node& node);
    // True when the design point lies inside the window of every scroll view that holds `node`.
    [[nodiscard]] static bool insideEnclosingWindows(const Node& node, Vec2 point);
    // True when the design point lies inside this view's window.
    [[nodiscard]] bool windowContains(Vec2 point) const;

    void visitInto(RenderContext& ctx, const Affine& parentWorld) const override;
    [[nodiscard]] std::string_view kind() const override { return "ScrollView"; }
    void appendDumpFields(std::string& json) const override;

  private:
    struct Motion;
    void step(float dt);
    void setOffset(float offset);
    [[nodiscard]] float maxOffset() const;

    Node* container_ = nullptr;
    bool bounce_ = true;
    bool scrollBar_ = true;
    bool touchEnabled_ = true;
    std::unique_ptr<Motion> motion_;
};

}  // namespace eng
