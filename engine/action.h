// Actions change a node's properties over time. They are built with the functions of eng::act,
// started with Node::runAction, and advanced by the director once per frame (see Director::tick):
// an action takes its first step, at elapsed 0, in the first action pass after it was started, so
// a zero-duration action applies before the next drawn frame but never inside runAction itself.
// Several actions on one node run together. An action object runs on one node at a time.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Node;

class Action : public RefCounted {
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
ActionRef sequence(std::vector<ActionRef> actions);
ActionRef spawn(std::vector<ActionRef> actions);
ActionRef repeatForever(ActionRef action);
ActionRef easeBackOut(ActionRef action);
ActionRef easeBackInOut(ActionRef action);

template <class... A>
ActionRef sequence(ActionRef first, A... rest) {
    return sequence(std::vector<ActionRef>{std::move(first), std::move(rest)...});
}
template <class... A>
ActionRef spawn(ActionRef first, A... rest) {
    return spawn(std::vector<ActionRef>{std::move(first), std::move(rest)...});
}
}  // namespace act

// Easing curves: pure functions of progress t in [0, 1], with f(0) = 0 and f(1) = 1.
namespace ease {
float backOut(float t);
float backInOut(float t);
}  // namespace ease

}  // namespace eng
