// The draw list: what a recording context keeps of each draw, how two draws compare (a hash, then
// every field) and where they differ, and the replay of a recorded draw into a clipped area.
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/detail/particle_sprites.h"
#include "engine/detail/pixel_words.h"
#include "engine/render.h"

namespace eng {
namespace {

// Each channel of `colour` times `factor` / 255, as the compositor fades a picture.
constexpr std::uint32_t fadedPixel(std::uint32_t colour, std::uint32_t factor) {
    // Alpha sits in one of the four bytes and fades with the other three, so a premultiplied pixel
    // stays premultiplied.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= multiplyChannel((colour >> shift) & 0xff, factor) << shift;
    return out;
}

// Sums each field times a weight of its own, then mixes the sum: the products do not wait on one
// another, so a draw's hash takes a few cycles where a chain of mixes took one per field, and
// every draw of every frame is hashed.
class FieldSum {
  public:
    // count_ runs on across calls, so a field's weight depends on its place in the whole sequence,
    // and swapping two unequal values changes the sum. The + 1 lets a zero field still add its
    // weight. One object takes at most as many values as kWeights has entries; computeHash uses up
    // to 30 of the 32.
    template <class... Values>
    void add(Values... values) {
        ((sum_ += (std::uint64_t(values) + 1) * kWeights[count_++]), ...);
    }
    [[nodiscard]] std::uint64_t hash() const {
        // The low bits of a sum of products depend only on the low bits of the fields. The shifts
        // bring the high bits down, and each step can be undone, so different sums keep different
        // hashes.
        std::uint64_t h = sum_;
        h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
        h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
        return h ^ (h >> 31);
    }

  private:
    // Odd and unrelated to one another, one for each field a draw has.
    static constexpr std::array<std::uint64_t, 32> kWeights = [] {
        std::array<std::uint64_t, 32> weights{};
        std::uint64_t state = 0xd1b54a32d192ed03ull;
        for (std::uint64_t& w : weights) {
            state += 0x9e3779b97f4a7c15ull;
            std::uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            // An odd factor has an inverse modulo 2^64, so two draws that differ in just one added
            // value cannot end with the same sum.
            w = (z ^ (z >> 31)) | 1;
        }
        return weights;
    }();
    std::uint64_t sum_ = 0;
    std::size_t count_ = 0;
};

// The hash follows sameDraw's float equality, under which -0 is 0: adding +0 makes -0 into +0 and
// leaves every other value as it is. A copy, not std::bit_cast, which the browser build's library
// lacks.
std::uint32_t bitsOf(float f) {
    const float positiveZero = f + 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &positiveZero, sizeof bits);
    return bits;
}

}  // namespace

void RenderContext::recordParticle(const Texture& texture, float side, const Affine& toPixels,
                                   Color3B tint, std::uint8_t opacity, BlendFactors factors,
                                   const PixelRect& box) {
    DrawOp op;
    op.kind = DrawOp::Kind::Particle;
    // Ref takes a non-const pointer, hence the cast. The version stored next separates two draws
    // of the same texture object made before and after its version changed.
    op.texture = Ref<Texture>(const_cast<Texture*>(&texture));
    op.textureVersion = texture.version();
    op.side = side;
    op.transform = toPixels;
    op.tint = tint;
    op.opacity = opacity;
    op.factors = factors;
    record(std::move(op), box);
}

// Needs recording_ to be set. A draw whose box is empty once cut to the writable area leaves no
// entry in the list.
void RenderContext::record(DrawOp op, const PixelRect& box) {
    op.box = intersect(box, writable());
    if (op.box.empty()) return;
    op.alphaOnly = alphaOnly_;
    op.clip = clip_;
    // Must follow the box, alphaOnly and clip assignments, since the hash covers all three; the
    // move into the list comes last.
    op.computeHash();
    recording_->push_back(std::move(op));
}

// The op's box only decides whether to skip; what limits the drawing is the region set as the
// clip. With `within` {0,0,100,100} and a clip of {50,0,100,100} the region is {50,0,50,100}, so
// an op whose box is {0,0,40,40} is skipped. The context's clip and alphaOnly_ are not restored
// afterwards: they stay as the last replayed op set them.
void RenderContext::replay(const DrawOp& op, const PixelRect& within) {
    const PixelRect region = op.clip ? intersect(*op.clip, within) : within;
    if (region.empty() || intersect(region, op.box).empty()) return;
    setClip(region);
    alphaOnly_ = op.alphaOnly;
    switch (op.kind) {
        case DrawOp::Kind::Texture:
            // Explicit factors take precedence; op.blend is read only when there are none.
            if (op.factors)
                drawTexture(*op.texture, op.source, op.localDest, op.transform, op.opacity,
                            *op.factors, op.tint);
            else
                drawTexture(*op.texture, op.source, op.localDest, op.transform, op.opacity,
                            op.blend, op.flipX, op.tint);
            break;
        case DrawOp::Kind::Surface:
            drawSurface(*op.surface, op.localDest, op.transform, op.opacity, op.blend, op.flipX);
            break;
        case DrawOp::Kind::Fill:
            fill(op.colour);
            break;
        // recordParticle always sets the factors, so the default pair serves only an op filled in
        // some other way.
        case DrawOp::Kind::Particle:
            (void)particle_sprites::draw(*this, *op.texture, op.side, op.transform, op.tint,
                                         op.opacity, op.factors.value_or(BlendFactors{}));
            break;
    }
}

