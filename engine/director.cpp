// The director: the running scene, the frame order, scene changes with fades, and input dispatch.
// Every pass over the tree works on a snapshot (reused vectors of counted references) and checks
// before each call that the node is still in the live scene, so handlers may remove nodes or ask
// for another scene; removed nodes get no further events.
#include "engine/director.h"

#include <algorithm>
#include <cmath>
#include <memory_resource>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/detail/background_saves.h"
#include "engine/detail/frame_damage.h"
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

void collectTree(Node& node, std::vector<Ref<Node>>& out) {
    out.emplace_back(&node);
    for (const Ref<Node>& child : node.children()) collectTree(*child, out);
}

// Drawing order: children below zero, the node, then the others.
void collectDrawOrder(Node& node, std::vector<Ref<Node>>& out) {
    const std::vector<Node*>& order = node.childrenInDrawOrder();
    std::size_t i = 0;
    for (; i < order.size() && order[i]->zOrder() < 0; ++i) collectDrawOrder(*order[i], out);
    out.emplace_back(&node);
    for (; i < order.size(); ++i) collectDrawOrder(*order[i], out);
}

// A damaged area is drawn again in tiles of this many pixels a side: each tile starts at the last
// draw that sets all its pixels, so a picture opaque over part of the area hides the draws under
// just that part.
constexpr int kTileSide = 64;

// A kept picture of the first `draws` draws of the frame: a tile under which nothing above them
// covers opaquely starts as a copy of it instead of from the draws under it.
struct KeptBeneath {
    const Surface* picture = nullptr;
    std::size_t draws = 0;
};

// Where a tile's redraw starts: the index of the last draw that sets every pixel of `area` (an
// opaque backdrop, or a picture opaque all over it), kFromBeneath when none above the kept picture
// does, or -1 when none does at all and the area starts from the clear.
constexpr int kFromBeneath = -2;
int tileStart(std::span<const DrawOp> ops, const PixelRect& area, const KeptBeneath& beneath) {
    for (int i = int(ops.size()) - 1; i >= int(beneath.draws); --i)
        if (ops[std::size_t(i)].coversOpaquely(area)) return i;
    return beneath.picture ? kFromBeneath : -1;
}

// What the frame shows where nothing is drawn.
constexpr Color4B kFrameClear{0, 0, 0, 255};

// Draws `area` of the context's target from `first` (a tileStart) on, over `clear`.
void redrawFrom(RenderContext& ctx, std::span<const DrawOp> ops, const PixelRect& area, int first,
                const KeptBeneath& beneath, Color4B clear) {
    std::size_t from = std::size_t(std::max(first, 0));
    if (first == kFromBeneath) {
        Surface& target = ctx.target();
        std::uint32_t* to = target.pixelsChangedIn(area);
        const std::uint32_t* kept = beneath.picture->data();
        for (int y = area.y; y < area.y + area.height; ++y) {
            const std::size_t row =
                std::size_t(y) * std::size_t(target.width()) + std::size_t(area.x);
            std::copy_n(kept + row, area.width, to + row);
        }
        from = beneath.draws;
    } else if (first < 0) {
        ctx.target().clear(area, clear);
    }
    for (std::size_t i = from; i < ops.size(); ++i) ctx.replay(ops[i], area);
}

// Draws `areas` of the context's target again from `ops`, tile by tile; the tiles of a row that
// start at the same draw are drawn together.
void redraw(RenderContext& ctx, std::span<const DrawOp> ops, const std::vector<PixelRect>& areas,
            const KeptBeneath& beneath = {}, Color4B clear = kFrameClear) {
    for (const PixelRect& area : areas) {
        const int right = area.x + area.width, bottom = area.y + area.height;
        for (int y = area.y; y < bottom; y += kTileSide) {
            const int rows = std::min(kTileSide, bottom - y);
            int runFrom = area.x;
            int runFirst =
                tileStart(ops, {area.x, y, std::min(kTileSide, area.width), rows}, beneath);
            for (int x = area.x + kTileSide; x < right; x += kTileSide) {
                const int first =
                    tileStart(ops, {x, y, std::min(kTileSide, right - x), rows}, beneath);
                if (first == runFirst) continue;
                redrawFrom(ctx, ops, {runFrom, y, x - runFrom, rows}, runFirst, beneath, clear);
                runFrom = x;
                runFirst = first;
            }
            redrawFrom(ctx, ops, {runFrom, y, right - runFrom, rows}, runFirst, beneath, clear);
        }
    }
    ctx.setClip(std::nullopt);
}

