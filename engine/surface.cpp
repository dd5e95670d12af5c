// Surfaces: premultiplied ARGB pixels with pixman images over them, and the record of which areas
// changed (versions), which the draw list and frame damage compare.
#include <pixman.h>

#include "engine/render.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/detail/pixel_words.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace eng {
namespace {

// Gives the smallest rectangle that covers both, including pixels in neither: {0,0,2,2} with
// {5,5,1,1} gives {0,0,6,6}.
PixelRect unite(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// out = colour + beneath x (255 - colour's alpha) / 255 channel by channel, with the compositor's
// rounding and saturation, so that the result is the pixels of compositing the colour over it.
void solidOver(std::uint32_t* out, const std::uint32_t* beneath, std::size_t count,
               std::uint32_t colour) {
    // The share of the pixel beneath that stays: 0 under an opaque colour, 255 (the pixel
    // unchanged) under a word of 0.
    const std::uint32_t keep = 255 - (colour >> 24);
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep16 = _mm_set1_epi16(std::int16_t(keep));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i spread = _mm_set1_epi16(0x101);
    const __m128i add = _mm_set1_epi32(std::int32_t(colour));
    // Works on 16-bit lanes: adding 128, then taking the high half of a product with 257, is a
    // rounded division by 255. For channel 200 and keep 127, 25400 + 128 = 25528 gives 100. The
    // largest product, 65025, plus 128 still fits 16 bits.
    const auto scaled = [&](__m128i channels) {
        return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(channels, keep16), half), spread);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(beneath + i));
        const __m128i kept = _mm_packus_epi16(scaled(_mm_unpacklo_epi8(d, zero)),
                                              scaled(_mm_unpackhi_epi8(d, zero)));
        // The byte-wise saturating add stops at 255, as the min in the loop below does, so both
        // paths give the same pixels.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_adds_epu8(kept, add));
    }
#endif
    // Takes the 0 to 3 pixels left by the vector loop, or the whole run without SSE2.
    for (; i < count; ++i) {
        std::uint32_t pixel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t sum =
                ((colour >> shift) & 0xff) + multiplyChannel((beneath[i] >> shift) & 0xff, keep);
            pixel |= std::min<std::uint32_t>(sum, 255) << shift;
        }
        out[i] = pixel;
    }
}

// A surface side outside 0..kMaxTextureSide leaves the surface empty (and says so once).
int surfaceSide(int width, int height, int side) {
    // Both sides are tested on each call, so one side that is too long makes width and height both
    // 0. A negative side becomes 0.
    if (width <= kMaxTextureSide && height <= kMaxTextureSide) return std::max(side, 0);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    logOnce("render", size,
            "cannot make a " + size + " pixel surface: larger than " +
                std::to_string(kMaxTextureSide) + " a side");
    return 0;
}

// One rising counter serves every surface, so a version number belongs to a single change of a
// single surface.
std::uint64_t lastSurfaceVersion = 0;

}  // namespace

void Surface::touch() { touch({0, 0, width_, height_}); }

void Surface::touch(const PixelRect& area) {
    version_ = ++lastSurfaceVersion;
    // The records form a ring: changeCount_ counts all changes so far, and its remainder picks the
    // slot, overwriting the oldest record once the ring is full.
    changes_[changeCount_++ % changes_.size()] = {version_, area};
    const PixelRect inside = intersect(area, {0, 0, width_, height_});
    if (!inside.empty()) drawn_ = drawn_.empty() ? inside : unite(drawn_, inside);
}

// Unites the areas recorded after the given version, newest first. An empty rectangle means
// nothing changed since; nullopt means the ring cannot tell, and the caller has to assume that
// everything did.
std::optional<PixelRect> Surface::changedSince(std::uint64_t version) const {
    PixelRect changed;
    const std::size_t known = std::min(changeCount_, changes_.size());
    for (std::size_t k = 1; k <= known; ++k) {
        const Change& c = changes_[(changeCount_ - k) % changes_.size()];
        if (c.version == version) return changed;
        // Versions fall as the walk goes back, so meeting a smaller one means the requested
        // version is not on record here. With 5, 9 and 12 recorded, asking for 5 unites the areas
        // of 12 and 9, while asking for 7 ends at 5 with nullopt.
        if (c.version < version) break;
        changed = changed.empty() ? c.area : unite(changed, c.area);
    }
    return std::nullopt;
}

