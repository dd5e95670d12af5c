// Decoded pictures. A Texture holds premultiplied ARGB32 pixels in a pixman image, its size in
// pixels and in points (a picture of the 2x pack has two pixels a point), and the rectangle that
// holds its non-transparent pixels, measured once at load so drawing can skip the transparent
// border. A decoded picture keeps only the pixels of that rectangle and a transparent pixel around
// it (stored()): many pictures are a small shape in a frame-sized canvas. Everything else (its
// size, bounds, pixel(), hit tests) still measures the whole picture. The cache (eng::textures)
// shares textures by file name; purgeUnused() drops those only it holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

using pixman_image_t = union pixman_image;

namespace eng {

// Pictures larger than this on either side are refused as corrupt or hostile.
inline constexpr int kMaxTextureSide = 8192;

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // y counts down from the top row
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const PixelRect&) const = default;
};

// The pixels both hold (empty when they do not meet).
constexpr PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    const int ax1 = a.x + a.width, bx1 = b.x + b.width, ay1 = a.y + a.height, by1 = b.y + b.height;
    const int x1 = ax1 < bx1 ? ax1 : bx1, y1 = ay1 < by1 ? ay1 : by1;
    return {x0, y0, x1 - x0, y1 - y0};
}

class Texture : public RefCounted {
  public:
    // Takes premultiplied ARGB32 pixels (top row first, stride = width * 4).
    [[nodiscard]] static Ref<Texture> fromPremultiplied(int width, int height,
                                                        std::vector<std::uint32_t> pixels,
                                                        std::string name = {});
    ~Texture() override;

    // Copies new pixels of the same size into a texture that its owner alone draws (a snapshot's
    // preview, a label's text), reusing its memory; the pictures derived from the old pixels are
    // dropped, and the whole picture is kept from then on. False, and nothing changes, when the
    // size differs.
    bool refill(int width, int height, const std::uint32_t* premultiplied);
    // The same without the copy: takes `pixels` (premultiplied, as many as its own) in place of its
    // own, which it hands back in `pixels`. False, and nothing changes, when the count differs or
    // the texture keeps only a part of its picture.
    bool exchangePixels(std::vector<std::uint32_t>& pixels);
    // Changes whenever the pixels change (a refill); no two textures share one, so a frame can tell
    // a drawn picture that looks as it did.
    [[nodiscard]] std::uint64_t version() const { return version_; }

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Points: what sprites, boxes and hit tests measure, whatever the pack.
    [[nodiscard]] Size size() const { return points_; }
    [[nodiscard]] float pixelsPerPoint() const { return pixelsPerPoint_; }
    // For the one who made the pixels: how many of them make one point (1 unless said).
    void setPixelsPerPoint(float pixelsPerPoint) {
        pixelsPerPoint_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
        points_ = {float(width_) / pixelsPerPoint_, float(height_) / pixelsPerPoint_};
    }
    // The picture at `pixelsPerPoint`, resampled once: averaged over each new pixel's area when it
    // shrinks, bilinear when it grows. Its size in points and its name stay; its sides are the
    // nearest whole pixels, so a side may be up to half a pixel off the exact scale.
    [[nodiscard]] Ref<Texture> resampledTo(float pixelsPerPoint) const;
    // Made by resampledTo: drawn unturned within half a pixel of its own size, it is copied pixel
    // for pixel onto the nearest whole pixels, as a picture of a whole-number scale is.
    [[nodiscard]] bool isResampled() const { return resampled_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    // Loaded by the texture cache from the asset pack under name(): when the pack's density
    // changes, whoever shows it takes it again from the cache.
    [[nodiscard]] bool isPackPicture() const { return packPicture_; }
    [[nodiscard]] const PixelRect& opaqueBounds() const { return opaque_; }
    // Every pixel fully opaque (measured at load): drawn untransformed it replaces what is under
    // it.
    [[nodiscard]] bool isOpaque() const { return opaqueEverywhere_; }
    // Every pixel of `area` (picture pixels) fully opaque: drawn untransformed, that part of the
    // picture replaces what is under it.
    [[nodiscard]] bool opaqueOver(const PixelRect& area) const;
    // Every pixel the same opaque colour (measured at load), such as a flash's white: drawn over
    // the whole frame it is a fill.
    [[nodiscard]] bool isOpaqueUniform() const { return opaqueUniform_; }
    // A rectangle of fully transparent pixels around the middle (measured at load; empty unless it
    // holds a quarter of the picture): a border drawn pixel for pixel costs only its band.
    [[nodiscard]] const PixelRect& clearMiddle() const { return clearMiddle_; }
    // The pixels kept, in the picture's pixels: every pixel outside it is transparent. The whole
    // picture unless it was decoded with a transparent border.
    [[nodiscard]] const PixelRect& stored() const { return stored_; }
    // What the kept pixels take in memory.
    [[nodiscard]] std::size_t storedBytes() const { return pixels_.size() * 4; }
    // The kept pixels (stride stored().width), their (0, 0) the picture's pixel at stored()'s
    // corner; the images below are over them.
    [[nodiscard]] const std::uint32_t* storedPixels() const { return pixels_.data(); }
    [[nodiscard]] pixman_image_t* storedImage() const { return image_; }
    // A second image over the same pixels that keeps the transform and filter of scaled or rotated
    // draws, so the untransformed image never has to be reset between draws.
    [[nodiscard]] pixman_image_t* storedTransformableImage() const { return transformable_; }
    // A transformable image over the kept pixels of `part` (picture pixels: a rotated bar's shown
    // part), that is of intersect(part, stored()), so that samples past its edges stay inside it;
    // kept until another part is asked for.
    [[nodiscard]] pixman_image_t* partImage(const PixelRect& part) const;
    // Premultiplied ARGB of one pixel of the picture, (0, 0) the top-left.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const {
        x -= stored_.x;
        y -= stored_.y;
        if (x < 0 || y < 0 || x >= stored_.width || y >= stored_.height) return 0;
        return pixels_[std::size_t(y) * std::size_t(stored_.width) + std::size_t(x)];
    }
    // Every pixel of the picture, transparent ones too (stride width()).
    [[nodiscard]] std::vector<std::uint32_t> wholePixels() const;

