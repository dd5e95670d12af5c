// Drawing targets and the compositor. A Surface is a premultiplied ARGB32 pixman image (the frame
// or a canvas). A RenderContext draws textures into one surface with a blend function, an opacity
// and a transform from design points to the surface's pixels (y up in points, y down in pixels).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace eng {

enum class Blend {
    Normal,    // premultiplied source over destination
    Additive,  // source added to destination
    Erase,     // destination scaled by one minus source alpha
};

// A blend as the factor pair a particle editor writes: result = source x sourceFactor +
// destination x destinationFactor, channel by channel, at most full. Pictures are premultiplied, so
// a source factor of source alpha has been applied already and counts as one.
enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SourceColour,
    OneMinusSourceColour,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    DestinationColour,
    OneMinusDestinationColour,
};

struct BlendFactors {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::OneMinusSourceAlpha;
};

constexpr bool operator==(BlendFactors x, BlendFactors y) {
    return x.source == y.source && x.destination == y.destination;
}

// A pixel coordinate as an int: values far off every surface (and NaN) become a far edge instead
// of a conversion out of int's range.
[[nodiscard]] int pixelCoordinate(float v);

// The one of the three blends that draws `factors` exactly, if one does.
[[nodiscard]] std::optional<Blend> plainBlend(BlendFactors factors);

class Surface {
  public:
    Surface() = default;
    // Sides over kMaxTextureSide leave an empty surface and a log line.
    Surface(int width, int height);
    Surface(Surface&&) noexcept;
    Surface& operator=(Surface&&) noexcept;
    ~Surface();

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] pixman_image_t* image() const { return image_; }
    // A second image over the same pixels for scaled or rotated draws of this surface as a source.
    [[nodiscard]] pixman_image_t* transformableImage() const { return transformable_; }
    // Writable pixels; asking for them counts as a change of the content.
    [[nodiscard]] std::uint32_t* data() {
        touch();
        return pixels_.data();
    }
    [[nodiscard]] const std::uint32_t* data() const { return pixels_.data(); }
    void clear(Color4B colour);
    void clear(const PixelRect& area, Color4B colour);
    // Premultiplied ARGB32 at (x, y), (0, 0) the top-left pixel.
    [[nodiscard]] std::uint32_t pixel(int x, int y) const;
    // The straight-alpha colour at (x, y).
    [[nodiscard]] Color4B colourAt(int x, int y) const;
    // Hands its pixels to `texture` (of its size) and takes the texture's in their place, so that a
    // picture drawn here becomes a texture without a copy. False, and nothing changes, when the
    // sizes differ.
    bool exchangePixels(Texture& texture);
    // Takes `replacement` (as many pixels as its own) in place of its pixels and gives those back.
    [[nodiscard]] std::vector<std::uint32_t> exchangePixels(std::vector<std::uint32_t> replacement);
    // Every pixel becomes the premultiplied `colour` laid over the same pixel of `beneath` with
    // the normal blend, in one pass: a fill over a cached backdrop without copying it first. False,
    // and nothing changes, when the sizes differ.
    bool fillOver(const Surface& beneath, std::uint32_t colour);
    // Synchronous PNG write, as writePng.
    [[nodiscard]] bool savePng(const std::filesystem::path& path) const;
    // Changes whenever the pixels may have changed; no two surfaces ever share a version, so a
    // frame that draws this surface can tell whether it looks as it did.
    [[nodiscard]] std::uint64_t version() const { return version_; }
    void touch();
    // A change of only these pixels (a stamp into a canvas).
    void touch(const PixelRect& area);
    // Writable pixels of which only `area` changes.
    [[nodiscard]] std::uint32_t* pixelsChangedIn(const PixelRect& area) {
        touch(area);
        return pixels_.data();
    }
    // The pixels that may differ from how the surface looked at `version` (empty when none), or
    // nothing when that is no longer known (the whole surface may differ).
    [[nodiscard]] std::optional<PixelRect> changedSince(std::uint64_t version) const;
    // Every pixel outside it is fully transparent: all that was ever drawn into the surface since
    // it was made or cleared transparent. Drawing the surface costs only these pixels.
    [[nodiscard]] const PixelRect& drawnBounds() const { return drawn_; }

  private:
    void makeImages();

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
    pixman_image_t* image_ = nullptr;
    pixman_image_t* transformable_ = nullptr;
    std::uint64_t version_ = 0;
    PixelRect drawn_;
    // The latest changes, newest at changeCount_ - 1 (modulo the ring's size).
    struct Change {
        std::uint64_t version = 0;
        PixelRect area;
    };
    std::array<Change, 16> changes_{};
    std::size_t changeCount_ = 0;
};

// One draw of a frame as it was asked for, with the target pixels it may change: a frame is its
// list of draws, and two frames differ only under the boxes of the draws they do not share.
struct DrawOp {
    enum class Kind : std::uint8_t { Texture, Surface, Fill, Particle };
    Kind kind = Kind::Texture;
    Ref<Texture> texture;  // kept alive while the list is kept, so its address names it
    std::uint64_t textureVersion = 0;
    const Surface* surface = nullptr;
    std::uint64_t surfaceVersion = 0;  // a surface's pixels may change while the draw stays
    PixelRect source;
    Rect localDest;
    Affine transform;  // node to world; for particles, the quad's space to target pixels
    float side = 0;    // particles: the quad's side in points
    std::uint8_t opacity = 255;
    Blend blend = Blend::Normal;
    std::optional<BlendFactors> factors;  // textures drawn by a factor pair none of the blends is,
                                          // and every particle
    bool flipX = false;
    bool alphaOnly = false;
    Color3B tint;
    Color4B colour;  // fills
    std::optional<PixelRect> clip;
    PixelRect box;                 // target pixels the draw may change
    bool untransformed = false;    // pixels copied one to one (no scale, turn or filter)
    bool axisAligned = false;      // textures: translated, scaled or mirrored, but not rotated
    int offsetX = 0, offsetY = 0;  // untransformed: target pixel = picture pixel + offset
    std::uint64_t hash = 0;        // of everything sameDraw compares