// Meant for two ops that already match under sameDraw, which ignores surfaceVersion: this finds
// the area where the same surface now shows other pixels. An empty rectangle means no such change.
PixelRect DrawOp::changedSince(const DrawOp& earlier) const {
    if (kind != Kind::Surface || surfaceVersion == earlier.surfaceVersion) return {};
    // Only a plain offset lets a surface rectangle be moved straight into the target, so any other
    // placement reports the whole box, as does a surface that cannot name its changed part.
    if (!untransformed) return box;
    const std::optional<PixelRect> changed = surface->changedSince(earlier.surfaceVersion);
    if (!changed) return box;
    // With offsets 100 and 50, a change at {5,6,10,10} in the surface lands at {105,56,10,10},
    // then is cut to what the draw really touched.
    return intersect({changed->x + offsetX, changed->y + offsetY, changed->width, changed->height},
                     box);
}

// A cautious test: false means only that cover was not shown, as for every fill and surface draw.
// The clip and the box must each contain the whole area, which is what comparing the intersection
// with the area checks.
bool DrawOp::coversOpaquely(const PixelRect& area) const {
    if (kind != Kind::Texture || opacity != 255 || blend != Blend::Normal || factors ||
        !(tint == Color3B{}) || alphaOnly || (clip && intersect(*clip, area) != area) ||
        intersect(box, area) != area)
        return false;
    // A fully opaque texture may be scaled but not rotated, since a turned picture leaves the
    // corners of the rectangle around it bare.
    if (texture->isOpaque()) return axisAligned;
    // A partly transparent texture can still cover the area if the texels beneath it are opaque.
    // Subtracting the offsets gives texture coordinates: area {110,60,8,8} with offsets 100 and 50
    // asks about {10,10,8,8}.
    return untransformed &&
           texture->opaqueOver({area.x - offsetX, area.y - offsetY, area.width, area.height});
}

// The colour returned is premultiplied and may be translucent, through a fill's own alpha or a
// texture's opacity. The box must equal `whole` exactly, while the clip need only contain it.
std::optional<std::uint32_t> DrawOp::solidColourOver(const PixelRect& whole) const {
    if (blend != Blend::Normal || factors || alphaOnly || !(tint == Color3B{}) || box != whole ||
        (clip && intersect(*clip, whole) != whole))
        return std::nullopt;
    if (kind == Kind::Fill) return premultiplied(colour);
    if (kind != Kind::Texture || !untransformed || !texture->isOpaqueUniform()) return std::nullopt;
    // All pixels are alike, so the first stands for the rest. For example, 0xffff0000 at opacity
    // 128 gives 0x80800000.
    return fadedPixel(texture->storedPixels()[0], opacity);
}

bool DrawOp::sameDraw(const DrawOp& o) const {
    const auto sameAffine = [](const Affine& a, const Affine& b) {
        return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
    };
    // The hash goes first, so most unequal draws are settled by one comparison; the fields then
    // rule out collisions. Both ops need computeHash to have run. A NaN in any compared float
    // makes a draw unequal even to itself.
    return hash == o.hash && kind == o.kind && texture.get() == o.texture.get() &&
           textureVersion == o.textureVersion && surface == o.surface && source == o.source &&
           localDest.origin.x == o.localDest.origin.x &&
           localDest.origin.y == o.localDest.origin.y &&
           localDest.size.width == o.localDest.size.width &&
           localDest.size.height == o.localDest.size.height && sameAffine(transform, o.transform) &&
           side == o.side && opacity == o.opacity && blend == o.blend && factors == o.factors &&
           flipX == o.flipX && alphaOnly == o.alphaOnly && tint == o.tint &&
           colour.r == o.colour.r && colour.g == o.colour.g && colour.b == o.colour.b &&
           colour.a == o.colour.a && clip == o.clip && box == o.box;
}

// Feeds in the same fields that sameDraw compares. A field added here alone would make draws that
// sameDraw should match differ by hash, so the two lists must change together.
void DrawOp::computeHash() {
    FieldSum h;
    h.add(std::uint64_t(kind), reinterpret_cast<std::uintptr_t>(texture.get()), textureVersion,
          reinterpret_cast<std::uintptr_t>(surface));
    h.add(std::uint32_t(source.x), std::uint32_t(source.y), std::uint32_t(source.width),
          std::uint32_t(source.height), std::uint32_t(box.x), std::uint32_t(box.y),
          std::uint32_t(box.width), std::uint32_t(box.height));
    h.add(bitsOf(localDest.origin.x), bitsOf(localDest.origin.y), bitsOf(localDest.size.width),
          bitsOf(localDest.size.height), bitsOf(transform.a), bitsOf(transform.b),
          bitsOf(transform.c), bitsOf(transform.d), bitsOf(transform.tx), bitsOf(transform.ty),
          bitsOf(side));
    // Small fields share one word at separate bit positions, costing one weight instead of seven.
    // Opacity 255 with flipX set and the rest zero packs to 0x100ff.
    h.add(std::uint64_t(opacity) | std::uint64_t(blend) << 8 | std::uint64_t(flipX) << 16 |
          std::uint64_t(alphaOnly) << 17 | std::uint64_t(tint.r) << 24 |
          std::uint64_t(tint.g) << 32 | std::uint64_t(tint.b) << 40);
    h.add(std::uint64_t(colour.r) | std::uint64_t(colour.g) << 8 | std::uint64_t(colour.b) << 16 |
          std::uint64_t(colour.a) << 24);
    // Absent options add nothing, so the clip's weights start at index 26 after factors and at 25
    // without them. sameDraw compares both optionals themselves, so a chance match between the two
    // layouts does no harm.
    if (factors) h.add(std::uint64_t(factors->source) << 8 | std::uint64_t(factors->destination));
    if (clip)
        h.add(std::uint32_t(clip->x), std::uint32_t(clip->y), std::uint32_t(clip->width),
              std::uint32_t(clip->height));
    hash = h.hash();
}

}  // namespace eng
