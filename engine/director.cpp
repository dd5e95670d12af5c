// The director: the running scene, the frame order, scene changes with fades, and input dispatch;
// the frame it draws is kept and drawn again where it changed by the redraw cache.
// Every pass over the tree works on a snapshot (reused vectors of counted references) and checks
// before each call that the node is still in the live scene, so handlers may remove nodes or ask
// for another scene; removed nodes get no further events.
#include "engine/director.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/detail/background_saves.h"
#include "engine/detail/redraw_cache.h"
#include "engine/detail/small_blocks.h"
#include "engine/texture.h"

namespace eng {
namespace {

// Frame times are sums of floats; this absorbs their rounding when a wait ends on a frame boundary.
constexpr double kTimeEpsilon = 1e-6;
// Call-backs that start actions which start further actions get this many rounds in one frame; a
// longer chain goes on in the next frame instead of looping for ever.
constexpr int kMaxActionRounds = 16;

struct InputEvent {
    enum class Kind { Began, Moved, Ended, Cancelled, KeyReleased };
    Kind kind;
    int id = 0;
    Vec2 location;
};

struct TimerFiring {
    double offset;     // seconds into the frame at which it is due
    std::uint64_t id;  // the timer; also breaks ties in scheduling order
    Ref<Node> node;
};

struct ActionStep {
    Ref<Node> node;
    ActionRef action;
};

// Input waiting for the next frame is bounded: a host that goes on sending moves while no frame
// runs (the game in the background) would otherwise fill memory. When the queue reaches its bound,
// each touch keeps only its newest moves; begins, ends, cancels and keys are all kept.
constexpr std::size_t kQueuedInputBound = 4096;
constexpr std::size_t kMovesKeptPerTouch = 64;

// The nodes of a tree, each before its children, that `wanted` says: the timer and action passes
// hold just the few nodes that have some, not a counted reference to every node of a large scene
// each frame.
template <class Wanted>
void collectTreeWhere(Node& node, std::vector<Ref<Node>>& out, const Wanted& wanted) {
    if (wanted(node)) out.emplace_back(&node);
    for (const Ref<Node>& child : node.children()) collectTreeWhere(*child, out, wanted);
}

void collectTree(Node& node, std::vector<Ref<Node>>& out) {
    collectTreeWhere(node, out, [](const Node&) { return true; });
}

// Drawing order: children below zero, the node, then the others.
void collectDrawOrder(Node& node, std::vector<Ref<Node>>& out) {
    const std::vector<Node*>& order = node.childrenInDrawOrder();
    std::size_t i = 0;
    for (; i < order.size() && order[i]->zOrder() < 0; ++i) collectDrawOrder(*order[i], out);
    out.emplace_back(&node);
    for (; i < order.size(); ++i) collectDrawOrder(*order[i], out);
}

}  // namespace

struct Director::Impl {
    Ref<Scene> running;    // gets input, timers and actions
    Ref<Scene> fadingOut;  // the frozen old scene while a fade runs
    Ref<Scene> requested;  // waits for step 4 of the frame
    float requestedFade = 0;
    bool hasRequest = false;
    bool fading = false;
    float fadeDuration = 0;
    double fadeElapsed = 0;
    std::uint64_t fadeStartFrame = 0;

    std::vector<InputEvent> queue, dispatching;
    std::size_t queueBound = kQueuedInputBound;
    // A finger down now and the listeners that claimed it, in the order they were asked. Its
    // storage is made of recycled small blocks, so once a tap has run, the next allocates nothing.
    struct TouchTrack {
        Vec2 start, last;
        std::vector<Ref<Node>, small_blocks::Allocator<Ref<Node>>> claims;
    };
    // By touch id, so that many fingers (a host's flood of begins and cancels) cost each event
    // the same.
    std::unordered_map<int, TouchTrack, std::hash<int>, std::equal_to<>,
                       small_blocks::Allocator<std::pair<const int, TouchTrack>>>
        touches;
    std::size_t claimCount = 0;  // claims held by all the tracks
    static constexpr std::size_t kExpectedTouches = 10;

