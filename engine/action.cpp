// The actions of eng::act. Interval actions capture their start values when they start, so a
// sequence that moves by twice moves from wherever the first move ended. Composite actions drive
// their children through update(); a call-back that stops the composite (or every action of the
// node) is seen at once because stop() clears target_.
#include "engine/action.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/node.h"

namespace eng {
namespace {

// Frame durations are sums of floats; this absorbs their rounding at the end of an action.
constexpr float kTimeEpsilon = 1e-5f;
// How many rounds of a repeated action one step may finish (a long frame over a short action).
constexpr int kMaxRepeatsPerStep = 1000;

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Moves to a point, or by a distance from wherever the node stands when the action starts.
class Move final : public Action {
  public:
    enum class Kind { To, By };
    Move(float seconds, Kind kind, Vec2 value) : Action(seconds), kind_(kind), value_(value) {}
    void start(Node* target) override {
        // The base start runs first in every override here: it stores the target and resets the
        // clock that step() reads.
        Action::start(target);
        from_ = target->position();
        delta_ = kind_ == Kind::To ? value_ - from_ : value_;
    }
    // The position is worked out from the captured start, not added to the current one, so
    // rounding doesn't build up from frame to frame. It also means that whatever else moved the
    // node since the last step is overwritten.
    void update(float t) override { target_->setPosition(from_ + delta_ * t); }

