// Particles drawn as tinted, rotated quads of the one picture: through the particle sprites' fast
// path where it serves, else as a texture draw of the render context.
#include <cmath>

#include "engine/detail/particle_sprites.h"
#include "engine/detail/particle_state.h"

namespace eng {

using namespace particle_parts;

void ParticleSystem::draw(RenderContext& ctx, const Affine& world) const {
    const State& s = *state_;
    if (!s.texture || s.particles.empty()) return;
    const Texture& texture = *s.texture;
    const PixelRect source{0, 0, texture.width(), texture.height()};
    const Affine worldToNode = world.inverse();
    const Affine parentToNode = nodeToParent().inverse();
    for (const Particle& p : s.particles) {
        if (p.size <= 0) continue;
        const float alpha = clamp01(p.color.a) * float(opacity()) / 255;
        const auto opacityByte = std::uint8_t(std::lround(alpha * 255));
        if (opacityByte == 0) continue;
        Vec2 at = p.position;
        if (s.positionType == PositionType::Free) at = at + worldToNode.apply(p.origin);
        if (s.positionType == PositionType::Relative) at = at + parentToNode.apply(p.origin);
        const float radians = p.rotation * kRadiansPerDegree;
        const float cs = std::cos(radians), sn = std::sin(radians);
        const Affine placement{cs, -sn, sn, cs, at.x, at.y};  // clockwise turn, then move
        const Color3B tint{std::uint8_t(std::lround(clamp01(p.color.r) * 255)),
                           std::uint8_t(std::lround(clamp01(p.color.g) * 255)),
                           std::uint8_t(std::lround(clamp01(p.color.b) * 255))};
        // Both ways map the quad by the same product, so that they sample alike.
        const Affine nodeToWorld = world * placement;
        if (particle_sprites::draw(ctx, texture, p.size, ctx.pointsToPixels() * nodeToWorld, tint,
                                   opacityByte, s.blend))
            continue;
        const Rect quad{{-p.size / 2, -p.size / 2}, {p.size, p.size}};
        ctx.drawTexture(texture, source, quad, nodeToWorld, opacityByte, s.blend, tint);
    }
}

}  // namespace eng