    // The same draw of the same picture: equal in everything that decides its pixels, except for
    // the pixels of a drawn surface, which may have changed (compare surfaceVersion).
    [[nodiscard]] bool sameDraw(const DrawOp& other) const;
    // The target pixels that differ from `earlier`, the same draw (sameDraw) of an earlier version
    // of this draw's surface: all of its box unless the surface knows where it changed.
    [[nodiscard]] PixelRect changedSince(const DrawOp& earlier) const;
    // Sets every pixel of `area` without looking at what was there: an opaque picture drawn
    // not rotated (a scaled one is padded at its edges, so it stays opaque), or a picture opaque
    // all over that part of it drawn untransformed; unfaded and untinted over all of the area.
    [[nodiscard]] bool coversOpaquely(const PixelRect& area) const;
    // When all the draw does is lay one colour over every pixel of `whole` with the normal blend
    // (a fill, or a picture of one opaque colour drawn pixel for pixel over it all, faded or
    // not), that colour premultiplied as it lands.
    [[nodiscard]] std::optional<std::uint32_t> solidColourOver(const PixelRect& whole) const;
    void computeHash();
};

class RenderContext {
  public:
    // pointsToPixels maps design points (y up) to the target's pixels (y down).
    RenderContext(Surface& target, const Affine& pointsToPixels);

    // The target, for drawing into it directly: a clear still owed is done first.
    [[nodiscard]] Surface& target() {
        settleClear();
        return target_;
    }
    [[nodiscard]] const Affine& pointsToPixels() const { return pointsToPixels_; }
    // Writes only the alpha channel of the target (and, premultiplied, the colour with it): the
    // blend's alpha result is kept and the colour keeps its straight value. With the erase blend
    // this is exactly the erase result.
    void setAlphaOnly(bool alphaOnly) { alphaOnly_ = alphaOnly; }
    [[nodiscard]] bool alphaOnly() const { return alphaOnly_; }
    // The target pixels draws may change: the whole target unless a clip (a scroll view's window)
    // is set. The clip is also set on the target's pixman image by whoever sets it here.
    void setClip(std::optional<PixelRect> clip);
    [[nodiscard]] const std::optional<PixelRect>& clip() const { return clip_; }
    [[nodiscard]] PixelRect writable() const;

    // The target is to be cleared to `colour` before the first draw into it; a first draw that
    // covers the whole target opaquely replaces its pixels instead, and the clear is saved.
    void clearBeforeFirstDraw(Color4B colour) { owedClear_ = colour; }
    // The clear still owed: none once something was drawn.
    [[nodiscard]] const std::optional<Color4B>& owedClear() const { return owedClear_; }

    // While a list is given, draws are appended to it (with the box they would change) instead of
    // being drawn; replay() draws one later, clipped also to `within`.
    void record(std::vector<DrawOp>* list) { recording_ = list; }
    [[nodiscard]] bool recording() const { return recording_ != nullptr; }
    void replay(const DrawOp& op, const PixelRect& within);
    // A particle of the fast path, recorded with the box its picture covers.
    void recordParticle(const Texture& texture, float side, const Affine& toPixels, Color3B tint,
                        std::uint8_t opacity, BlendFactors factors, const PixelRect& box);

    // Draws the pixels `source` of the texture onto the rectangle `localDest` of a node's space
    // (points, y up) placed by `nodeToWorld`. Only the part inside the texture's opaque bounds
    // costs anything; untransformed draws take the fast path. flipX mirrors inside localDest.
    void drawTexture(const Texture& texture, const PixelRect& source, const Rect& localDest,
                     const Affine& nodeToWorld, std::uint8_t opacity, Blend blend, bool flipX,
                     Color3B tint = {});
    // The same with any factor pair; the pairs of the three blends take their paths, the others a
    // per-pixel one.
    void drawTexture(const Texture& texture, const PixelRect& source, const Rect& localDest,
                     const Affine& nodeToWorld, std::uint8_t opacity, BlendFactors factors,
                     Color3B tint = {});
    // The same for a whole surface (a canvas), every pixel of which may be visible.
    void drawSurface(const Surface& surface, const Rect& localDest, const Affine& nodeToWorld,
                     std::uint8_t opacity, Blend blend, bool flipX);
    // Composites a colour over the whole target (the normal blend), as the fade does.
    void fill(Color4B colour);

  private:
    Surface& target_;
    Affine pointsToPixels_;
    bool alphaOnly_ = false;
    std::optional<PixelRect> clip_;
    std::vector<DrawOp>* recording_ = nullptr;
    std::optional<Color4B> owedClear_;

    void record(DrawOp op, const PixelRect& box);
    void settleClear();
};

}  // namespace eng