// How many draws the two lists begin with alike, pixels of drawn surfaces included.
std::size_t sharedLead(std::span<const DrawOp> a, std::span<const DrawOp> b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n].sameDraw(b[n]) &&
           a[n].surfaceVersion == b[n].surfaceVersion)
        ++n;
    return n;
}

// Where the run of last draws that each cover the whole frame starts (ops.size() when the last
// draw does not), leaving at least one draw beneath them.
std::size_t topCoverStart(std::span<const DrawOp> ops, const PixelRect& whole) {
    std::size_t top = ops.size();
    while (top > 1 && ops[top - 1].box == whole) --top;
    return top;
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
    // storage comes from `touchBlocks`, so once a tap has run, the next allocates nothing.
    struct TouchTrack {
        using allocator_type = std::pmr::polymorphic_allocator<>;
        explicit TouchTrack(const allocator_type& blocks) : claims(blocks) {}
        TouchTrack(TouchTrack&& other, const allocator_type& blocks)
            : start(other.start), last(other.last), claims(std::move(other.claims), blocks) {}
        Vec2 start, last;
        std::pmr::vector<Ref<Node>> claims;
    };
    std::pmr::unsynchronized_pool_resource touchBlocks;
    // By touch id, so that many fingers (a host's flood of begins and cancels) cost each event
    // the same.
    std::pmr::unordered_map<int, TouchTrack> touches{&touchBlocks};
    std::size_t claimCount = 0;  // claims held by all the tracks

    std::vector<Ref<Node>> nodes;
    static constexpr std::size_t kExpectedFirings = 64;
    std::vector<TimerFiring> firings;
    std::vector<ActionStep> steps;

    Surface frame;
    std::vector<DrawOp> previousDraws, currentDraws;
    FrameDamage damage;
    bool frameKept = false;  // the frame holds the last frame's picture
    // The picture of the draws under the top ones that cover the whole frame (a fade's fill, a
    // flash), kept while those change from frame to frame: what lies beneath them is then drawn
    // again only where it changed, and the frame is this picture with the top draws over it.
    Surface beneath;
    std::vector<DrawOp> beneathDraws;  // what `beneath` holds the picture of
    FrameDamage beneathDamage;
    bool beneathKept = false;
    // How many draws the last frame that changed began with as the one before it did: while frames
    // go on changing above the same draws, `beneath` keeps the picture of those draws and each
    // damaged area starts as a copy of it.
    std::size_t lastSharedLead = 0;
    FrameDamage captureDamage;  // of a picture drawn from the last frame
    DirectorObserver observer;

    // The draw lists trade places from frame to frame, so each is made as roomy as the damage
    // tracker's work lists: a list that grows mid-play would allocate in whichever frame first
    // hands it a longer list.
    Impl() {
        for (auto* draws : {&previousDraws, &currentDraws, &beneathDraws})
            draws->reserve(FrameDamage::kExpectedDraws);
        // Likewise the timers due in one frame: the first frame in which more of them fire at
        // once than ever before must not allocate.
        firings.reserve(kExpectedFirings);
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
    d.frame = Surface(frameWidth(), frameHeight());
    d.previousDraws.clear();
    d.currentDraws.clear();
    d.damage.setWhole({});
    d.frameKept = false;
    // Made now, so that the first fade or flash does not map a new full-frame buffer.
    d.beneath = Surface(frameWidth(), frameHeight());
    d.beneathDraws.clear();
    d.beneathKept = false;
    d.lastSharedLead = 0;
    textures::setPixelsPerPoint(pictureDensity());
}

void Director::setPixelsPerPoint(float pixelsPerPoint) {
    Impl& d = *impl_;
    if (!(pixelsPerPoint > 0) || pixelsPerPoint == options_.pixelsPerPoint) return;
    options_.pixelsPerPoint = pixelsPerPoint;
    d.frame = Surface(frameWidth(), frameHeight());
    d.previousDraws.clear();
    d.currentDraws.clear();
    d.damage.setWhole({});
    d.frameKept = false;
    if (pictureDensity() == textures::pixelsPerPoint()) return;
    textures::setPixelsPerPoint(pictureDensity());
    std::vector<Ref<Node>> shown;
    for (Scene* scene : {d.running.get(), d.fadingOut.get(), d.requested.get()})
        if (scene) collectTree(*scene, shown);
    for (const Ref<Node>& node : shown) node->reloadPictures();
}

int Director::pictureDensity() const {
    if (options_.pictureDensity > 0) return options_.pictureDensity >= 2 ? 2 : 1;
    const Size design = designSize();
    const float scale = std::min(options_.visibleSize.width / design.width,
                                 options_.visibleSize.height / design.height) *
                        options_.pixelsPerPoint;
    return scale >= 1.5f ? 2 : 1;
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

// --- input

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

// --- timers and actions

void Director::fireTimers(float dt) {
    Impl& d = *impl_;
    if (!d.running || d.hasRequest) return;
    d.nodes.clear();
    d.firings.clear();
    collectTree(*d.running, d.nodes);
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
        collectTree(*d.running, d.nodes);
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

// --- scene change and drawing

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
    const Affine pointsToPixels{ppp, 0, 0, -ppp, 0, float(d.frame.height())};
    {
        RenderContext recorder(d.frame, pointsToPixels);
        d.currentDraws.clear();
        recorder.record(&d.currentDraws);
        drawScene(recorder);
        recorder.record(nullptr);
    }
    const std::span<const DrawOp> current(d.currentDraws);
    const PixelRect whole{0, 0, d.frame.width(), d.frame.height()};
    if (options_.damageTracking && d.frameKept) {
        d.damage.compare(d.previousDraws, current);
    } else {
        d.damage.setWhole(whole);
        d.beneathDraws.clear();
        d.beneathKept = false;
    }
    if (!(options_.damageTracking && d.frameKept && redrawWholeOverBeneath(pointsToPixels))) {
        const std::size_t beneathDraws =
            options_.damageTracking && d.frameKept ? keepBeneath(pointsToPixels) : 0;
        const KeptBeneath beneath{beneathDraws > 0 ? &d.beneath : nullptr, beneathDraws};
        RenderContext ctx(d.frame, pointsToPixels);
        redraw(ctx, current, d.damage.rects(), beneath);
    }
    std::swap(d.previousDraws, d.currentDraws);
    d.frameKept = true;
}

bool Director::redrawWholeOverBeneath(const Affine& pointsToPixels) {
    Impl& d = *impl_;
    const PixelRect whole{0, 0, d.frame.width(), d.frame.height()};
    const long long wholeArea = (long long)whole.width * whole.height;
    if (d.damage.area() < wholeArea || d.beneath.width() != whole.width ||
        d.beneath.height() != whole.height)
        return false;
    const std::span<const DrawOp> current(d.currentDraws);
    const std::size_t top = topCoverStart(current, whole);
    if (top == current.size() && !d.beneathKept) return false;
    if (!d.beneathKept) {
        // The last frame had no such top draws: its picture is the one to start beneath from.
        std::swap(d.frame, d.beneath);
        std::swap(d.previousDraws, d.beneathDraws);
        d.beneathKept = true;
    }
    d.beneathDamage.compare(d.beneathDraws, current.first(top));
    if (top == current.size()) {
        // The top draws have gone: the picture beneath, brought up to date, is the frame. It is
        // copied rather than swapped in, so that it stays kept as a picture of the frame's draws
        // and the frames after do not start a kept picture afresh.
        if (d.beneathDamage.area() >= wholeArea) {
            d.beneathDraws.clear();
            d.beneathKept = false;
            return false;
        }
        {
            RenderContext below(d.beneath, pointsToPixels);
            redraw(below, current, d.beneathDamage.rects());
        }
        d.beneathDraws.assign(current.begin(), current.end());
        const Surface& picture = d.beneath;
        std::copy_n(picture.data(), std::size_t(wholeArea), d.frame.data());
        return true;
    }
    {
        RenderContext below(d.beneath, pointsToPixels);
        redraw(below, current.first(top), d.beneathDamage.rects());
    }
    d.beneathDraws.assign(current.begin(), current.begin() + std::ptrdiff_t(top));
    // A flash or a fade's fill alone on top: one pass from the picture beneath to the frame.
    if (const auto colour =
            top + 1 == current.size() ? current[top].solidColourOver(whole) : std::nullopt;
        colour && d.frame.fillOver(d.beneath, *colour))
        return true;
    const Surface& picture = d.beneath;
    std::copy_n(picture.data(), std::size_t(whole.width) * std::size_t(whole.height),
                d.frame.data());
    RenderContext ctx(d.frame, pointsToPixels);
    for (const DrawOp& op : current.subspan(top)) ctx.replay(op, whole);
    ctx.setClip(std::nullopt);
    return true;
}

std::size_t Director::keepBeneath(const Affine& pointsToPixels) {
    Impl& d = *impl_;
    if (d.damage.rects().empty()) return 0;
    const std::span<const DrawOp> current(d.currentDraws);
    // The kept picture always shows a first part of the frame, so that it holds on to no picture
    // the frame no longer draws (the texture cache may purge those).
    if (d.beneathKept) {
        const std::size_t alike = sharedLead(d.beneathDraws, current);
        if (alike == 0) {
            d.beneathDraws.clear();
            d.beneathKept = false;
        } else if (alike < d.beneathDraws.size()) {
            bringBeneathTo(current.first(alike), pointsToPixels);
        }
    }
    // Two changed frames in a row above the same draws: the next is likely to change above them
    // too, so the picture beneath is brought to them.
    const std::size_t shared = sharedLead(d.previousDraws, current);
    if (shared > 0 && shared == d.lastSharedLead)
        bringBeneathTo(current.first(shared), pointsToPixels);
    d.lastSharedLead = shared;
    return d.beneathKept ? d.beneathDraws.size() : 0;
}

void Director::bringBeneathTo(std::span<const DrawOp> draws, const Affine& pointsToPixels) {
    Impl& d = *impl_;
    if (d.beneathKept && d.beneathDraws.size() == draws.size() &&
        sharedLead(d.beneathDraws, draws) == draws.size())
        return;
    const int width = d.frame.width(), height = d.frame.height();
    if (d.beneath.width() != width || d.beneath.height() != height) {
        d.beneath = Surface(width, height);
        d.beneathKept = false;
    }
    if (!d.beneathKept) {
        // The last frame is a picture of its draws, of which these are the first.
        const Surface& last = d.frame;
        std::copy_n(last.data(), std::size_t(width) * std::size_t(height), d.beneath.data());
        d.beneathDraws = d.previousDraws;
        d.beneathKept = true;
    }
    d.beneathDamage.compare(d.beneathDraws, draws);
    RenderContext below(d.beneath, pointsToPixels);
    redraw(below, draws, d.beneathDamage.rects());
    d.beneathDraws.assign(draws.begin(), draws.end());
}

void Director::drawWholeFrame(Surface& into) const {
    into.clear(kFrameClear);
    const float ppp = options_.pixelsPerPoint;
    RenderContext ctx(into, Affine{ppp, 0, 0, -ppp, 0, float(into.height())});
    drawScene(ctx);
}

void Director::drawFromLastFrame(std::span<const DrawOp> draws, Surface& target, Color4B clear) {
    Impl& d = *impl_;
    const float ppp = options_.pixelsPerPoint;
    RenderContext ctx(target, Affine{ppp, 0, 0, -ppp, 0, float(target.height())});
    const PixelRect whole{0, 0, target.width(), target.height()};
    // Where the clear differs from the frame's, the frame's pixels serve only under a draw that
    // sets them all: one over the whole target, which the damage shows if it is not shared.
    const bool fromFrame = options_.damageTracking && d.frameKept &&
                           target.width() == d.frame.width() &&
                           target.height() == d.frame.height() &&
                           (clear == kFrameClear || tileStart(draws, whole, {}) >= 0);
    std::size_t top = draws.size();
    if (fromFrame) {
        top = d.captureDamage.compareBeneathNewTop(d.previousDraws, draws);
        const Surface& frame = d.frame;
        std::copy_n(frame.data(), std::size_t(whole.width) * std::size_t(whole.height),
                    target.data());
        redraw(ctx, draws.first(top), d.captureDamage.rects(), {}, clear);
    } else {
        redraw(ctx, draws, {whole}, {}, clear);
    }
    for (const DrawOp& op : draws.subspan(top)) ctx.replay(op, whole);
    ctx.setClip(std::nullopt);
}

const std::vector<PixelRect>& Director::frameDamage() const { return impl_->damage.rects(); }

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

const Surface& Director::frame() const { return impl_->frame; }

void Director::setObserver(DirectorObserver observer) { impl_->observer = std::move(observer); }

const DirectorObserver& Director::observer() const { return impl_->observer; }

void Director::finishPendingSaves() { saves::finishAll(); }

}  // namespace eng
