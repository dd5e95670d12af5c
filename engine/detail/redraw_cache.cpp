#include "engine/detail/redraw_cache.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {
namespace {

// A damaged area is drawn again in tiles of this many pixels a side: each tile starts at the last
// draw that sets all its pixels, so a picture opaque over part of the area hides the draws under
// just that part.
constexpr int kTileSide = 64;

// The backdrop, a picture of the first `draws` draws of the frame: a tile under which nothing
// above them covers opaquely starts as a copy of it instead of from the draws under it.
struct CachedBackdrop {
    const Surface* picture = nullptr;
    std::size_t draws = 0;
};

// Where a tile's redraw starts: the index of the last draw that sets every pixel of `area` (an
// opaque backdrop, or a picture opaque all over it), kFromBackdrop when none above the backdrop
// does, or -1 when none does at all and the area starts from the clear. `candidates` lists, in
// drawing order, the draws that may: at least those whose boxes hold the area.
constexpr int kFromBackdrop = -2;
int tileStart(std::span<const DrawOp> ops, std::span<const std::uint32_t> candidates,
              const PixelRect& area, const CachedBackdrop& backdrop) {
    for (std::size_t k = candidates.size(); k-- > 0;) {
        const std::uint32_t i = candidates[k];
        if (i < backdrop.draws) break;
        if (ops[i].coversOpaquely(area)) return int(i);
    }
    return backdrop.picture ? kFromBackdrop : -1;
}

// The indices of the draws whose boxes meet `band`, in drawing order, into `reaching`: a tile
// looks only at the draws that can reach it, so one moving sprite among thousands costs the draws
// near it.
void collectReaching(std::span<const DrawOp> ops, const PixelRect& band,
                     std::vector<std::uint32_t>& reaching) {
    reaching.clear();
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (!intersect(ops[i].box, band).empty()) reaching.push_back(std::uint32_t(i));
}

// A list of indices kept from frame to frame, so that it grows only with the longest list of
// draws.
std::vector<std::uint32_t> keptIndices() {
    std::vector<std::uint32_t> v;
    v.reserve(FrameDamage::kExpectedDraws);
    return v;
}

// The draws reaching `band`, in a list of their own.
const std::vector<std::uint32_t>& drawsReaching(std::span<const DrawOp> ops,
                                                const PixelRect& band) {
    static std::vector<std::uint32_t> reaching = keptIndices();
    collectReaching(ops, band, reaching);
    return reaching;
}

// Draws `area` of the context's target from `first` (a tileStart) on, over `clear`.
void redrawFrom(RenderContext& ctx, std::span<const DrawOp> ops,
                std::span<const std::uint32_t> reaching, const PixelRect& area, int first,
                const CachedBackdrop& backdrop, Color4B clear) {
    std::size_t from = std::size_t(std::max(first, 0));
    if (first == kFromBackdrop) {
        Surface& target = ctx.target();
        std::uint32_t* to = target.pixelsChangedIn(area);
        const std::uint32_t* kept = backdrop.picture->data();
        for (int y = area.y; y < area.y + area.height; ++y) {
            const std::size_t row =
                std::size_t(y) * std::size_t(target.width()) + std::size_t(area.x);
            std::copy_n(kept + row, area.width, to + row);
        }
        from = backdrop.draws;
    } else if (first < 0) {
        ctx.target().clear(area, clear);
    }
    for (const std::uint32_t i : reaching)
        if (i >= from) ctx.replay(ops[i], area);
}

// Those of `reaching` whose boxes hold every row of the band `y`..`y + rows`, into `spanning`:
// only they can set all the pixels of a tile of it, and few do (backgrounds, not small sprites).
void collectSpanning(std::span<const DrawOp> ops, std::span<const std::uint32_t> reaching, int y,
                     int rows, std::vector<std::uint32_t>& spanning) {
    spanning.clear();
    for (const std::uint32_t i : reaching)
        if (ops[i].box.y <= y && ops[i].box.y + ops[i].box.height >= y + rows)
            spanning.push_back(i);
}

// A stretch of tiles of one band that start at the same draw.
struct TileRun {
    int fromX = 0, toX = 0;
    int first = 0;
};

// The runs of the band `y`..`y + rows` of `area`, from the draws that span its rows
// (collectSpanning), into `runs`.
void bandRuns(std::span<const DrawOp> ops, std::span<const std::uint32_t> spanning,
              const PixelRect& area, int y, int rows, const CachedBackdrop& backdrop,
              std::vector<TileRun>& runs) {
    runs.clear();
    const int right = area.x + area.width;
    for (int x = area.x; x < right; x += kTileSide) {
        const int first =
            tileStart(ops, spanning, {x, y, std::min(kTileSide, right - x), rows}, backdrop);
        if (!runs.empty() && runs.back().first == first)
            runs.back().toX = x + std::min(kTileSide, right - x);
        else
            runs.push_back({x, x + std::min(kTileSide, right - x), first});
    }
}

// Draws `areas` of the context's target again from `ops`, tile by tile, each band of tiles from
// the draws that reach it; the tiles of a band that start at the same draw are drawn together, and
// so are the bands below one another whose tiles all start at the same draw (a whole redraw of
// translucent sprites over the clear is one pass of each sprite).
void redraw(RenderContext& ctx, std::span<const DrawOp> ops, const std::vector<PixelRect>& areas,
            const CachedBackdrop& backdrop = {}, Color4B clear = kFrameClear) {
    static std::vector<std::uint32_t> reaching = keptIndices(), spanning = keptIndices(),
                                      groupReaching = keptIndices();
    static std::vector<TileRun> runs = [] {
        std::vector<TileRun> v;
        v.reserve(std::size_t(kMaxTextureSide) / kTileSide + 1);
        return v;
    }();
    for (const PixelRect& area : areas) {
        const int bottom = area.y + area.height;
        // Bands from groupTop down to y whose tiles all start at groupFirst, not drawn yet.
        int groupTop = area.y, groupFirst = 0;
        const auto drawGroup = [&](int groupBottom) {
            if (groupBottom <= groupTop) return;
            const PixelRect group{area.x, groupTop, area.width, groupBottom - groupTop};
            collectReaching(ops, group, groupReaching);
            redrawFrom(ctx, ops, groupReaching, group, groupFirst, backdrop, clear);
        };
        for (int y = area.y; y < bottom; y += kTileSide) {
            const int rows = std::min(kTileSide, bottom - y);
            collectReaching(ops, {area.x, y, area.width, rows}, reaching);
            collectSpanning(ops, reaching, y, rows, spanning);
            bandRuns(ops, spanning, area, y, rows, backdrop, runs);
            if (runs.size() == 1) {
                if (groupTop < y && runs.front().first != groupFirst) {
                    drawGroup(y);
                    groupTop = y;
                }
                groupFirst = runs.front().first;
                continue;
            }
            drawGroup(y);
            groupTop = y + rows;
            for (const TileRun& run : runs)
                redrawFrom(ctx, ops, reaching, {run.fromX, y, run.toX - run.fromX, rows}, run.first,
                           backdrop, clear);
        }
        drawGroup(bottom);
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

// The draw lists trade places from frame to frame, so each is made as roomy as the damage
// tracker's work lists: a list that grows mid-play would allocate in whichever frame first hands
// it a longer list.
RedrawCache::RedrawCache() {
    for (auto* draws : {&previousDraws_, &currentDraws_, &backdropDraws_})
        draws->reserve(FrameDamage::kExpectedDraws);
}

void RedrawCache::reset(int width, int height) {
    resize(width, height);
    // Made now, so that the first fade or flash does not map a new full-frame buffer.
    backdrop_ = Surface(width, height);
    backdropDraws_.clear();
    backdropKept_ = false;
    lastSharedLead_ = 0;
}

void RedrawCache::resize(int width, int height) {
    frame_ = Surface(width, height);
    previousDraws_.clear();
    currentDraws_.clear();
    damage_.setWhole({});
    frameKept_ = false;
}

std::vector<DrawOp>& RedrawCache::startDraws() {
    currentDraws_.clear();
    return currentDraws_;
}

void RedrawCache::draw(const Affine& pointsToPixels, bool damageTracking) {
    const std::span<const DrawOp> current(currentDraws_);
    const PixelRect whole{0, 0, frame_.width(), frame_.height()};
    const bool fromLast = damageTracking && frameKept_;
    if (fromLast) {
        damage_.compare(previousDraws_, current);
    } else {
        damage_.setWhole(whole);
        backdropDraws_.clear();
        backdropKept_ = false;
    }
    if (!(fromLast && redrawOverBackdrop(pointsToPixels))) {
        const std::size_t backdropDraws = fromLast ? keepBackdrop(pointsToPixels) : 0;
        const CachedBackdrop backdrop{backdropDraws > 0 ? &backdrop_ : nullptr, backdropDraws};
        RenderContext ctx(frame_, pointsToPixels);
        redraw(ctx, current, damage_.rects(), backdrop);
    }
    std::swap(previousDraws_, currentDraws_);
    frameKept_ = true;
}

bool RedrawCache::redrawOverBackdrop(const Affine& pointsToPixels) {
    const PixelRect whole{0, 0, frame_.width(), frame_.height()};
    const long long wholeArea = (long long)whole.width * whole.height;
    if (damage_.area() < wholeArea || backdrop_.width() != whole.width ||
        backdrop_.height() != whole.height)
        return false;
    const std::span<const DrawOp> current(currentDraws_);
    const std::size_t top = topCoverStart(current, whole);
    if (top == current.size() && !backdropKept_) return false;
    if (!backdropKept_) {
        // The last frame had no such top draws: its picture is the backdrop to start from.
        std::swap(frame_, backdrop_);
        std::swap(previousDraws_, backdropDraws_);
        backdropKept_ = true;
    }
    backdropDamage_.compare(backdropDraws_, current.first(top));
    if (top == current.size()) {
        // The top draws have gone: the backdrop, brought up to date, is the frame. It is copied
        // rather than swapped in, so that it stays kept as a picture of the frame's draws and the
        // frames after do not start a backdrop afresh.
        if (backdropDamage_.area() >= wholeArea) {
            backdropDraws_.clear();
            backdropKept_ = false;
            return false;
        }
        {
            RenderContext below(backdrop_, pointsToPixels);
            redraw(below, current, backdropDamage_.rects());
        }
        backdropDraws_.assign(current.begin(), current.end());
        const Surface& picture = backdrop_;
        std::copy_n(picture.data(), std::size_t(wholeArea), frame_.data());
        return true;
    }
    {
        RenderContext below(backdrop_, pointsToPixels);
        redraw(below, current.first(top), backdropDamage_.rects());
    }
    backdropDraws_.assign(current.begin(), current.begin() + std::ptrdiff_t(top));
    // A flash or a fade's fill alone on top: one pass from the backdrop to the frame.
    if (const auto colour =
            top + 1 == current.size() ? current[top].solidColourOver(whole) : std::nullopt;
        colour && frame_.fillOver(backdrop_, *colour))
        return true;
    const Surface& picture = backdrop_;
    std::copy_n(picture.data(), std::size_t(whole.width) * std::size_t(whole.height),
                frame_.data());
    RenderContext ctx(frame_, pointsToPixels);
    for (const DrawOp& op : current.subspan(top)) ctx.replay(op, whole);
    ctx.setClip(std::nullopt);
    return true;
}

std::size_t RedrawCache::keepBackdrop(const Affine& pointsToPixels) {
    if (damage_.rects().empty()) return 0;
    const std::span<const DrawOp> current(currentDraws_);
    // The backdrop always shows a first part of the frame, so that it holds on to no picture
    // the frame no longer draws (the texture cache may purge those).
    if (backdropKept_) {
        const std::size_t alike = sharedLead(backdropDraws_, current);
        if (alike == 0) {
            backdropDraws_.clear();
            backdropKept_ = false;
        } else if (alike < backdropDraws_.size()) {
            bringBackdropTo(current.first(alike), pointsToPixels);
        }
    }
    // Two changed frames in a row above the same draws: the next is likely to change above them
    // too, so the backdrop is brought to them.
    const std::size_t shared = sharedLead(previousDraws_, current);
    if (shared > 0 && shared == lastSharedLead_)
        bringBackdropTo(current.first(shared), pointsToPixels);
    lastSharedLead_ = shared;
    return backdropKept_ ? backdropDraws_.size() : 0;
}

void RedrawCache::bringBackdropTo(std::span<const DrawOp> draws, const Affine& pointsToPixels) {
    if (backdropKept_ && backdropDraws_.size() == draws.size() &&
        sharedLead(backdropDraws_, draws) == draws.size())
        return;
    const int width = frame_.width(), height = frame_.height();
    if (backdrop_.width() != width || backdrop_.height() != height) {
        backdrop_ = Surface(width, height);
        backdropKept_ = false;
    }
    if (!backdropKept_) {
        // The last frame is a picture of its draws, of which these are the first.
        const Surface& last = frame_;
        std::copy_n(last.data(), std::size_t(width) * std::size_t(height), backdrop_.data());
        backdropDraws_ = previousDraws_;
        backdropKept_ = true;
    }
    backdropDamage_.compare(backdropDraws_, draws);
    RenderContext below(backdrop_, pointsToPixels);
    redraw(below, draws, backdropDamage_.rects());
    backdropDraws_.assign(draws.begin(), draws.end());
}

void RedrawCache::drawFromLastFrame(std::span<const DrawOp> draws, Surface& target, Color4B clear,
                                    const Affine& pointsToPixels, bool damageTracking) {
    RenderContext ctx(target, pointsToPixels);
    const PixelRect whole{0, 0, target.width(), target.height()};
    // Where the clear differs from the frame's, the frame's pixels serve only under a draw that
    // sets them all: one over the whole target, which the damage shows if it is not shared.
    const bool fromFrame =
        damageTracking && frameKept_ && target.width() == frame_.width() &&
        target.height() == frame_.height() &&
        (clear == kFrameClear || tileStart(draws, drawsReaching(draws, whole), whole, {}) >= 0);
    std::size_t top = draws.size();
    if (fromFrame) {
        top = captureDamage_.compareBeneathNewTop(previousDraws_, draws);
        const Surface& frame = frame_;
        std::copy_n(frame.data(), std::size_t(whole.width) * std::size_t(whole.height),
                    target.data());
        redraw(ctx, draws.first(top), captureDamage_.rects(), {}, clear);
    } else {
        redraw(ctx, draws, {whole}, {}, clear);
    }
    for (const DrawOp& op : draws.subspan(top)) ctx.replay(op, whole);
    ctx.setClip(std::nullopt);
}

}  // namespace eng
