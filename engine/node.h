// The scene-graph node: placement, children, actions, timers and an optional touch listener.
// A parent holds its children (reference counted); the director holds the running scene. Code that
// keeps a Node* later is an observer and never deletes. Removing or adding nodes, or replacing the
// scene, from inside a touch handler, timer or action call-back is allowed: the director finishes
// the current traversal over a snapshot, and removed nodes get no further events.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/action.h"
#include "engine/detail/small_blocks.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/touch.h"

namespace eng {

class RenderContext;
class Scene;

// A timer's call-back, in recycled storage with its capture. Shared: a firing holds it, so it
// survives the timer being replaced or removed from inside itself.
class TimerCall : public RefCounted, public small_blocks::Recycled {
  public:
    virtual void fire(float elapsed) = 0;
};

namespace detail {
template <class F>
class TimerCallOf final : public TimerCall {
  public:
    explicit TimerCallOf(F fn) : fn_(std::move(fn)) {}
    void fire(float elapsed) override {
        if constexpr (std::is_same_v<F, std::function<void(float)>>) {
            if (!fn_) return;
        }
        fn_(elapsed);
    }

  private:
    F fn_;
};

template <class F>
[[nodiscard]] Ref<TimerCall> timerCall(F fn) {
    return make<TimerCallOf<F>>(std::move(fn));
}
}  // namespace detail

// What a timer is known by: a name, or the bytes of the member function pointer it calls. Neither
// allocates to compare, and a name is kept in recycled storage, so scheduling on every tap or
// every frame costs no heap.
struct TimerKey {
    using Name = std::basic_string<char, std::char_traits<char>, small_blocks::Allocator<char>>;
    Name name;
    std::array<unsigned char, 16> member{};
    bool isMember = false;
    [[nodiscard]] bool operator==(const TimerKey&) const = default;
};

class Node : public RefCounted {
  public:
    [[nodiscard]] static Ref<Node> create();
    Node();
    ~Node() override;

    // --- tree
    // Adds a child drawn at z-order z (equal z keep the order they were added) and returns it.
    template <class T>
    T* addChild(Ref<T> child, int z = 0) {
        T* raw = child.get();
        addChildNode(Ref<Node>(std::move(child)), z);
        return raw;
    }
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] const std::vector<Ref<Node>>& children() const { return children_; }
    // The scene this node is in, or null while it is not in one.
    [[nodiscard]] Scene* scene() const;
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }
    [[nodiscard]] Node* childByTag(int tag) const;
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& name() const { return name_; }

    // --- placement (see the engine's space rules: anchor is a fraction of the content size,
    // rotation in degrees clockwise, flipX mirrors the picture but not the bounding box)
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    [[nodiscard]] Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    [[nodiscard]] Vec2 anchorPoint() const { return anchor_; }
    void setContentSize(Size s) { contentSize_ = s; }
    [[nodiscard]] Size contentSize() const { return contentSize_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    [[nodiscard]] float rotation() const { return rotation_; }
    void setZOrder(int z);
    [[nodiscard]] int zOrder() const { return z_; }
    void setVisible(bool v) { visible_ = v; }
    [[nodiscard]] bool isVisible() const { return visible_; }
    // Not passed on to children.
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    [[nodiscard]] std::uint8_t opacity() const { return opacity_; }
    void setFlipX(bool f) { flipX_ = f; }
    [[nodiscard]] bool flipX() const { return flipX_; }

    // --- geometry
    [[nodiscard]] Affine nodeToParent() const;
    [[nodiscard]] Affine nodeToWorld() const;
    [[nodiscard]] Affine worldToNode() const;
    // The content rectangle under nodeToParent, axis-aligned, in the parent's space.
    [[nodiscard]] Rect boundingBox() const;
    // The same in the space of the scene (design points).
    [[nodiscard]] Rect worldBoundingBox() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 world) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 local) const;

    // --- actions
    Action* runAction(ActionRef action);
    void stopAction(Action* action);
    void stopAllActions();
    [[nodiscard]] std::size_t runningActionCount() const;

    // --- timers (see the director's frame order). Scheduling a key that is still pending replaces
    // it and starts the wait again. Timers fire only while the node is in the active scene.
    // A call-back is handed its interval (a one-shot its delay), or the frame's time when the
    // interval is 0. Timers of member functions are the free functions below this class.
    template <class F>
    requires std::invocable<F&, float>
    void scheduleOnce(std::string_view key, float delay, F fn) {
        scheduleTimer(TimerKey{TimerKey::Name(key)}, delay, 0, false,
                      detail::timerCall(std::move(fn)));
    }
    template <class F>
    requires std::invocable<F&, float>
    void schedule(std::string_view key, float interval, F fn) {
        scheduleTimer(TimerKey{TimerKey::Name(key)}, interval, interval, true,
                      detail::timerCall(std::move(fn)));
    }
    void unschedule(std::string_view key) { unscheduleTimer(TimerKey{TimerKey::Name(key)}); }
    [[nodiscard]] bool isScheduled(std::string_view key) const {
        return hasTimer(TimerKey{TimerKey::Name(key)});
    }
    void unscheduleAll();
    [[nodiscard]] std::size_t timerCount() const { return timers_.size(); }
    // Seconds until the soonest of its timers is due (0 for one that fires every frame), or
    // infinity when it has none.
    [[nodiscard]] double secondsUntilNextTimer() const;
    // The same by key, for the member-function timers below. A pending timer that is scheduled
    // again keeps its place; only its call-back and its wait are new.
    void scheduleTimer(TimerKey key, float delay, float interval, bool repeat, Ref<TimerCall> call);
    // Starts the wait of a pending timer again with its own call-back; false when none is pending.
    bool restartTimer(const TimerKey& key, float delay, float interval, bool repeat);
    void unscheduleTimer(const TimerKey& key);
    [[nodiscard]] bool hasTimer(const TimerKey& key) const;

    // --- input
    void setTouchListener(TouchListener listener);
    void clearTouchListener();
    [[nodiscard]] const TouchListener* touchListener() const { return touch_.get(); }

    // --- drawing
    // Draws this node's subtree into the canvas that is between begin() and end(), under the node's
    // own world transform. Does nothing outside begin/end.
    void visit();
    // Draws the subtree into ctx; parentWorld maps the parent's space to design points.
    // Subclasses that clip or draw their children specially (the scroll view) override it.
    virtual void visitInto(RenderContext& ctx, const Affine& parentWorld) const;
    // Draws this node alone; `world` maps its space to design points.
    virtual void draw(RenderContext& ctx, const Affine& world) const;

    // --- description for the node dump: the kind ("Sprite"), the picture shown (empty if none) and
    // extra JSON fields such as ,"text":"..." appended by subclasses.
    // The pack's density has changed: pictures of the pack are taken again from the texture cache
    // (the same size in points), text is rendered again at the frame's density.
    virtual void reloadPictures() {}

    [[nodiscard]] virtual std::string_view kind() const { return "Node"; }
    [[nodiscard]] virtual std::string picture() const { return {}; }
    virtual void appendDumpFields(std::string& json) const;

    // Children in drawing order (ascending z, equal z in insertion order).
    [[nodiscard]] const std::vector<Node*>& childrenInDrawOrder() const;

  private:
    void addChildNode(Ref<Node> child, int z);

    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    mutable std::vector<Node*> drawOrder_;
    mutable bool drawOrderDirty_ = false;
    std::uint64_t arrival_ = 0;  // insertion order among siblings
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    int z_ = 0, tag_ = -1;
    std::string name_;
    std::uint8_t opacity_ = 255;
    bool visible_ = true, flipX_ = false;
    std::unique_ptr<TouchListener> touch_;

    struct Timer {
        TimerKey key;
        double remaining = 0;  // seconds until it is next due
        float period = 0;      // the interval, or the delay of a one-shot
        bool repeat = false;
        Ref<TimerCall> call;
        std::uint64_t id = 0;          // scheduling order; a replaced timer gets a new id
        std::uint64_t armedFrame = 0;  // the director frame it was scheduled in
    };
    std::vector<Timer> timers_;
    std::vector<ActionRef> actions_;
    friend class Director;
};