  private:
    Kind kind_;
    Vec2 value_, from_, delta_;
};

class ScaleTo final : public Action {
  public:
    ScaleTo(float seconds, float sx, float sy) : Action(seconds), toX_(sx), toY_(sy) {}
    void start(Node* target) override {
        Action::start(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
    }
    void update(float t) override {
        // Progress is not clamped here: an eased t above 1 or below 0 carries the scale past its
        // end or start value, which is what gives the back curves their visible overshoot.
        target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }

  private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class RotateTo final : public Action {
  public:
    RotateTo(float seconds, float degrees) : Action(seconds), to_(degrees) {}
    void start(Node* target) override {
        Action::start(target);
        from_ = target->rotation();
        // fmod keeps the sign of the difference and leaves it within one turn; the two tests then
        // fold it into -180..180. From 350 to 10 the difference is -340, which becomes +20, so the
        // node turns on through 360 instead of back through 180.
        float turn = std::fmod(to_ - from_, 360.0f);
        if (turn > 180) turn -= 360;
        if (turn < -180) turn += 360;
        turn_ = turn;
    }
    // The end value is the target angle itself, not the start plus the turn.
    void update(float t) override { target_->setRotation(t == 1 ? to_ : from_ + turn_ * t); }

  private:
    float to_, from_ = 0, turn_ = 0;
};

class RotateBy final : public Action {
  public:
    RotateBy(float seconds, float degrees) : Action(seconds), by_(degrees) {}
    void start(Node* target) override {
        Action::start(target);
        from_ = target->rotation();
    }
    void update(float t) override { target_->setRotation(from_ + by_ * t); }

  private:
    float by_, from_ = 0;
};

class FadeTo final : public Action {
  public:
    FadeTo(float seconds, std::uint8_t opacity) : Action(seconds), to_(opacity) {}
    void start(Node* target) override {
        Action::start(target);
        from_ = target->opacity();
    }
    void update(float t) override {
        const float value = float(from_) + (float(to_) - float(from_)) * t;
        // An eased t can push the value outside the byte range, and the cast would wrap it. Fading
        // 255 to 0 at t = 1.1 gives -25.5, which is held at 0.
        target_->setOpacity(std::uint8_t(std::clamp(std::lround(value), 0L, 255L)));
    }

  private:
    std::uint8_t to_, from_ = 255;
};

class Blink final : public Action {
  public:
    // At least one blink, because update() divides by the count.
    Blink(float seconds, int times) : Action(seconds), times_(std::max(times, 1)) {}
    void start(Node* target) override {
        Action::start(target);
        original_ = target->isVisible();
    }
    // Each blink spends its first half toggled and its second half as it started.
    void update(float t) override {
        // The end needs its own case: with two blinks the slice is 0.5, and fmod(1, 0.5) is 0,
        // which would count as the toggled half and leave the node in the wrong state.
        if (t >= 1) {
            target_->setVisible(original_);
            return;
        }
        const float slice = 1.0f / float(times_);
        // With two blinks, t = 0.6 lies 0.1 into the second slice, under 0.25, so the node is
        // toggled; t = 0.8 lies 0.3 in, so it shows its original state.
        const float within = std::fmod(clamp01(t), slice);
        target_->setVisible(within < slice / 2 ? !original_ : original_);
    }

  private:
    int times_;
    bool original_ = true;
};

class SetVisible final : public Action {
  public:
    // With duration 0 the first step already finishes the action, so update() runs once.
    explicit SetVisible(bool visible) : Action(0), visible_(visible) {}
    void update(float) override { target_->setVisible(visible_); }

  private:
    bool visible_;
};

class Delay final : public Action {
  public:
    explicit Delay(float seconds) : Action(seconds) {}
    void update(float) override {}
};

float totalDuration(const ActionList& actions) {
    float sum = 0;
    for (const ActionRef& a : actions) sum += a->duration();
    return sum;
}

float longestDuration(const ActionList& actions) {
    float longest = 0;
    for (const ActionRef& a : actions) longest = std::max(longest, a->duration());
    return longest;
}

// Keeps the order of the rest. It must run before a sequence or spawn is built, since their
// constructors read every child's duration unchecked.
ActionList withoutNulls(ActionList actions) {
    std::erase_if(actions, [](const ActionRef& a) { return !a; });
    return actions;
}

// Runs its children one after another on a single clock. Children before current_ are finished and
// stopped, and those after it are not started yet, so each captures its start values only when its
// turn comes.
class Sequence final : public Action {
  public:
    explicit Sequence(ActionList actions)
        : Action(totalDuration(actions)), actions_(std::move(actions)) {}
    void start(Node* target) override {
        Action::start(target);
        current_ = 0;
        currentStarted_ = false;
    }
    void update(float t) override {
        // At the end every remaining child is run to completion whatever the summed durations say,
        // so rounding can't skip a final call-back.
        const bool end = t >= 1;
        const float time = clamp01(t) * duration_;
        float begin = 0;
        for (std::size_t i = 0; i < current_; ++i) begin += actions_[i]->duration();
        // One step may pass several children. With durations 0.1, 0 and 0.5 and time 0.3, the
        // first gets update(1), the instant one runs, and the third starts and gets (0.3 - 0.1) /
        // 0.5 = 0.4.
        while (target_ && current_ < actions_.size()) {
            Action& child = *actions_[current_];
            // Time can run backwards under an easing curve; finished children are not replayed,
            // the sequence just waits until time reaches the current child again.
            if (!end && time + kTimeEpsilon < begin) return;
            if (!currentStarted_) {
                child.start(target_);
                currentStarted_ = true;
            }
            const float d = child.duration();
            // A child of duration 0 can't pass this test once the one above has let it through, so
            // the division is never by zero.
            if (!end && time + kTimeEpsilon < begin + d) {
                child.update((time - begin) / d);
                return;
            }
            child.update(1);
            child.stop();
            begin += d;
            ++current_;
            currentStarted_ = false;
        }
    }
    void stop() override {
        // Only the running child holds the target.
        if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
        Action::stop();
    }

  private:
    ActionList actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Starts all children together and lasts as long as the longest. Each child finishes at its own
// duration: with 0.2 and 1.0, at time 0.5 the first is already done and the second gets 0.5.
class Spawn final : public Action {
  public:
    // actions_ must stay declared before finished_, whose size is taken from the list after it has
    // been moved in.
    explicit Spawn(ActionList actions)
        : Action(longestDuration(actions)),
          actions_(std::move(actions)),
          finished_(actions_.size()) {}
    void start(Node* target) override {
        Action::start(target);
        for (std::size_t i = 0; i < actions_.size(); ++i) {
            actions_[i]->start(target);
            finished_[i] = false;
        }
    }
    void update(float t) override {
        const bool end = t >= 1;
        const float time = clamp01(t) * duration_;
        for (std::size_t i = 0; target_ && i < actions_.size(); ++i) {
            if (finished_[i]) continue;
            Action& child = *actions_[i];
            const float d = child.duration();
            // Zero-duration children always take this branch, which keeps the division below from
            // dividing by zero.
            if (end || time + kTimeEpsilon >= d) {
                child.update(1);
                child.stop();
                finished_[i] = true;
            } else {
                child.update(time / d);
            }
        }
    }
    void stop() override {
        for (std::size_t i = 0; i < actions_.size(); ++i)
            if (!finished_[i]) actions_[i]->stop();
        Action::stop();
    }

  private:
    ActionList actions_;
    std::vector<bool, small_blocks::Allocator<bool>> finished_;
};

// An action that drives one inner action on the same node.
class Wrapper : public Action {
  public:
    void start(Node* target) override {
        Action::start(target);
        inner_->start(target);
    }
    void stop() override {
        inner_->stop();
        Action::stop();
    }

  protected:
    // The inner action is used without a null check; the act functions put a zero delay in place
    // of a null one.
    Wrapper(float duration, ActionRef inner) : Action(duration), inner_(std::move(inner)) {}
    ActionRef inner_;
};

// Steps the inner action on its own clock and never marks itself done, so it runs until stop() is
// called.
class RepeatForever final : public Wrapper {
  public:
    explicit RepeatForever(ActionRef inner) : Wrapper(0, std::move(inner)) {}
    void step(float dt) override {
        if (!target_) return;
        firstStep_ = false;
        inner_->step(dt);
        // A long frame may finish several rounds; an empty round runs once per frame.
        for (int round = 0; target_ && inner_->isDone() && round < kMaxRepeatsPerStep; ++round) {
            // Read before the restart, which sets elapsed back to 0. An inner action of 0.5 s that
            // has reached 0.52 carries 0.02 into its next round, so the rhythm doesn't drift.
            const float over = inner_->elapsed() - inner_->duration();
            inner_->start(target_);
            // The first step after a start discards its dt, so this one uses that up; without it
            // the leftover time would be lost.
            inner_->step(0);
            if (inner_->duration() <= 0 || over <= kTimeEpsilon) break;
            inner_->step(over);
        }
    }
    // Empty because the work is done in step(). Sequence, spawn and ease call only update() on
    // their children, so a repeat is meant to be run on a node directly.
    void update(float) override {}
};

using EaseFn = float (*)(float);

// Keeps time itself, with the inner action's duration, and hands over only the reshaped progress;
// the inner action's own elapsed time stays at 0.
class Ease final : public Wrapper {
  public:
    Ease(const ActionRef& inner, EaseFn curve) : Wrapper(inner->duration(), inner), curve_(curve) {}
    void update(float t) override { inner_->update(curve_(t)); }

  private:
    EaseFn curve_;
};

}  // namespace

// Resets everything step() depends on, so the same object can be run again, as RepeatForever does
// each round.
void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
    firstStep_ = true;
    done_ = false;
}

void Action::step(float dt) {
    if (!target_) return;
    if (firstStep_) {
        firstStep_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // A zero duration is finished at once, so the division is not reached. The last update gets
    // exactly 1 even when elapsed has passed the duration, so end values land exactly.
    const bool finished = elapsed_ + kTimeEpsilon >= duration_;
    update(finished ? 1 : elapsed_ / duration_);
    if (finished) done_ = true;
}

void Action::stop() {
    target_ = nullptr;
    done_ = true;
}

namespace act {

ActionRef moveTo(float seconds, Vec2 position) {
    return make<Move>(seconds, Move::Kind::To, position);
}
ActionRef moveBy(float seconds, Vec2 delta) { return make<Move>(seconds, Move::Kind::By, delta); }
ActionRef scaleTo(float seconds, float scale) { return make<ScaleTo>(seconds, scale, scale); }
ActionRef scaleTo(float seconds, float scaleX, float scaleY) {
    return make<ScaleTo>(seconds, scaleX, scaleY);
}
ActionRef rotateTo(float seconds, float degrees) { return make<RotateTo>(seconds, degrees); }
ActionRef rotateBy(float seconds, float degrees) { return make<RotateBy>(seconds, degrees); }
ActionRef fadeTo(float seconds, std::uint8_t opacity) { return make<FadeTo>(seconds, opacity); }
ActionRef blink(float seconds, int times) { return make<Blink>(seconds, times); }
ActionRef show() { return make<SetVisible>(true); }
ActionRef hide() { return make<SetVisible>(false); }
ActionRef delay(float seconds) { return make<Delay>(seconds); }
ActionRef call(std::function<void()> fn) {
    return make<detail::CallBack<std::function<void()>>>(std::move(fn));
}
// An empty list is allowed: it gives an action that finishes on its first step.
ActionRef sequence(ActionList actions) { return make<Sequence>(withoutNulls(std::move(actions))); }
ActionRef spawn(ActionList actions) { return make<Spawn>(withoutNulls(std::move(actions))); }
ActionRef repeatForever(ActionRef action) {
    return make<RepeatForever>(action ? std::move(action) : delay(0));
}
ActionRef easeBackOut(ActionRef action) {
    return make<Ease>(action ? std::move(action) : delay(0), ease::backOut);
}
ActionRef easeBackInOut(ActionRef action) {
    return make<Ease>(action ? std::move(action) : delay(0), ease::backInOut);
}

}  // namespace act

namespace ease {

namespace {
constexpr float kOvershoot = 1.70158f;
}

// Rises past 1 and settles back: at t = 0.5, u is -0.5 and the result is about 1.088. At t = 1, u
// is 0 and the result is exactly 1, which RotateTo's end test relies on.
float backOut(float t) {
    const float u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

float backInOut(float t) {
    constexpr float s = kOvershoot * 1.525f;
    float u = t * 2;
    // The first half dips below 0 (about -0.1 at t = 0.25) and the second mirrors it above 1
    // (about 1.1 at t = 0.75); both give 0.5 where they meet.
    if (u < 1) return u * u * ((s + 1) * u - s) / 2;
    u -= 2;
    return u * u * ((s + 1) * u + s) / 2 + 1;
}

}  // namespace ease

}  // namespace eng
