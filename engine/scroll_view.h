// A vertical scroll view: a window of a given size that clips an inner container, scrolled by
// dragging with a natural deceleration and firm limits at both ends (optionally bouncing). It starts
// scrolled to its top. It claims touches only inside its visible window, before the nodes beneath
// it; a press on one of its buttons that moves further than the cancel distance becomes a scroll and
// the button reports cancelled. Children added with addItem live in the container.
#pragma once

#include "engine/node.h"

namespace eng {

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

    void visitInto(RenderContext& ctx, const Affine& parentWorld) const override;
    [[nodiscard]] std::string_view kind() const override { return "ScrollView"; }
    void appendDumpFields(std::string& json) const override;

    struct Motion;

private:
    Node* container_ = nullptr;
    bool bounce_ = true;
    bool scrollBar_ = true;
    bool touchEnabled_ = true;
    std::unique_ptr<Motion> motion_;
};

}  // namespace eng
