// What the particle system's parts share (particles.cpp, the simulation; particle_reader.cpp, the
// description's keys; particle_pool.cpp, the systems kept per file; particle_drawing.cpp): the
// description as read, one particle, and a system's state. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/detail/plist.h"
#include "engine/math.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace eng::particle_parts {

inline constexpr std::string_view kUpdateTimer = "particles.update";
inline constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
// Speeds, distances and accelerations beyond this are nonsense and would overflow to infinity.
inline constexpr float kMaxMagnitude = 1e6f;
inline constexpr float kMaxSeconds = 1e4f;

enum class EmitterType { Gravity = 0, Radius = 1 };
// Free: particles stay where they were emitted when the system moves (in the scene's space).
// Relative: the same in the parent's space. Grouped: particles move with the system.
enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;
};
inline Color4F operator+(Color4F x, Color4F y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Color4F operator-(Color4F x, Color4F y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
inline Color4F operator*(Color4F x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }

// Everything a description sets, in the units of the file: seconds, points, degrees, colour
// channels 0..1, OpenGL blend factor numbers.
struct Config {
    float maxParticles = 100, duration = 1, emitterType = 0, emissionRate = 0, positionType = 0;
    float lifespan = 1, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;
    float sourceX = 0, sourceY = 0, sourceVarianceX = 0, sourceVarianceY = 0;
    float gravityX = 0, gravityY = 0, speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0, tangentialAccel = 0,
          tangentialAccelVariance = 0;
    float rotationIsDir = 0;
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance, finishColor{1, 1, 1, 0},
        finishColorVariance;
    float startSize = 32, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    float blendSource = 1, blendDestination = 771;
};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

struct Particle {
    Vec2 position;  // relative to the system, before the position-type shift
    Vec2 origin;    // where the system was when it emitted this particle (see PositionType)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float life = 0;
    // gravity emitters
    Vec2 direction;
    float radialAccel = 0, tangentialAccel = 0;
    // radius emitters
    Vec2 centre;
    float angle = 0, radiansPerSecond = 0, radius = 0, deltaRadius = 0;
};

// The keys of `dict` read into `config`, noting every value that had to be replaced or capped.
void readConfig(const plist::Dict& dict, Config& config, std::vector<std::string>& notes);
// The file's factor pair; a number that names no factor makes the whole pair the normal blend.
[[nodiscard]] BlendFactors blendOf(const Config& config, std::vector<std::string>& notes);
// The count lowered so that the particles at their largest cover a bounded area a frame.
[[nodiscard]] int boundedCount(const Config& c, int count, std::vector<std::string>& notes);

}  // namespace eng::particle_parts

namespace eng {

struct ParticleSystem::State {
    using Config = particle_parts::Config;
    using EmitterType = particle_parts::EmitterType;
    using PositionType = particle_parts::PositionType;
    using Particle = particle_parts::Particle;

    Config config;
    EmitterType emitterType = EmitterType::Gravity;
    PositionType positionType = PositionType::Free;
    BlendFactors blend;
    int maxParticles = 0;
    float emissionRate = 0;  // particles per second
    float duration = -1;
    Ref<Texture> texture;
    // The description's own picture, to start again with: its file name in the texture cache, or
    // the embedded picture when it has none.
    std::string textureName;
    Ref<Texture> embeddedTexture;
    std::vector<Particle> particles;
    float emitCounter = 0, elapsed = 0;
    bool active = true;
    bool pooled = false;  // kept by its file's pool to be started again
};

// The picture the system's file names, as the texture cache has it now.
[[nodiscard]] Ref<Texture> ownTexture(const ParticleSystem::State& s);

}  // namespace eng