    // Pictures that drawing code derives from this one (pre-scaled, rotated) and keeps with it;
    // they are freed with the texture.
    struct DerivedPictures {
        virtual ~DerivedPictures() = default;
    };
    [[nodiscard]] DerivedPictures* derivedPictures() const { return derived_.get(); }
    void keepDerivedPictures(std::unique_ptr<DerivedPictures> pictures) const {
        derived_ = std::move(pictures);
    }

  private:
    friend struct PackPictures;
    friend Ref<Texture> decodePng(const std::vector<std::uint8_t>& bytes, std::string_view name);
    Texture() = default;
    // Keeps only the pixels of the opaque bounds and one pixel around them (clipped to the
    // picture), so that filtered samples just past the bounds still read transparent pixels.
    void dropTransparentBorder();
    // The images over the pixels as they are now stored.
    void makeImages();
    // Version, opaque bounds and whether every pixel is opaque, from the pixels as they are now.
    void measure();
    int width_ = 0, height_ = 0;
    PixelRect stored_;
    float pixelsPerPoint_ = 1;
    Size points_;
    bool resampled_ = false;
    std::string name_;
    std::vector<std::uint32_t> pixels_;
    PixelRect opaque_;
    std::vector<std::pair<int, int>>
        opaqueRuns_;  // per stored row, its longest fully opaque run [from, to), picture pixels
    bool opaqueEverywhere_ = false;
    bool opaqueUniform_ = false;
    PixelRect clearMiddle_;
    bool packPicture_ = false;
    std::uint64_t version_ = 0;
    pixman_image_t* image_ = nullptr;
    pixman_image_t* transformable_ = nullptr;
    mutable pixman_image_t* partImage_ = nullptr;
    mutable PixelRect part_;
    mutable std::unique_ptr<DerivedPictures> derived_;
};

// PNG decoding and encoding through libpng. Failures log one line naming the file and return empty.
[[nodiscard]] Ref<Texture> decodePng(const std::vector<std::uint8_t>& bytes, std::string_view name);
// Writes straight-alpha RGBA from premultiplied ARGB32 into a files::TemporaryFile beside `path`,
// then renames it into place, so readers see the old file, the new one or none, never half of one.
[[nodiscard]] bool writePng(const std::filesystem::path& path, int width, int height,
                            const std::uint32_t* premultipliedArgb);
// The same without logging: the reason for a failure goes into `failure`. For threads other than
// the main one, whose failures are logged later on the main thread.
[[nodiscard]] bool writePng(const std::filesystem::path& path, int width, int height,
                            const std::uint32_t* premultipliedArgb, std::string& failure);

namespace textures {
// Pictures are drawn from the pack of this density: 1, or 2 for the 2x pack, whose picture of
// "NAME" is "2x/NAME" on the search path (the 1x picture stands in, with one log line, where a 2x
// one is missing). Changing it empties the cache.
void setPixelsPerPoint(int pixelsPerPoint);
[[nodiscard]] int pixelsPerPoint();
// Pictures are drawn at this many pixels a point: between the packs' densities, or past the 2x
// pack's, each picture is taken from the nearest pack above (the 2x pack past 2) and resampled
// once to it (Texture::resampledTo), so that it is drawn pixel for pixel as a pack's picture is
// at its own density. At 1 and 2 the pack's pictures are drawn as they are, and so they are
// below 1 (drawn scaled). Changing it empties the cache.
void setPictureScale(float pixelsPerPoint);
[[nodiscard]] float pictureScale();
// The cached texture of an asset picture, loading it on first use; null (logged once) on failure.
[[nodiscard]] Ref<Texture> get(std::string_view picture);
// Loads into the cache ahead of use; false when the picture cannot be loaded.
bool preload(std::string_view picture);
// Drops every texture nothing but the cache holds.
void purgeUnused();
// The cache keeps the bytes its pictures store within a budget: after each load, the pictures
// nothing but the cache holds go, those shown longest ago first, until it fits. Pictures something
// shows are never dropped, so while they alone pass the budget the cache stays above it. 0 gives
// back the default of the density, which setPixelsPerPoint and setPictureScale follow until a
// budget is set: room for the largest level's own pictures (about 18 MiB stored at 1x) with the
// loading screen's, so that no level decodes a picture again in the middle of a gesture; a picture
// drawn at s pixels a point has s squared times the pixels (four times at 2x).
inline constexpr std::size_t kDefaultBudget1x = std::size_t(24) << 20;
inline constexpr std::size_t kDefaultBudget2x = 4 * kDefaultBudget1x;
void setByteBudget(std::size_t bytes);
[[nodiscard]] std::size_t byteBudget();
void clear();
[[nodiscard]] bool contains(std::string_view picture);
[[nodiscard]] std::size_t count();
// The bytes the cached textures keep of their pixels (4 bytes a stored pixel), whether or not
// anything else holds them.
[[nodiscard]] std::size_t bytesInUse();
// The part of bytesInUse() of the textures something besides the cache holds.
[[nodiscard]] std::size_t bytesHeldElsewhere();
}  // namespace textures

}  // namespace eng