    std::vector<Ref<Node>> nodes;
    static constexpr std::size_t kExpectedFirings = 64;
    std::vector<TimerFiring> firings;
    std::vector<ActionStep> steps;

    RedrawCache redraw;
    DirectorObserver observer;

    // The timers due in one frame: the first frame in which more of them fire at once than ever
    // before must not allocate.
    Impl() {
        firings.reserve(kExpectedFirings);
        touches.reserve(kExpectedTouches);
    }

    void enqueue(const InputEvent& event) {
        if (queue.size() >= queueBound) dropOldestMoves();
        queue.push_back(event);
    }

    // Keeps the newest kMovesKeptPerTouch moves of each touch (counted back to its begin). What is
    // left may still be long (begins and ends are all kept): the bound then doubles, so that the
    // dropping costs each event a constant share.
    void dropOldestMoves() {
        std::unordered_map<int, std::size_t> newerMoves;
        std::size_t kept = queue.size();
        for (std::size_t i = queue.size(); i-- > 0;) {
            const InputEvent& event = queue[i];
            bool keep = true;
            if (event.kind == InputEvent::Kind::Moved)
                keep = newerMoves[event.id]++ < kMovesKeptPerTouch;
            else if (event.kind == InputEvent::Kind::Began)
                newerMoves.erase(event.id);
            if (keep) queue[--kept] = event;
        }
        queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(kept));
        queueBound = std::max(kQueuedInputBound, 2 * queue.size());
    }

    // Every claim ends at once (a scene change, or input while no scene may get it).
    void dropClaims() {
        if (claimCount == 0) return;
        for (auto& [id, track] : touches) track.claims.clear();
        claimCount = 0;
    }
};

Director& Director::get() {
    // Never destroyed, so that nothing in the tree outlives the caches it points into at exit.
    static Director* instance = new Director;
    return *instance;
}

Director::Director() : impl_(std::make_unique<Impl>()) { reset(); }

Director::~Director() = default;

void Director::reset(const DirectorOptions& options) {
    Impl& d = *impl_;
    d.queue.clear();
    d.dispatching.clear();
    d.queueBound = kQueuedInputBound;
    d.touches.clear();
    d.claimCount = 0;
    d.nodes.clear();
    d.firings.clear();
    d.steps.clear();
    d.requested = nullptr;
    d.hasRequest = false;
    d.fading = false;
    d.fadingOut = nullptr;
    d.running = nullptr;
    options_ = options;
    time_ = 0;
    frames_ = 0;
    animating_ = true;
    d.redraw.reset(frameWidth(), frameHeight());
    textures::setPictureScale(pictureScale());
}

void Director::setPixelsPerPoint(float pixelsPerPoint) {
    Impl& d = *impl_;
    if (!(pixelsPerPoint > 0) || pixelsPerPoint == options_.pixelsPerPoint) return;
    options_.pixelsPerPoint = pixelsPerPoint;
    d.redraw.resize(frameWidth(), frameHeight());
    const float before = textures::pictureScale();
    textures::setPictureScale(pictureScale());
    if (textures::pictureScale() == before) return;
    std::vector<Ref<Node>> shown;
    for (Scene* scene : {d.running.get(), d.fadingOut.get(), d.requested.get()})
        if (scene) collectTree(*scene, shown);
    for (const Ref<Node>& node : shown) node->reloadPictures();
}

int Director::pictureDensity() const {
    if (options_.pictureDensity > 0) return options_.pictureDensity >= 2 ? 2 : 1;
    return pictureScale() > 1 ? 2 : 1;
}

float Director::pictureScale() const {
    if (options_.pictureDensity > 0) return float(pictureDensity());
    const Size design = designSize();
    const float scale = std::min(options_.visibleSize.width / design.width,
                                 options_.visibleSize.height / design.height) *
                        options_.pixelsPerPoint;
    // A frame within a thousandth of a whole scale draws the pack's pictures as they are.
    if (scale < 1.001f) return 1;
    if (scale > 1.999f && scale < 2.001f) return 2;
    return scale;
}

