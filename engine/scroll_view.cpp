// The scroll view: press tracking and the cancel distance, dragging, the fling with its
// deceleration and the springs at the ends, clipping through the render context, the scroll bar.
#include "engine/scroll_view.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/button.h"
#include "engine/director.h"
#include "engine/number_text.h"
#include "engine/render.h"

namespace eng {
namespace {

constexpr std::string_view kStepTimer = "scrollview.step";
constexpr float kCancelInches = 0.04375f;
// A flung list slows by this factor each second; beyond its ends it stops much faster.
constexpr float kDeceleration = 3.0f;
constexpr float kOvershootDeceleration = 24.0f;
constexpr float kStopSpeed = 8.0f;  // points per second
constexpr float kMaxFlingSpeed = 4000.0f;
constexpr float kSpringRate = 12.0f;     // how fast an overshoot returns (per second)
constexpr float kDragResistance = 0.5f;  // finger-to-content ratio beyond the ends
constexpr double kVelocityWindow = 0.1;  // seconds of moves that set the fling speed
constexpr float kBarWidth = 4, kBarInset = 2, kBarMinLength = 12;
constexpr float kBarFadeSeconds = 0.5f;

// The scroll bar is one dark translucent pixel stretched over the bar's rectangle.
const Texture& barTexture() {
    static const Ref<Texture> texture =
        Texture::fromPremultiplied(1, 1, {0xa0282828u}, "scroll bar");
    return *texture;
}

}  // namespace

bool shownInTree(const Node& node) {
    for (const Node* n = &node; n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// Defined here so that the header needs only a forward declaration; that is also why the
// destructor is defaulted in this file, where the type is complete.
struct ScrollView::Motion {
    Size inner;
    float offset = 0;    // 0 shows the top; maxOffset() the bottom; beyond only while bouncing
    float velocity = 0;  // points per second; positive moves the content up
    bool tracking = false;
    // Means something only while tracking is set.
    int touchId = 0;
    float startY = 0;       // where the press began, in design points
    bool dragging = false;  // the press has become a scroll
    // Where the fling's time span starts when no sample is older than the velocity window.
    double pressTime = 0;
    // Null when the press landed on the view itself, and again once the press has become a scroll
    // or ended.
    Ref<Button> pressed;
    struct Sample {
        double time;
        float dy;
    };
    // One entry per dragged move, oldest first. dy is the finger's own movement, before drag
    // resistance or clamping, so a fling takes its speed from the finger and not from the slowed
    // content.
    std::vector<Sample> samples;
    float barAlpha = 0;  // 0..1
};

Ref<ScrollView> ScrollView::create(Size windowSize) { return make<ScrollView>(windowSize); }

ScrollView::ScrollView(Size windowSize) : motion_(std::make_unique<Motion>()) {
    setContentSize(windowSize);
    container_ = addChild(Node::create());
    container_->setContentSize(windowSize);
    motion_->inner = windowSize;
    // Needs the window size, container_ and inner to be set already, since it reads all three.
    setOffset(0);
    TouchListener listener;
    listener.began = [this](const Touch& t) {
        if (!touchEnabled_ || !shownInTree(*this) || !windowContains(t.location) ||
            !insideEnclosingWindows(*this, t.location))
            return false;
        pressBegan(t, nullptr);
        return true;
    };
    listener.moved = [this](const Touch& t) { pressMoved(t); };
    listener.ended = [this](const Touch& t) { pressEnded(t); };
    // A cancelled touch is handled like a lifted finger, so a drag cut short this way still
    // flings.
    listener.cancelled = [this](const Touch& t) { pressEnded(t); };
    setTouchListener(std::move(listener));
    schedule(kStepTimer, 0, [this](float dt) { step(dt); });
}

ScrollView::~ScrollView() = default;

// An offset past the new end is pulled in. With a window 100 high and an offset of 150, shrinking
// the content from 300 to 180 lowers maxOffset() from 200 to 80, and the offset becomes 80.
void ScrollView::setInnerSize(Size size) {
    const Size window = contentSize();
    motion_->inner = {std::max(size.width, window.width), std::max(size.height, window.height)};
    container_->setContentSize(motion_->inner);
    setOffset(std::clamp(motion_->offset, 0.0f, maxOffset()));
}

Size ScrollView::innerSize() const { return motion_->inner; }

// Turning touch off forgets the current press, so its later moves and its end are ignored. The
// velocity is left alone: step() still carries a fling or an overshoot to its finish.
void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (!on) {
        motion_->tracking = false;
        motion_->dragging = false;
        motion_->pressed = nullptr;
    }
}

void ScrollView::jumpToTop() {
    motion_->velocity = 0;
    motion_->dragging = false;
    setOffset(0);
}

float ScrollView::scrollOffset() const { return motion_->offset; }

// An overshoot counts even at zero velocity, so the spring back is scrolling too. A press that has
// not yet passed the cancel distance is not.
bool ScrollView::isScrolling() const {
    const Motion& m = *motion_;
    return m.dragging || m.velocity != 0 || m.offset < 0 || m.offset > maxOffset();
}

// At 160 dpi this is 7 points.
float ScrollView::cancelDistance() const { return kCancelInches * Director::get().dpi(); }

float ScrollView::maxOffset() const { return motion_->inner.height - contentSize().height; }

// Does not clamp; callers choose the range. With a window 100 high and content of 300, offset 0
// puts the container at y = -200 (tops level) and offset 200 puts it at y = 0 (bottoms level).
void ScrollView::setOffset(float offset) {
    motion_->offset = offset;
    container_->setPosition(0, contentSize().height - motion_->inner.height + offset);
}

void ScrollView::pressBegan(const Touch& touch, Button* pressed) {
    Motion& m = *motion_;
    // Checked again here because buttons call this directly, without passing through the
    // listener's tests.
    if (!touchEnabled_) return;
    m.tracking = true;
    m.touchId = touch.id;
    m.startY = touch.location.y;
    m.dragging = false;
    m.pressTime = Director::get().time();
    m.pressed = pressed;
    m.samples.clear();
    m.velocity = 0;  // a touch catches a moving list
}

void ScrollView::pressMoved(const Touch& touch) {
    Motion& m = *motion_;
    if (!m.tracking || touch.id != m.touchId) return;
    // The cancel distance is measured on the screen; the content follows the finger in the
    // view's own space.
    if (!m.dragging) {
        if (std::fabs(touch.location.y - m.startY) <= cancelDistance()) return;
        m.dragging = true;
        // The local reference holds the button for the length of the cancelPress() call.
        if (Ref<Button> pressed = std::move(m.pressed)) pressed->cancelPress();
    }
    // Only this move's own delta is applied, not the distance covered since the press began, so
    // the content does not jump when the drag starts.
    const float dy =
        convertToNodeSpace(touch.location).y - convertToNodeSpace(touch.previousLocation).y;
    const float limit = maxOffset();
    float next = m.offset + dy;
    if (bounce_) {
        // Resistance applies to the whole move once its full length would end outside: from offset
        // 5, a dy of -20 would reach -15, so the result is 5 - 10 = -5.
        if (next < 0 || next > limit) next = m.offset + dy * kDragResistance;
        const float overshoot = contentSize().height / 3;
        next = std::clamp(next, -overshoot, limit + overshoot);
    } else {
        next = std::clamp(next, 0.0f, limit);
    }
    setOffset(next);
    m.samples.push_back({Director::get().time(), dy});
    m.barAlpha = 1;
}

void ScrollView::pressEnded(const Touch& touch) {
    Motion& m = *motion_;
    if (!m.tracking || touch.id != m.touchId) return;
    m.tracking = false;
    m.pressed = nullptr;
    if (!m.dragging) return;
    m.dragging = false;
    // The fling speed is that of the moves in the last moments before the finger lifted.
    const double now = Director::get().time();
    // The movement inside the window began at the last sample before it. Lifting at 1.00 after
    // moves of 10 points at 0.85, 0.92, 0.96 and 1.00 gives since = 0.85 and distance 30; the span
    // of 0.15 is cut to 0.1, so the speed is 300. A finger that rested longer than the window
    // leaves distance 0 and no fling.
    double since = m.pressTime;
    float distance = 0;
    for (const Motion::Sample& s : m.samples) {
        if (s.time < now - kVelocityWindow) {
            since = s.time;
        } else {
            distance += s.dy;
        }
    }
    // The lower bound keeps a very quick flick from dividing by zero or by a tiny span.
    const double span = std::clamp(now - since, 1.0 / 60, kVelocityWindow);
    m.velocity = std::clamp(float(distance / span), -kMaxFlingSpeed, kMaxFlingSpeed);
    m.samples.clear();
}

void ScrollView::step(float dt) {
    Motion& m = *motion_;
    if (!(dt > 0)) return;
    const float limit = maxOffset();
    // While a finger is followed, only pressMoved() moves the content; an overshoot caught by a
    // touch stays put until release.
    if (!m.tracking) {
        float offset = m.offset;
        if (m.velocity != 0) {
            offset += m.velocity * dt;
            const bool outside = offset < 0 || offset > limit;
            if (outside && !bounce_) {
                offset = std::clamp(offset, 0.0f, limit);
                m.velocity = 0;
            } else {
                // The exponential makes the slowing independent of the frame rate. At 60 frames a
                // second a frame keeps about 95% of the speed inside the ends and 67% beyond them.
                m.velocity *= std::exp(-(outside ? kOvershootDeceleration : kDeceleration) * dt);
                // Decay alone would never reach zero, and the spring below waits for a velocity of
                // exactly 0.
                if (std::fabs(m.velocity) < kStopSpeed) m.velocity = 0;
            }
        } else if (offset < 0 || offset > limit) {
            const float target = std::clamp(offset, 0.0f, limit);
            // Covers a share of the remaining distance, about 18% in a frame of 1/60 s. The share
            // stays below one however long dt is, so the spring cannot swing past the end.
            offset += (target - offset) * (1 - std::exp(-kSpringRate * dt));
            // Lands exactly on the end; otherwise isScrolling() would stay true and the bar would
            // not fade.
            if (std::fabs(target - offset) < 0.5f) offset = target;
        }
        if (offset != m.offset) setOffset(offset);
    }
    if (isScrolling()) {
        m.barAlpha = 1;
    } else {
        m.barAlpha = std::max(0.0f, m.barAlpha - dt / kBarFadeSeconds);
    }
}

// Starts at the parent, so a scroll view is never its own answer; insideEnclosingWindows() relies
// on this to walk outwards.
ScrollView* ScrollView::enclosing(const Node& node) {
    for (Node* n = node.parent(); n; n = n->parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(n)) return view;
    }
    return nullptr;
}

bool ScrollView::insideEnclosingWindows(const Node& node, Vec2 point) {
    for (const ScrollView* view = enclosing(node); view; view = enclosing(*view)) {
        if (!view->windowContains(point)) return false;
    }
    return true;
}

bool ScrollView::windowContains(Vec2 point) const {
    const Vec2 p = convertToNodeSpace(point);
    const Size window = contentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= window.width && p.y <= window.height;
}

void ScrollView::visitInto(RenderContext& ctx, const Affine& parentWorld) const {
    if (!isVisible()) return;
    const Affine world = parentWorld * nodeToParent();
    const Size window = contentSize();
    const Rect pixels = (ctx.pointsToPixels() * world).applyRect({{0, 0}, window});
    // Both edges are rounded and the size is taken from them: 10.4 to 20.6 becomes 10 to 21, a
    // width of 11.
    const int x0 = int(std::lround(pixels.minX())), y0 = int(std::lround(pixels.minY()));
    const PixelRect clipBox{x0, y0, int(std::lround(pixels.maxX())) - x0,
                            int(std::lround(pixels.maxY())) - y0};
    // Nested views clip to the intersection; the outer clip comes back when this view is done.
    const std::optional<PixelRect> outer = ctx.clip();
    ctx.setClip(outer ? intersect(clipBox, *outer) : clipBox);
    // Draws the children first, so that the bar lands on top of them.
    Node::visitInto(ctx, parentWorld);
    const Motion& m = *motion_;
    if (scrollBar_ && m.barAlpha > 0 && maxOffset() > 0) {
        // A window of 100 over content of 400 gives a bar 25 long with 75 to travel; halfway down,
        // its bottom is at y = 37.5. The maxOffset() test above keeps the progress division from
        // being by zero.
        const float fraction = window.height / m.inner.height;
        const float length = std::max(kBarMinLength, window.height * fraction);
        const float travel = window.height - length;
        const float progress = std::clamp(m.offset / maxOffset(), 0.0f, 1.0f);
        const Rect bar{{window.width - kBarInset - kBarWidth, travel * (1 - progress)},
                       {kBarWidth, length}};
        // Placed by the view's transform, not the container's, so the bar does not scroll away
        // with the content.
        ctx.drawTexture(barTexture(), {0, 0, 1, 1}, bar, world,
                        std::uint8_t(std::lround(m.barAlpha * 255)), Blend::Normal, false);
    }
    ctx.setClip(outer);
}

void ScrollView::appendDumpFields(std::string& json) const {
    Node::appendDumpFields(json);
    char number[32];
    // The text is appended by its end pointer, so no terminator is needed.
    const auto end = writeShortest(number, number + sizeof number, motion_->offset).ptr;
    json += ",\"offset\":";
    json.append(number, end);
}

}  // namespace eng
