/*
 * Each show() asks SDL for the window's surface, has prepare() bring two cached pixman images and
 * the scaling transform up to date, then composites the frame image onto the surface image and has
 * SDL present it. The images only wrap memory owned by SDL and by the frame, so the addresses and
 * sizes kept from the last call decide when they must be remade. show() compares the surface with
 * those kept values before prepare() overwrites them.
 */
#include "platform/desktop/window_pixels.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace vn::desktop {

namespace {

// The pixman format of an SDL window surface, or 0 for one it cannot write.
pixman_format_code_t pixmanFormat(Uint32 sdl) {
    switch (sdl) {
        case SDL_PIXELFORMAT_RGB888:
            return PIXMAN_x8r8g8b8;
        case SDL_PIXELFORMAT_ARGB8888:
            return PIXMAN_a8r8g8b8;
        case SDL_PIXELFORMAT_BGR888:
            return PIXMAN_x8b8g8r8;
        case SDL_PIXELFORMAT_ABGR8888:
            return PIXMAN_a8b8g8r8;
        case SDL_PIXELFORMAT_RGB565:
            return PIXMAN_r5g6b5;
        default:
            return pixman_format_code_t(0);
    }
}

}  // namespace

WindowPixels::~WindowPixels() { release(); }

// Unreferencing frees only pixman's wrappers, never the pixels, so this can run after the window
// is destroyed, as it does when a WindowRunner goes.
void WindowPixels::release() {
    if (window_) pixman_image_unref(window_);
    if (frame_) pixman_image_unref(frame_);
    window_ = frame_ = nullptr;
    target_ = nullptr;
    targetPixels_ = nullptr;
    framePixels_ = nullptr;
}

eng::Size WindowPixels::size(SDL_Window* window) {
    const SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return {};
    return {float(surface->w), float(surface->h)};
}

bool WindowPixels::prepare(SDL_Surface* target, const eng::Surface& frame,
                           const platform::Letterbox& box) {
    // The address alone does not prove the surface is the same, since a new one can be allocated
    // where the old one was.
    if (target != target_ || target->pixels != targetPixels_ || target->w != targetWidth_ ||
        target->h != targetHeight_) {
        if (window_) pixman_image_unref(window_);
        window_ = nullptr;
        const pixman_format_code_t format = pixmanFormat(target->format->format);
        if (format == 0) return false;
        window_ =
            pixman_image_create_bits(format, target->w, target->h,
                                     static_cast<std::uint32_t*>(target->pixels), target->pitch);
        target_ = target;
        targetPixels_ = target->pixels;
        targetWidth_ = target->w;
        targetHeight_ = target->h;
    }
    if (!window_) return false;
    // New contents at the same address need no new image, because pixman reads the frame's memory
    // directly.
    if (frame.data() != framePixels_ || frame.width() != frameWidth_ ||
        frame.height() != frameHeight_) {
        if (frame_) pixman_image_unref(frame_);
        // The frame is opaque: read without its alpha, it is copied rather than blended.
        frame_ =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, frame.width(), frame.height(),
                                     const_cast<std::uint32_t*>(frame.data()), frame.width() * 4);
        // Bilinear reads at the border reach past the frame; repeating the edge pixels keeps black
        // from bleeding into the picture's rim.
        pixman_image_set_repeat(frame_, PIXMAN_REPEAT_PAD);
        framePixels_ = frame.data();
        frameWidth_ = frame.width();
        frameHeight_ = frame.height();
        // A new image has no transform or filter yet. An empty picture differs from any accepted
        // below, so both are set again.
        picture_ = {};
    }
    const SDL_Rect picture{
        int(std::lround(box.picture.minX())), int(std::lround(box.picture.minY())),
        int(std::lround(box.picture.size.width)), int(std::lround(box.picture.size.height))};
    // Also keeps the divisions below from dividing by zero.
    if (picture.w <= 0 || picture.h <= 0) return false;
    if (picture.x != picture_.x || picture.y != picture_.y || picture.w != picture_.w ||
        picture.h != picture_.h) {
        picture_ = picture;
        // Window pixel (x, y) shows frame pixel ((x - left) / scale, (y - top) / scale).
        const double sx = double(frameWidth_) / picture.w, sy = double(frameHeight_) / picture.h;
        scale_ = float(picture.w) / float(frameWidth_);
        const bool oneToOne = picture.w == frameWidth_ && picture.h == frameHeight_;
        pixman_f_transform f{};
        pixman_f_transform_init_identity(&f);
        // pixman's transform leads from window to frame. A frame 800 wide shown 400 wide at x =
        // 100 gives sx = 2 and an offset of -200, so window x 100 reads frame x 0 and 300 reads
        // 400.
        f.m[0][0] = sx;
        f.m[1][1] = sy;
        f.m[0][2] = -picture.x * sx;
        f.m[1][2] = -picture.y * sy;
        pixman_transform_t fixed;
        pixman_transform_from_pixman_f_transform(&fixed, &f);
        pixman_image_set_transform(frame_, &fixed);
        pixman_image_set_filter(frame_, oneToOne ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
                                nullptr, 0);
    }
    return true;
}

bool WindowPixels::show(SDL_Window* window, const eng::Surface& frame,
                        const platform::Letterbox& box, std::span<const eng::PixelRect> damage,
                        bool whole) {
    if (!window || frame.width() <= 0 || frame.height() <= 0) return false;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return false;
    // Taken before prepare(), which would make the values equal. A replaced surface holds nothing
    // of the earlier picture, so damage alone would not fill it.
    const bool moved = target != target_ || target->pixels != targetPixels_ ||
                       target->w != targetWidth_ || target->h != targetHeight_;
    if (!prepare(target, frame, box)) return false;
    if (whole || moved) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        // The source position is given in window coordinates too, as the transform already
        // subtracts the picture's corner.
        pixman_image_composite32(PIXMAN_OP_SRC, frame_, nullptr, window_, picture_.x, picture_.y, 0,
                                 0, picture_.x, picture_.y, picture_.w, picture_.h);
        return SDL_UpdateWindowSurface(window) == 0;
    }
    updated_.clear();
    for (const eng::PixelRect& r : damage) {
        // A frame pixel reaches the window pixels whose filter reads it: one more on each side.
        const int x0 = std::max(picture_.x, picture_.x + int(std::floor((r.x - 1) * scale_)));
        // Rounded outwards and kept inside the picture, so the bars stay untouched. With the
        // picture at y = 20 and a scale of 1.5, damage at y = 10, 5 high, gives 20 + floor(13.5) =
        // 33 to 20 + ceil(24) = 44.
        const int y0 = std::max(picture_.y, picture_.y + int(std::floor((r.y - 1) * scale_)));
        const int x1 = std::min(picture_.x + picture_.w,
                                picture_.x + int(std::ceil((r.x + r.width + 1) * scale_)));
        const int y1 = std::min(picture_.y + picture_.h,
                                picture_.y + int(std::ceil((r.y + r.height + 1) * scale_)));
        if (x1 <= x0 || y1 <= y0) continue;
        pixman_image_composite32(PIXMAN_OP_SRC, frame_, nullptr, window_, x0, y0, 0, 0, x0, y0,
                                 x1 - x0, y1 - y0);
        updated_.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    // Nothing reached the display, so the caller does not count a presented frame.
    if (updated_.empty()) return false;
    return SDL_UpdateWindowSurfaceRects(window, updated_.data(), int(updated_.size())) == 0;
}

}  // namespace vn::desktop