// Timers that call a member function of the node they belong to: `eng::schedule(*this,
// &MyScene::tick, 0.5f)`. The node's own type must have the function, so a scene's method cannot
// be scheduled on a sprite (`eng::scheduleOnce(*sprite, &MyScene::tick, 1)` does not compile).
template <class Owner, class T>
concept TimerOwner = std::derived_from<Owner, Node> && std::derived_from<Owner, T>;

namespace detail {
template <class F>
[[nodiscard]] TimerKey memberTimerKey(F fn) {
    TimerKey key;
    static_assert(sizeof(F) <= sizeof(key.member));
    std::memcpy(key.member.data(), &fn, sizeof(F));
    key.isMember = true;
    return key;
}
}  // namespace detail

template <class Owner, class T>
requires TimerOwner<Owner, T>
void scheduleOnce(Owner& owner, void (T::*fn)(float), float delay) {
    const TimerKey key = detail::memberTimerKey(fn);
    if (owner.restartTimer(key, delay, 0, false)) return;
    owner.scheduleTimer(key, delay, 0, false,
                        detail::timerCall([self = &owner, fn](float e) { (self->*fn)(e); }));
}
template <class Owner, class T>
requires TimerOwner<Owner, T>
void schedule(Owner& owner, void (T::*fn)(float), float interval) {
    const TimerKey key = detail::memberTimerKey(fn);
    if (owner.restartTimer(key, interval, interval, true)) return;
    owner.scheduleTimer(key, interval, interval, true,
                        detail::timerCall([self = &owner, fn](float e) { (self->*fn)(e); }));
}
template <class Owner, class T>
requires TimerOwner<Owner, T>
void unschedule(Owner& owner, void (T::*fn)(float)) {
    owner.unscheduleTimer(detail::memberTimerKey(fn));
}
template <class Owner, class T>
requires TimerOwner<Owner, T>
[[nodiscard]] bool isScheduled(const Owner& owner, void (T::*fn)(float)) {
    return owner.hasTimer(detail::memberTimerKey(fn));
}

}  // namespace eng