int Director::frameWidth() const {
    return std::max(1, int(std::lround(options_.visibleSize.width * options_.pixelsPerPoint)));
}

int Director::frameHeight() const {
    return std::max(1, int(std::lround(options_.visibleSize.height * options_.pixelsPerPoint)));
}

// --- scenes

void Director::runWithScene(Ref<Scene> scene) {
    Impl& d = *impl_;
    if (!d.running && !d.hasRequest && !d.fading) {
        handOver(std::move(scene));
        return;
    }
    replaceScene(std::move(scene), 0);
}

void Director::replaceScene(Ref<Scene> scene, float fadeSeconds) {
    if (!scene) return;
    Impl& d = *impl_;
    if (d.fading) finishFade();
    d.requested = std::move(scene);
    d.requestedFade = std::max(fadeSeconds, 0.0f);
    d.hasRequest = true;
}

Scene* Director::runningScene() const { return impl_->running.get(); }

bool Director::isFading() const { return impl_->fading; }

void Director::handOver(Ref<Scene> scene) {
    Impl& d = *impl_;
    d.dropClaims();
    d.running = std::move(scene);
    if (d.observer.sceneHanded && d.running) d.observer.sceneHanded(*d.running);
}

void Director::finishFade() {
    Impl& d = *impl_;
    d.fading = false;
    d.fadingOut = nullptr;
}

bool Director::sceneIsLive(const Node& node) const {
    const Impl& d = *impl_;
    return d.running && !d.hasRequest && node.scene() == d.running.get();
}

// --- the frame: tick runs the steps below in the order they come

void Director::tick(float dt) {
    if (dt < 0) dt = 0;
    ++frames_;
    time_ += dt;
    if (options_.finishSavesEachFrame)
        saves::finishAll();
    else
        saves::deliverFinished();
    dispatchInput();
    fireTimers(dt);
    stepActions(dt);
    changeScene(dt);
    if (options_.drawFrames) drawFrame();
}

// --- (1) input

void Director::touchBegan(int id, Vec2 p) { impl_->enqueue({InputEvent::Kind::Began, id, p}); }
void Director::touchMoved(int id, Vec2 p) { impl_->enqueue({InputEvent::Kind::Moved, id, p}); }
void Director::touchEnded(int id, Vec2 p) { impl_->enqueue({InputEvent::Kind::Ended, id, p}); }
void Director::touchCancelled(int id, Vec2 p) {
    impl_->enqueue({InputEvent::Kind::Cancelled, id, p});
}
void Director::keyReleased(int keyCode) {
    impl_->enqueue({InputEvent::Kind::KeyReleased, keyCode, {}});
}

std::size_t Director::queuedInput() const { return impl_->queue.size(); }

std::size_t Director::touchesDown() const { return impl_->touches.size(); }

