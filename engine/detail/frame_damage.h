// Which pixels of the kept last frame must be drawn again (its dirty rectangles): two frames' draw
// lists are compared, and every draw that is not in both (or that moved in the order against the
// draws both share) damages the box it had and the box it has; a canvas drawn into damages only
// where it changed. The result is a list of rectangles holding all those boxes: boxes that meet
// become one, and only past kMaxRects are apart ones joined, so that small draws scattered over the
// frame (a burst's particles) damage about what they cover rather than the screen between them. The
// tracker keeps its work lists between frames so that a steady frame allocates nothing.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/render.h"

namespace eng {

class FrameDamage {
  public:
    static constexpr int kMaxRects = 64;
    // Draw lists up to this long are compared without growing the work lists, so that a scene
    // does not allocate the first time its list grows (a burst, a panel coming in) mid-play.
    static constexpr std::size_t kExpectedDraws = 512;

    FrameDamage();

    // The rectangles where `current` may differ from `previous` (none when they draw the same).
    void compare(std::span<const DrawOp> previous, std::span<const DrawOp> current);
    // The same for `current` without its last draws that do not keep their pixels from
    // `previous` (drawn anew over the top, they need nothing beneath them drawn again); gives where
    // those last draws start.
    std::size_t compareBeneathNewTop(std::span<const DrawOp> previous,
                                     std::span<const DrawOp> current);
    // Everything is damaged (the first frame, a new frame size).
    void setWhole(const PixelRect& frame);
    [[nodiscard]] const std::vector<PixelRect>& rects() const { return rects_; }
    // Pixels in all the rectangles (overlaps counted twice).
    [[nodiscard]] long long area() const;

  private:
    void add(PixelRect box);

    std::vector<std::pair<std::uint64_t, int>> previousKeys_, currentKeys_;
    std::vector<int> matchOf_;  // for each current draw, the previous draw it is, or -1
    std::vector<int> kept_, previousKept_, tails_, links_;
    std::vector<PixelRect> rects_;
};

}  // namespace eng
