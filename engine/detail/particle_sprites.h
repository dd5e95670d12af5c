// The fast way particles are drawn: the particle picture sampled bilinearly straight onto the
// target under the particle's transform, tinted on the way, from a mipmap of the picture when the
// particle is much smaller than it. The mipmaps are kept with their texture, die with it
// and stay within a budget. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace eng::particle_sprites {

// Draws the whole texture onto the square `side` points wide centred on the origin of a space that
// `toPixels` maps to the target's pixels, tinted and faded as particles are, inside the context's
// writable pixels, blended by any factor pair. False when the draw cannot take the fast path (a
// target whose alpha alone is written); the caller then draws it the general way.
[[nodiscard]] bool draw(RenderContext& ctx, const Texture& texture, float side,
                        const Affine& toPixels, Color3B tint, std::uint8_t opacity,
                        BlendFactors factors);

// Off, every particle is drawn the general way (to compare the two paths); on by default.
void setEnabled(bool enabled);
[[nodiscard]] bool enabled();

// The most bytes one texture's mipmaps take; a mipmap past it is not made (a finer one serves).
inline constexpr std::size_t kCacheBudgetBytes = std::size_t(6) << 20;
// Bytes the texture's cache holds now (zero when it has none).
[[nodiscard]] std::size_t cachedBytes(const Texture& texture);

}  // namespace eng::particle_sprites