void Director::dispatchInput() {
    Impl& d = *impl_;
    std::swap(d.dispatching, d.queue);
    d.queueBound = kQueuedInputBound;
    for (const InputEvent& event : d.dispatching) {
        const bool live = !d.fading && !d.hasRequest && d.running;
        d.nodes.clear();
        if (event.kind == InputEvent::Kind::KeyReleased) {
            if (!live) {
                d.dropClaims();
                continue;
            }
            collectTree(*d.running, d.nodes);
            for (const Ref<Node>& node : d.nodes) {
                auto* layer = dynamic_cast<Layer*>(node.get());
                if (layer && layer->keysEnabled() && sceneIsLive(*layer))
                    layer->onKeyReleased(event.id);
            }
            d.nodes.clear();
            continue;
        }

        auto track = d.touches.find(event.id);
        if (event.kind == InputEvent::Kind::Began) {
            if (track == d.touches.end()) track = d.touches.try_emplace(event.id).first;
            d.claimCount -= track->second.claims.size();
            track->second.claims.clear();
            track->second.start = track->second.last = event.location;
        } else if (track == d.touches.end()) {
            continue;  // a touch that never began, or has ended: nobody is listening for it
        }
        Impl::TouchTrack& t = track->second;
        const Touch touch{event.id, event.location, t.last, t.start};
        t.last = event.location;
        if (live && event.kind != InputEvent::Kind::Began)
            d.nodes.assign(t.claims.begin(), t.claims.end());
        if (event.kind == InputEvent::Kind::Ended || event.kind == InputEvent::Kind::Cancelled) {
            d.claimCount -= t.claims.size();
            d.touches.erase(track);
        }
        if (!live) {
            d.dropClaims();
            continue;
        }

        if (event.kind == InputEvent::Kind::Began) {
            collectDrawOrder(*d.running, d.nodes);
            for (auto it = d.nodes.rbegin(); it != d.nodes.rend(); ++it) {
                Node& node = **it;
                const TouchListener* listener = node.touchListener();
                if (!listener || !listener->began || !sceneIsLive(node)) continue;
                const bool swallow = listener->swallow;
                const auto began = listener->began;
                if (!began(touch)) continue;
                // Looked up again: the handler may have reset the director.
                if (auto claimed = d.touches.find(event.id); claimed != d.touches.end()) {
                    claimed->second.claims.push_back(*it);
                    ++d.claimCount;
                }
                if (swallow) break;
            }
        } else {
            for (const Ref<Node>& node : d.nodes) {
                const TouchListener* listener = node->touchListener();
                if (!listener || !sceneIsLive(*node)) continue;
                const auto& handler = event.kind == InputEvent::Kind::Moved   ? listener->moved
                                      : event.kind == InputEvent::Kind::Ended ? listener->ended
                                                                              : listener->cancelled;
                if (!handler) continue;
                const auto call = handler;
                call(touch);
            }
        }
        d.nodes.clear();
    }
    d.dispatching.clear();
}

// --- (2) timers and (3) actions

void Director::fireTimers(float dt) {
    Impl& d = *impl_;
    if (!d.running || d.hasRequest) return;
    d.nodes.clear();
    d.firings.clear();
    collectTreeWhere(*d.running, d.nodes, [](const Node& n) { return !n.timers_.empty(); });
    for (const Ref<Node>& node : d.nodes) {
        for (Node::Timer& timer : node->timers_) {
            if (timer.armedFrame == frames_)
                continue;  // scheduled during this frame: waits for the next
            double due = timer.remaining;
            if (due <= dt + kTimeEpsilon) {
                d.firings.push_back({due, timer.id, node});
                if (timer.repeat && timer.period > 0) {
                    for (due += timer.period; due <= dt + kTimeEpsilon; due += timer.period)
                        d.firings.push_back({due, timer.id, node});
                } else if (timer.repeat) {
                    due = 0;  // an interval of 0 fires once per frame
                }
            }
            timer.remaining = due - dt;
            if (timer.repeat && timer.remaining < 0) timer.remaining = 0;
        }
    }
    d.nodes.clear();
    // (offset, id) is unique per firing, so an unstable sort keeps the order and needs no buffer.
    std::sort(d.firings.begin(), d.firings.end(), [](const TimerFiring& a, const TimerFiring& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.id < b.id;
    });
    for (const TimerFiring& firing : d.firings) {
        Node& node = *firing.node;
        if (!sceneIsLive(node)) continue;
        const auto it = std::find_if(node.timers_.begin(), node.timers_.end(),
                                     [&](const Node::Timer& t) { return t.id == firing.id; });
        if (it == node.timers_.end()) continue;
        const Ref<TimerCall> call = it->call;
        // Per-frame timers (interval 0) are handed the frame's time; the others their interval.
        const float elapsed = it->repeat && it->period == 0 ? dt : it->period;
        if (!it->repeat) node.timers_.erase(it);
        call->fire(elapsed);
    }
    d.firings.clear();
}

