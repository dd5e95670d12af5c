// The node tree, placement, geometry, actions and timers. Actions and timers live on their node and
// die with it; the director walks the running scene to advance them (see director.cpp).
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/director.h"
#include "engine/layer.h"

namespace eng {
namespace {

// Both counters are pre-incremented, so the first value handed out is 1. They are shared by all
// nodes and are not reset here, so a later arrival or timer id is larger than every earlier one.
std::uint64_t nextArrival = 0;
std::uint64_t nextTimerId = 0;

}  // namespace

Ref<Node> Node::create() { return make<Node>(); }

Node::Node() = default;

// A child can outlive its parent when something else holds a reference, so its back pointer is
// cleared. Actions are told to stop for the same reason: another holder may keep one after its
// node is gone.
Node::~Node() {
    for (const ActionRef& a : actions_) a->stop();
    for (const Ref<Node>& child : children_) child->parent_ = nullptr;
}

// --- tree

void Node::addChildNode(Ref<Node> child, int z) {
    if (!child) return;
    // Walks from this node up to the root. A cycle would make the upward loops in scene() and
    // nodeToWorld() run forever. The check exists only where assert is enabled.
    for (const Node* n = this; n; n = n->parent_)
        assert(n != child.get() && "a node cannot hold its ancestor");
    // Detaching comes before the new place is written, because removeChild clears parent_. Adding
    // a child again to the same parent also passes here, and its new arrival number puts it after
    // siblings of equal z.
    if (child->parent_) child->parent_->removeChild(child.get());  // `child` keeps it alive
    child->z_ = z;
    child->arrival_ = ++nextArrival;
    child->parent_ = this;
    children_.push_back(std::move(child));
    drawOrderDirty_ = true;
}

void Node::removeChild(Node* child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [child](const Ref<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    child->parent_ = nullptr;
    // The list may hold the last reference. This copy delays the child's destructor until the
    // function returns, when the erase is complete and the order is marked stale. The caller's raw
    // pointer may dangle afterwards.
    const Ref<Node> keepUntilListIsConsistent = *it;
    children_.erase(it);
    drawOrderDirty_ = true;
}

// The parent may hold the last reference, so this node can be destroyed by the time the call
// returns.
void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    // The children are moved out first, so any destructor that runs when this local goes away
    // finds the node already empty.
    std::vector<Ref<Node>> removed = std::move(children_);
    children_.clear();
    drawOrderDirty_ = true;
    for (const Ref<Node>& child : removed) child->parent_ = nullptr;
}

Scene* Node::scene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null when the topmost node is not a Scene, as in a detached subtree. A scene returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

Node* Node::childByTag(int tag) const {
    // Looks at direct children only and returns the first match in the order they were added.
    // Untagged nodes carry -1, so asking for -1 finds the first of those.
    for (const Ref<Node>& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

void Node::setZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    if (parent_) parent_->drawOrderDirty_ = true;
}

// The cache holds plain pointers and is rebuilt in place on the next call after a change. Don't
// keep the returned reference across adding or removing children.
const std::vector<Node*>& Node::childrenInDrawOrder() const {
    if (drawOrderDirty_) {
        drawOrder_.clear();
        for (const Ref<Node>& child : children_) drawOrder_.push_back(child.get());
        // Arrivals differ, so the order is total and a plain sort (which needs no buffer) keeps
        // siblings of one z in the order they came.
        std::sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
            return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
        });
        drawOrderDirty_ = false;
    }
    return drawOrder_;
}

// --- geometry