Surface::Surface(int width, int height)
    : width_(surfaceSide(width, height, width)),
      height_(surfaceSide(width, height, height)),
      pixels_(std::size_t(width_) * std::size_t(height_), 0) {
    if (width_ > 0 && height_ > 0) {
        // Both images use the vector's memory without owning it, with a stride in bytes. Whatever
        // replaces that memory must make them again.
        image_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
        transformable_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
    }
    touch();
    drawn_ = {};  // made transparent
}

// Moving the vector keeps its buffer, so the images taken over still point at the right pixels.
Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      image_(std::exchange(other.image_, nullptr)),
      transformable_(std::exchange(other.transformable_, nullptr)) {
    touch();
    other.touch();
    // Comes after both touches: the first has marked this whole surface as drawn, and the second
    // leaves the other's bounds alone because its size is already 0.
    drawn_ = std::exchange(other.drawn_, {});
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        // The old images are released before their pointers are overwritten and before the pixels
        // under them go.
        if (image_) pixman_image_unref(image_);
        if (transformable_) pixman_image_unref(transformable_);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        image_ = std::exchange(other.image_, nullptr);
        transformable_ = std::exchange(other.transformable_, nullptr);
        touch();
        other.touch();
        drawn_ = std::exchange(other.drawn_, {});
    }
    return *this;
}

Surface::~Surface() {
    if (image_) pixman_image_unref(image_);
    if (transformable_) pixman_image_unref(transformable_);
}

// Clears go through pixman's fill, whose vector stores clear a frame several times faster than a
// plain loop of words: every whole redraw starts with one.
void Surface::clear(Color4B colour) {
    touch();
    const std::uint32_t word = premultiplied(colour);
    // pixman_fill takes the stride in 32-bit words, unlike the image calls, which take bytes.
    if (!pixels_.empty()) pixman_fill(pixels_.data(), width_, 32, 0, 0, width_, height_, word);
    // A fill with transparent pixels leaves nothing drawn, which undoes the full bounds touch()
    // has just set.
    if (word == 0) drawn_ = {};
}

void Surface::clear(const PixelRect& area, Color4B colour) {
    const PixelRect box = intersect(area, {0, 0, width_, height_});
    if (box.empty()) return;
    // The bounds of what is drawn grow by the box even for a transparent colour; only a whole
    // clear empties them.
    touch(box);
    pixman_fill(pixels_.data(), width_, 32, box.x, box.y, box.width, box.height,
                premultiplied(colour));
}

std::uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[std::size_t(y) * width_ + x];
}

// Undoes the premultiplication with rounding: channel 64 at alpha 128 gives (16320 + 64) / 128 =
// 128. Alpha 0 returns early, as it cannot be divided by.
Color4B Surface::colourAt(int x, int y) const {
    const std::uint32_t p = pixel(x, y), a = p >> 24;
    if (a == 0) return {};
    auto straight = [a](std::uint32_t c) {
        return std::uint8_t(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return {straight((p >> 16) & 0xff), straight((p >> 8) & 0xff), straight(p & 0xff),
            std::uint8_t(a)};
}

// Swaps buffers with a texture of the same size without copying. The texture renews its own
// images, then this surface renews its own; on false neither has changed.
bool Surface::exchangePixels(Texture& texture) {
    if (!image_ || texture.width() != width_ || texture.height() != height_ ||
        !texture.exchangePixels(pixels_))
        return false;
    makeImages();
    return true;
}

std::vector<std::uint32_t> Surface::exchangePixels(std::vector<std::uint32_t> replacement) {
    if (!image_) return {};
    // A replacement of the wrong size is turned into transparent pixels of the right size, so the
    // swap always keeps the buffer matching the surface. The caller gets the former pixels back.
    if (replacement.size() != pixels_.size()) replacement.assign(pixels_.size(), 0);
    pixels_.swap(replacement);
    makeImages();
    return replacement;
}

// The images point into the pixels: they are made again over new ones.
void Surface::makeImages() {
    if (image_) pixman_image_unref(image_);
    if (transformable_) pixman_image_unref(transformable_);
    image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
    transformable_ =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
    touch();
}

// The colour must already be premultiplied, since solidOver adds its channels as they are.
bool Surface::fillOver(const Surface& beneath, std::uint32_t colour) {
    if (!image_ || beneath.width_ != width_ || beneath.height_ != height_) return false;
    solidOver(data(), beneath.pixels_.data(), pixels_.size(), colour);
    return true;
}

bool Surface::savePng(const std::filesystem::path& path) const {
    return writePng(path, width_, height_, pixels_.data());
}

}  // namespace eng