void Director::stepActions(float dt) {
    Impl& d = *impl_;
    // Actions started by call-backs during this pass take their first step in a further round.
    for (int round = 0; round < kMaxActionRounds && d.running && !d.hasRequest; ++round) {
        d.nodes.clear();
        d.steps.clear();
        collectTreeWhere(*d.running, d.nodes, [](const Node& n) { return !n.actions_.empty(); });
        for (const Ref<Node>& node : d.nodes)
            for (const ActionRef& action : node->actions_)
                if (round == 0 || action->awaitingFirstStep()) d.steps.push_back({node, action});
        d.nodes.clear();
        if (d.steps.empty()) break;
        for (const ActionStep& s : d.steps) {
            if (s.action->target() != s.node.get() || !sceneIsLive(*s.node)) continue;
            if (round > 0 && !s.action->awaitingFirstStep()) continue;
            s.action->step(dt);
            if (s.action->isDone()) s.node->stopAction(s.action.get());
        }
        d.steps.clear();
    }
}

// --- (4) scene change and (5) drawing

void Director::changeScene(float dt) {
    Impl& d = *impl_;
    if (d.fading && d.fadeStartFrame != frames_) {
        d.fadeElapsed += dt;
        if (d.fadeElapsed + kTimeEpsilon >= d.fadeDuration) finishFade();
    }
    if (!d.hasRequest) return;
    d.hasRequest = false;
    Ref<Scene> next = std::move(d.requested);
    d.requested = nullptr;
    Ref<Scene> old = d.running;
    if (d.requestedFade > 0 && old) {
        d.fadingOut = old;
        d.fading = true;
        d.fadeDuration = d.requestedFade;
        d.fadeElapsed = 0;
        d.fadeStartFrame = frames_;
    }
    handOver(std::move(next));
    old = nullptr;  // without a fade this releases the old scene with all its nodes
}

void Director::drawScene(RenderContext& ctx) const {
    const Impl& d = *impl_;
    const float half = d.fadeDuration / 2;
    const bool firstHalf = d.fading && d.fadeElapsed < half;
    const Scene* shown = firstHalf ? d.fadingOut.get() : d.running.get();
    if (shown) shown->visitInto(ctx, Affine{});
    if (d.fading) {
        const double black = firstHalf ? d.fadeElapsed / half : 1 - (d.fadeElapsed - half) / half;
        const long alpha = std::clamp(std::lround(black * 255), 0L, 255L);
        if (alpha > 0) ctx.fill({0, 0, 0, std::uint8_t(alpha)});
    }
}

void Director::drawFrame() {
    Impl& d = *impl_;
    const float ppp = options_.pixelsPerPoint;
    const Affine pointsToPixels{ppp, 0, 0, -ppp, 0, float(d.redraw.frame().height())};
    {
        RenderContext recorder(d.redraw.frame(), pointsToPixels);
        recorder.record(&d.redraw.startDraws());
        drawScene(recorder);
        recorder.record(nullptr);
    }
    d.redraw.draw(pointsToPixels, options_.damageTracking);
}

// --- the frame's pictures

const Surface& Director::frame() const { return impl_->redraw.frame(); }

const std::vector<PixelRect>& Director::frameDamage() const { return impl_->redraw.damage(); }

void Director::drawWholeFrame(Surface& into) const {
    into.clear(kFrameClear);
    const float ppp = options_.pixelsPerPoint;
    RenderContext ctx(into, Affine{ppp, 0, 0, -ppp, 0, float(into.height())});
    drawScene(ctx);
}

void Director::drawFromLastFrame(std::span<const DrawOp> draws, Surface& target, Color4B clear) {
    const float ppp = options_.pixelsPerPoint;
    impl_->redraw.drawFromLastFrame(draws, target, clear,
                                    Affine{ppp, 0, 0, -ppp, 0, float(target.height())},
                                    options_.damageTracking);
}

void Director::setObserver(DirectorObserver observer) { impl_->observer = std::move(observer); }

const DirectorObserver& Director::observer() const { return impl_->observer; }

void Director::finishPendingSaves() { saves::finishAll(); }

}  // namespace eng