Affine Node::nodeToParent() const {
    float cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    // Clockwise on screen with y up: (1, 0) turns towards (cos, -sin).
    Affine m{cosR * scaleX_, -sinR * scaleX_, sinR * scaleY_, cosR * scaleY_, 0, 0};
    const Vec2 anchorInPoints{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // The translation puts the anchor exactly on position_. With size 100 by 40, anchor (0.5,
    // 0.5), scale 2, no rotation and position (200, 100), the shift is (100, 40) and the
    // translation (100, 60); local (50, 20) then maps to (200, 100).
    const Vec2 shifted = m.applyVector(anchorInPoints);
    m.tx = position_.x - shifted.x;
    m.ty = position_.y - shifted.y;
    return m;
}

Affine Node::nodeToWorld() const {
    Affine m = nodeToParent();
    // Each parent goes on the left because the right-hand transform applies first. Nothing is
    // cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParent() * m;
    return m;
}

// If the node or an ancestor has scale 0, the inverse is all zeros and convertToNodeSpace gives
// (0, 0) for every point.
Affine Node::worldToNode() const { return nodeToWorld().inverse(); }

Rect Node::boundingBox() const { return nodeToParent().applyRect({{0, 0}, contentSize_}); }

Rect Node::worldBoundingBox() const { return nodeToWorld().applyRect({{0, 0}, contentSize_}); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNode().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }

// --- actions

Action* Node::runAction(ActionRef action) {
    if (!action) return nullptr;
    // An action still attached to a node, even this one, is dropped there first, so it never sits
    // in two lists. The parameter keeps it alive meanwhile.
    if (Node* other = action->target()) other->stopAction(action.get());
    action->start(this);
    Action* raw = action.get();
    actions_.push_back(std::move(action));
    return raw;
}

void Node::stopAction(Action* action) {
    const auto it = std::find_if(actions_.begin(), actions_.end(),
                                 [action](const ActionRef& a) { return a.get() == action; });
    if (it == actions_.end()) return;
    // Keeps the action alive past the erase, so stop() runs on a valid object that is already out
    // of the list.
    const ActionRef keep = *it;
    actions_.erase(it);
    keep->stop();
}

void Node::stopAllActions() {
    const std::vector<ActionRef> stopped = std::move(actions_);
    actions_.clear();
    for (const ActionRef& a : stopped) a->stop();
}

// Finished actions may still be in the list, so they are not counted.
std::size_t Node::runningActionCount() const {
    return std::size_t(std::count_if(actions_.begin(), actions_.end(),
                                     [](const ActionRef& a) { return !a->isDone(); }));
}

// --- timers

void Node::scheduleTimer(TimerKey key, float delay, float interval, bool repeat,
                         Ref<TimerCall> call) {
    const auto pending = std::find_if(timers_.begin(), timers_.end(),
                                      [&key](const Timer& t) { return t.key == key; });
    if (pending != timers_.end()) {
        // A pending key keeps its slot; only the call-back and the wait are replaced, so a key
        // never has two timers.
        pending->call = std::move(call);
        (void)restartTimer(pending->key, delay, interval, repeat);
        return;
    }
    Timer timer;
    // The key is moved from here, so the restart below reads it from the stored timer.
    timer.key = std::move(key);
    timer.call = std::move(call);
    timers_.push_back(std::move(timer));
    (void)restartTimer(timers_.back().key, delay, interval, repeat);
}

bool Node::restartTimer(const TimerKey& key, float delay, float interval, bool repeat) {
    const auto pending = std::find_if(timers_.begin(), timers_.end(),
                                      [&key](const Timer& t) { return t.key == key; });
    if (pending == timers_.end()) return false;
    Timer& timer = *pending;
    timer.remaining = std::max(delay, 0.0f);
    // A one-shot ignores the interval and keeps its delay as the period: a delay of 2 gives
    // remaining 2 and period 2. Negative times become 0.
    timer.period = repeat ? std::max(interval, 0.0f) : std::max(delay, 0.0f);
    timer.repeat = repeat;
    // A new id orders it after every timer scheduled before, as a newly made one would be.
    timer.id = ++nextTimerId;
    timer.armedFrame = director().frames();
    return true;
}

void Node::unscheduleTimer(const TimerKey& key) {
    std::erase_if(timers_, [&key](const Timer& t) { return t.key == key; });
}

double Node::secondsUntilNextTimer() const {
    double soonest = std::numeric_limits<double>::infinity();
    // An overdue timer counts as 0, not as a negative wait.
    for (const Timer& t : timers_) soonest = std::min(soonest, std::max(t.remaining, 0.0));
    return soonest;
}

bool Node::hasTimer(const TimerKey& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&key](const Timer& t) { return t.key == key; });
}

void Node::unscheduleAll() { timers_.clear(); }

// --- input

void Node::setTouchListener(TouchListener listener) {
    // Replaces any earlier listener, so a pointer obtained from touchListener() before this call
    // is no longer valid.
    touch_ = std::make_unique<TouchListener>(std::move(listener));
}

void Node::clearTouchListener() { touch_.reset(); }

// --- drawing

void Node::visitInto(RenderContext& ctx, const Affine& parentWorld) const {
    // An invisible node hides its whole subtree, whatever the children's own flags.
    if (!visible_) return;
    const Affine world = parentWorld * nodeToParent();
    const std::vector<Node*>& order = childrenInDrawOrder();
    std::size_t i = 0;
    // Children with negative z are drawn behind this node, the others over it. With z of -2, -1, 0
    // and 3, the first two come before draw() and the last two after.
    for (; i < order.size() && order[i]->z_ < 0; ++i) order[i]->visitInto(ctx, world);
    draw(ctx, world);
    for (; i < order.size(); ++i) order[i]->visitInto(ctx, world);
}

void Node::draw(RenderContext&, const Affine&) const {}

void Node::appendDumpFields(std::string&) const {}

}  // namespace eng
