// The frame kept from one tick to the next and drawn again only where its draws changed (the
// damage FrameDamage finds), in tiles that each start at the last draw that sets all their pixels.
// Under draws that cover the whole frame and change from frame to frame (a fade's fill, a flash)
// it keeps a cached backdrop layer: a picture of the draws beneath them, brought up to date only
// where those changed, which the frame then starts as a copy of. The same backdrop serves a run
// of frames that change above the same first draws. Main thread; a steady frame allocates nothing.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/detail/frame_damage.h"
#include "engine/render.h"

namespace eng {

// What the frame shows where nothing is drawn.
inline constexpr Color4B kFrameClear{0, 0, 0, 255};

class RedrawCache {
  public:
    RedrawCache();

    // A frame of this size with nothing kept: the next is drawn whole.
    void reset(int width, int height);
    // The frame at a new size, drawn whole next; the backdrop is made again at its next use.
    void resize(int width, int height);

    [[nodiscard]] Surface& frame() { return frame_; }
    [[nodiscard]] const Surface& frame() const { return frame_; }
    // The list this frame's draws are recorded into, emptied.
    [[nodiscard]] std::vector<DrawOp>& startDraws();
    // Brings the frame to the draws recorded since startDraws(): drawn again where they differ
    // from the last frame's when damage tracking is on and the last frame is kept, else whole.
    void draw(const Affine& pointsToPixels, bool damageTracking);
    // The rectangles of frame pixels the last draw() drew again.
    [[nodiscard]] const std::vector<PixelRect>& damage() const { return damage_.rects(); }

    // Draws `draws` into `target` over `clear`, starting from a copy of the kept frame where it
    // can (damage tracking on, same size); see Director::drawFromLastFrame.
    void drawFromLastFrame(std::span<const DrawOp> draws, Surface& target, Color4B clear,
                           const Affine& pointsToPixels, bool damageTracking);

  private:
    // The frame drawn whole when it changed everywhere because its top draws cover it all and
    // changed: the backdrop is brought up to date where it changed, then copied and the top draws
    // laid over it. False where this would not save drawing.
    bool redrawOverBackdrop(const Affine& pointsToPixels);
    // How many of this frame's first draws the backdrop holds (0: none), after bringing it to the
    // draws this frame shares with the last when the one before shared as many.
    std::size_t keepBackdrop(const Affine& pointsToPixels);
    // The backdrop made a picture of `draws`, redrawn only where it differs.
    void bringBackdropTo(std::span<const DrawOp> draws, const Affine& pointsToPixels);

    Surface frame_;
    std::vector<DrawOp> previousDraws_, currentDraws_;
    FrameDamage damage_;
    bool frameKept_ = false;  // the frame holds the last frame's picture
    Surface backdrop_;
    std::vector<DrawOp> backdropDraws_;  // what `backdrop_` holds the picture of
    FrameDamage backdropDamage_;
    bool backdropKept_ = false;
    // How many draws the last frame that changed began with as the one before it did: while frames
    // go on changing above the same draws, the backdrop keeps the picture of those draws and each
    // damaged area starts as a copy of it.
    std::size_t lastSharedLead_ = 0;
    FrameDamage captureDamage_;  // of a picture drawn from the last frame
};

}  // namespace eng
