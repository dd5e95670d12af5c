// Actions change a node's properties over time. They are built with the functions of eng::act,
// started with Node::runAction, and advanced by the director once per frame (see Director::tick):
// an action takes its first step, at elapsed 0, in the first action pass after it was started, so
// a zero-duration action applies before the next drawn frame but never inside runAction itself.
// Several actions on one node run together. An action object runs on one node at a time.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/detail/small_blocks.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Node;

// Actions come from recycled blocks: a tap's actions reuse those of the taps before it.
class Action : public RefCounted, public small_blocks::Recycled {
  public:
    [[nodiscard]] float duration() const { return duration_; }
    [[nodiscard]] bool isDone() const { return done_; }
    [[nodiscard]] Node* target() const { return target_; }
    // Seconds advanced since start (may pass the duration in the frame that finishes it).
    [[nodiscard]] float elapsed() const { return elapsed_; }
    // True from start until the first step (the step at elapsed 0).
    [[nodiscard]] bool awaitingFirstStep() const { return firstStep_; }

    // Used by the engine and by composite actions.
    virtual void start(Node* target);
    // Advances by dt seconds (the first call after start passes 0).
    virtual void step(float dt);
    // Applies progress t in [0, 1]; composite and instant actions override.
    virtual void update(float t) = 0;
    // Detaches from the target where it stands; the action is done afterwards.
    virtual void stop();

  protected:
    explicit Action(float duration) : duration_(duration < 0 ? 0 : duration) {}
    Node* target_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    bool firstStep_ = true;
    bool done_ = false;
};

using ActionRef = Ref<Action>;
// The children of a sequence or spawn, in recycled storage like the actions themselves.
using ActionList = std::vector<ActionRef, small_blocks::Allocator<ActionRef>>;

namespace detail {
// Calls a function once; the function is kept in the action itself, so a capture needs no heap of
// its own.
template <class F>
class CallBack final : public Action {
  public:
    explicit CallBack(F fn) : Action(0), fn_(std::move(fn)) {}
    void update(float) override {
        if constexpr (std::is_pointer_v<F> || std::is_same_v<F, std::function<void()>>) {
            if (!fn_) return;
        }
        fn_();
    }

  private:
    F fn_;
};
}  // namespace detail

namespace act {
ActionRef moveTo(float seconds, Vec2 position);
ActionRef moveBy(float seconds, Vec2 delta);
ActionRef scaleTo(float seconds, float scale);
ActionRef scaleTo(float seconds, float scaleX, float scaleY);
// Turns the short way round to the target angle (degrees, clockwise positive).
ActionRef rotateTo(float seconds, float degrees);
ActionRef rotateBy(float seconds, float degrees);
ActionRef fadeTo(float seconds, std::uint8_t opacity);
// Toggles visibility `times` times over the duration, ending with the visibility it started with.
ActionRef blink(float seconds, int times);
ActionRef show();
ActionRef hide();
ActionRef delay(float seconds);
ActionRef call(std::function<void()> fn);
template <class F>
requires std::invocable<F&> ActionRef call(F fn) {
    return make<detail::CallBack<F>>(std::move(fn));
}
ActionRef sequence(ActionList actions);
ActionRef spawn(ActionList actions);
ActionRef repeatForever(ActionRef action);
ActionRef easeBackOut(ActionRef action);
ActionRef easeBackInOut(ActionRef action);

template <class... A>
ActionRef sequence(ActionRef first, A... rest) {
    return sequence(ActionList{std::move(first), std::move(rest)...});
}
template <class... A>
ActionRef spawn(ActionRef first, A... rest) {
    return spawn(ActionList{std::move(first), std::move(rest)...});
}
}  // namespace act

// Easing curves: pure functions of progress t in [0, 1], with f(0) = 0 and f(1) = 1.
namespace ease {
float backOut(float t);
float backInOut(float t);
}  // namespace ease

}  // namespace eng
