// The fast way particles are drawn: the particle picture pre-transformed to a quantised pixel size
// and turn, kept with its texture, and composited untransformed by a tinted blit. A texture's
// cache dies with it and bounds its own bytes. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace eng::particle_sprites {

// Draws the whole texture onto the square `side` points wide centred on the origin of a space that
// `toPixels` maps to the target's pixels, tinted and faded as particles are, inside the context's
// writable pixels. False when the draw cannot take the fast path (a skewed transform, a blend or
// target it does not serve); the caller then draws it the general way.
[[nodiscard]] bool draw(RenderContext& ctx, const Texture& texture, float side,
                        const Affine& toPixels, Color3B tint, std::uint8_t opacity, Blend blend);

// Off, every particle is drawn the general way (to compare the two paths); on by default.
void setEnabled(bool enabled);
[[nodiscard]] bool enabled();

// The most bytes one texture's cache holds; past it the cache starts over.
inline constexpr std::size_t kCacheBudgetBytes = std::size_t(6) << 20;
// Bytes the texture's cache holds now (zero when it has none).
[[nodiscard]] std::size_t cachedBytes(const Texture& texture);

}  // namespace eng::particle_sprites
