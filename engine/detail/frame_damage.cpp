// A draw both frames share keeps its pixels only if everything drawn around it keeps its order, so
// the shared draws that stay are the longest run of them in the same order in both lists (the
// longest increasing subsequence of their previous positions); the other shared draws count as
// moved. Outside the damaged boxes, then, both frames apply the same draws in the same order to the
// same cleared background: their pixels are equal.
#include "engine/detail/frame_damage.h"

#include <algorithm>

namespace eng {

namespace {

long long areaOf(const PixelRect& r) { return (long long)r.width * r.height; }

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Overlapping or sharing an edge.
bool meet(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

// `count` copies of `value`; the storage grows by doubling, so that a draw list that gets a little
// longer every frame (a burst filling up) does not reallocate every frame.
template <class T>
void fill(std::vector<T>& values, std::size_t count, T value) {
    if (count > values.capacity()) values.reserve(std::max(count, 2 * values.capacity()));
    values.assign(count, value);
}

// The hashes of ops[from, to) with their indices, sorted.
void sortedKeys(std::span<const DrawOp> ops, std::size_t from, std::size_t to,
                std::vector<std::pair<std::uint64_t, int>>& keys) {
    keys.clear();
    for (std::size_t i = from; i < to; ++i) keys.emplace_back(ops[i].hash, int(i));
    std::sort(keys.begin(), keys.end());
}

bool sameAt(const DrawOp& a, const DrawOp& b) { return a.hash == b.hash && a.sameDraw(b); }

}  // namespace

FrameDamage::FrameDamage() {
    for (auto* keys : {&previousKeys_, &currentKeys_}) keys->reserve(kExpectedDraws);
    for (auto* list : {&matchOf_, &kept_, &previousKept_, &tails_, &links_})
        list->reserve(kExpectedDraws);
    rects_.reserve(std::size_t(kMaxRects));
}

void FrameDamage::setWhole(const PixelRect& frame) {
    rects_.clear();
    if (!frame.empty()) rects_.push_back(frame);
}

void FrameDamage::compare(std::span<const DrawOp> previous, std::span<const DrawOp> current) {
    rects_.clear();
    fill(matchOf_, current.size(), -1);
    // The draws both lists begin and end with alike pair in place: a frame in which a few draws
    // changed among thousands sorts only those few.
    const std::size_t previousSize = previous.size(), currentSize = current.size();
    std::size_t lead = 0, tail = 0;
    while (lead < previousSize && lead < currentSize && sameAt(previous[lead], current[lead])) {
        matchOf_[lead] = int(lead);
        ++lead;
    }
    while (tail < previousSize - lead && tail < currentSize - lead &&
           sameAt(previous[previousSize - 1 - tail], current[currentSize - 1 - tail])) {
        matchOf_[currentSize - 1 - tail] = int(previousSize - 1 - tail);
        ++tail;
    }
    sortedKeys(previous, lead, previousSize - tail, previousKeys_);
    sortedKeys(current, lead, currentSize - tail, currentKeys_);

    // Pair draws of equal hash in list order, where they are the same draw.
    std::size_t p = 0, c = 0;
    while (p < previousKeys_.size() && c < currentKeys_.size()) {
        if (previousKeys_[p].first < currentKeys_[c].first) {
            ++p;
        } else if (currentKeys_[c].first < previousKeys_[p].first) {
            ++c;
        } else {
            const auto [pi, ci] = std::pair{previousKeys_[p].second, currentKeys_[c].second};
            if (previous[std::size_t(pi)].sameDraw(current[std::size_t(ci)])) {
                matchOf_[std::size_t(ci)] = pi;
                ++p;
                ++c;
            } else if (pi < ci) {
                ++p;
            } else {
                ++c;
            }
        }
    }

    // The longest run of shared draws in the same order (patience sorting with back links).
    tails_.clear();
    fill(links_, current.size(), -1);
    for (int ci = 0; ci < int(current.size()); ++ci) {
        const int pi = matchOf_[std::size_t(ci)];
        if (pi < 0) continue;
        const auto at = std::lower_bound(
            tails_.begin(), tails_.end(), pi,
            [&](int tail, int value) { return matchOf_[std::size_t(tail)] < value; });
        links_[std::size_t(ci)] = at == tails_.begin() ? -1 : *(at - 1);
        if (at == tails_.end())
            tails_.push_back(ci);
        else
            *at = ci;
    }
    fill(kept_, current.size(), 0);
    for (int ci = tails_.empty() ? -1 : tails_.back(); ci >= 0; ci = links_[std::size_t(ci)])
        kept_[std::size_t(ci)] = 1;

    // Every draw not kept damages its box: the previous ones their old box, the current ones their
    // new box. A previous draw is kept when a kept current draw is it; a kept draw of a surface
    // drawn into since damages where the surface changed.
    fill(previousKept_, previous.size(), 0);
    for (std::size_t ci = 0; ci < current.size(); ++ci) {
        if (!kept_[ci]) continue;
        previousKept_[std::size_t(matchOf_[ci])] = 1;
        add(current[ci].changedSince(previous[std::size_t(matchOf_[ci])]));
    }
    for (std::size_t pi = 0; pi < previous.size(); ++pi)
        if (!previousKept_[pi]) add(previous[pi].box);
    for (std::size_t ci = 0; ci < current.size(); ++ci)
        if (!kept_[ci]) add(current[ci].box);
}

std::size_t FrameDamage::compareBeneathNewTop(std::span<const DrawOp> previous,
                                              std::span<const DrawOp> current) {
    compare(previous, current);
    std::size_t top = current.size();
    while (top > 0 && !kept_[top - 1]) --top;
    if (top < current.size()) compare(previous, current.first(top));
    return top;
}

void FrameDamage::add(PixelRect box) {
    if (box.empty()) return;
    // Absorb every rectangle the box meets, again and again as it grows.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i)
            if (meet(rects_[i], box)) {
                box = unite(box, rects_[i]);
                rects_[i] = rects_.back();
                rects_.pop_back();
                merged = true;
                break;
            }
    }
    if (int(rects_.size()) < kMaxRects) {
        rects_.push_back(box);
        return;
    }
    // Full: join the box to the rectangle it grows least.
    std::size_t best = 0;
    long long bestGrowth = -1;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const long long growth = areaOf(unite(rects_[i], box)) - areaOf(rects_[i]);
        if (bestGrowth < 0 || growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    const PixelRect joined = unite(rects_[best], box);
    rects_[best] = rects_.back();
    rects_.pop_back();
    add(joined);
}

long long FrameDamage::area() const {
    long long total = 0;
    for (const PixelRect& r : rects_) total += areaOf(r);
    return total;
}

}  // namespace eng
