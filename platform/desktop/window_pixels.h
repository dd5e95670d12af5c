// The frame shown in an SDL window's own pixels, letterboxed and scaled by pixman: whole (black
// bars and all) when the window is new, resized or uncovered, otherwise only the window pixels
// that the frame's damaged rectangles reach, and only those are sent to the display. The window
// stays the caller's; the surface SDL gives for it is asked for again at every show, since a
// resize replaces it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render.h"
#include "platform/common/letterbox.h"

namespace vn::desktop {

class WindowPixels {
  public:
    WindowPixels() = default;
    ~WindowPixels();
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

    // The window's size in pixels (0 x 0 when SDL cannot give its surface).
    [[nodiscard]] static eng::Size size(SDL_Window* window);
    // Draws `frame` into the window at `box` (window pixels) and sends what changed to the
    // display: everything when `whole`, else the window pixels under `damage` (frame pixels).
    // False when the window has no surface it can draw into.
    bool show(SDL_Window* window, const eng::Surface& frame, const platform::Letterbox& box,
              std::span<const eng::PixelRect> damage, bool whole);

  private:
    // Images over the window's pixels and the frame's, remade when either moves or resizes.
    bool prepare(SDL_Surface* target, const eng::Surface& frame, const platform::Letterbox& box);
    void release();

    SDL_Surface* target_ = nullptr;
    void* targetPixels_ = nullptr;
    int targetWidth_ = 0, targetHeight_ = 0;
    pixman_image_t* window_ = nullptr;
    const std::uint32_t* framePixels_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    pixman_image_t* frame_ = nullptr;
    SDL_Rect picture_{};  // the frame's place in the window, in whole pixels
    float scale_ = 1;     // window pixels per frame pixel
    std::vector<SDL_Rect> updated_;
};

}  // namespace vn::desktop
