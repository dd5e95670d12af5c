// Particle systems: particles made and advanced as the emitter type says. The description is read
// in particle_reader.cpp, systems are kept per file in particle_pool.cpp and drawn in
// particle_drawing.cpp.
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/detail/particle_state.h"
#include "engine/random.h"

namespace eng {

using namespace particle_parts;

namespace {

// Draws a random number even when the variance is zero, so adding, dropping or reordering calls
// shifts the later values of a seeded run. Base 10 with variance 3 gives 7 to 13.
float varied(float base, float variance) { return base + variance * randomMinus1To1(); }

// The system's origin as a particle's `origin` records it.
Vec2 originFor(const ParticleSystem& system, PositionType type) {
    // Free records the world position at the moment of birth, Relative the system's position in
    // its parent's space; Grouped records nothing and leaves the zero below.
    switch (type) {
        case PositionType::Free:
            return system.convertToWorldSpace({0, 0});
        case PositionType::Relative:
            return system.position();
        case PositionType::Grouped:
            break;
    }
    return {0, 0};
}

}  // namespace

Ref<ParticleSystem> ParticleSystem::createEmpty() {
    Ref<ParticleSystem> system = make<ParticleSystem>();
    // Zero and not the endless -1: update() removes a finished system from its parent only when
    // the duration is not negative.
    system->state_->duration = 0;
    system->state_->active = false;
    return system;
}

ParticleSystem::ParticleSystem() : state_(std::make_unique<State>()) {
    schedule(kUpdateTimer, 0, [this](float dt) { update(dt); });
}

// Defined here because the header only declares State, and destroying the unique_ptr needs the
// complete type.
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::reloadPictures() {
    Ref<Texture>& texture = state_->texture;
    if (!texture || !texture->isPackPicture()) return;
    // A failed lookup keeps the old texture, so the system does not lose its picture.
    if (Ref<Texture> reloaded = textures::get(texture->name())) texture = std::move(reloaded);
}

void ParticleSystem::setTexture(Ref<Texture> texture) { state_->texture = std::move(texture); }

bool ParticleSystem::setTexture(std::string_view picture) {
    Ref<Texture> texture = textures::get(picture);
    if (!texture) return false;
    state_->texture = std::move(texture);
    return true;
}

Texture* ParticleSystem::texture() const { return state_->texture.get(); }
int ParticleSystem::aliveCount() const { return int(state_->particles.size()); }
int ParticleSystem::maxParticles() const { return state_->maxParticles; }
float ParticleSystem::duration() const { return state_->duration; }
bool ParticleSystem::isActive() const { return state_->active; }
std::string ParticleSystem::picture() const {
    return state_->texture ? state_->texture->name() : std::string();
}

// Ends emission only. Living particles go on moving and ageing in update(), which removes a finite
// system after the last one dies.
void ParticleSystem::stopSystem() {
    state_->active = false;
    state_->emitCounter = 0;
}

// Living particles vanish at once, and the duration is counted from zero again.
void ParticleSystem::resetSystem() {
    state_->active = true;
    state_->elapsed = 0;
    state_->emitCounter = 0;
    state_->particles.clear();
}

namespace {

Particle makeParticle(const ParticleSystem& system, const ParticleSystem::State& s) {
    const Config& c = s.config;
    Particle p;
    p.life = std::max(0.0f, varied(c.lifespan, c.lifespanVariance));
    // Divisor for the rates below, kept off zero. p.life itself may be zero; update() then drops
    // the particle in the step that made it.
    const float life = std::max(p.life, 1e-6f);
    p.position = {varied(0, c.sourceVarianceX), varied(0, c.sourceVarianceY)};
    p.origin = originFor(system, s.positionType);

    // Braced initialisers run left to right, which fixes the order of the random draws.
    const Color4F start{clamp01(varied(c.startColor.r, c.startColorVariance.r)),
                        clamp01(varied(c.startColor.g, c.startColorVariance.g)),
                        clamp01(varied(c.startColor.b, c.startColorVariance.b)),
                        clamp01(varied(c.startColor.a, c.startColorVariance.a))};
    const Color4F finish{clamp01(varied(c.finishColor.r, c.finishColorVariance.r)),
                         clamp01(varied(c.finishColor.g, c.finishColorVariance.g)),
                         clamp01(varied(c.finishColor.b, c.finishColorVariance.b)),
                         clamp01(varied(c.finishColor.a, c.finishColorVariance.a))};
    p.color = start;
    // Change per second: alpha going from 1 to 0 over a life of 2 seconds gives -0.5.
    p.deltaColor = (finish - start) * (1 / life);

    p.size = std::max(0.0f, varied(c.startSize, c.startSizeVariance));
    // A negative finish size means the particle keeps its birth size; no random number is drawn in
    // that case.
    const float endSize =
        c.finishSize < 0 ? p.size : std::max(0.0f, varied(c.finishSize, c.finishSizeVariance));
    p.deltaSize = (endSize - p.size) / life;

    p.rotation = varied(c.rotationStart, c.rotationStartVariance);
    p.deltaRotation = (varied(c.rotationEnd, c.rotationEndVariance) - p.rotation) / life;

    const float angle = varied(c.angle, c.angleVariance) * kRadiansPerDegree;
    if (s.emitterType == EmitterType::Gravity) {
        const float speed = varied(c.speed, c.speedVariance);
        p.direction = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = varied(c.radialAccel, c.radialAccelVariance);
        p.tangentialAccel = varied(c.tangentialAccel, c.tangentialAccelVariance);
        // The sign turns the counter-clockwise angle of atan2 into a clockwise rotation: a
        // particle heading straight up gets -90 degrees. This replaces the rotation drawn above.
        if (c.rotationIsDir != 0)
            p.rotation = -std::atan2(p.direction.y, p.direction.x) / kRadiansPerDegree;
    } else {
        // The radius runs from the maximum at birth to the minimum at death, so a file whose
        // minimum is the larger one makes particles move outward.
        const float startRadius = varied(c.maxRadius, c.maxRadiusVariance);
        const float endRadius = varied(c.minRadius, c.minRadiusVariance);
        p.centre = p.position;
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        p.radiansPerSecond =
            varied(c.rotatePerSecond, c.rotatePerSecondVariance) * kRadiansPerDegree;
        // Angle 0 lies to the left of the centre: radius 10 gives an offset of (-10, 0). advance()
        // uses the same formula, so the first step does not jump.
        p.position = p.centre + Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
    }
    return p;
}

void advance(Particle& p, const Config& c, EmitterType type, float dt) {
    if (type == EmitterType::Gravity) {
        const float distance = length(p.position);
        // A particle exactly on the origin has no outward direction; the zero vector avoids
        // dividing by zero and leaves gravity as its only acceleration.
        const Vec2 radial = distance > 0 ? p.position / distance : Vec2{};
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel =
            radial * p.radialAccel + tangential * p.tangentialAccel + Vec2{c.gravityX, c.gravityY};
        // Velocity changes before position, so acceleration counts within the same step: from
        // rest, gravity -100 and dt 0.1 give velocity -10 and a move of -1.
        p.direction = p.direction + accel * dt;
        p.position = p.position + p.direction * dt;
        if (c.rotationIsDir != 0)
            p.rotation = -std::atan2(p.direction.y, p.direction.x) / kRadiansPerDegree;
    } else {
        p.angle += p.radiansPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = p.centre + Vec2{-std::cos(p.angle), -std::sin(p.angle)} * p.radius;
    }
    p.color = p.color + p.deltaColor * dt;
    // Rounding over many steps could carry a size shrinking to zero slightly below it.
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    // Skipped when the rotation follows the direction of flight, which was set above.
    if (c.rotationIsDir == 0 || type != EmitterType::Gravity) p.rotation += p.deltaRotation * dt;
}

}  // namespace

void ParticleSystem::update(float dt) {
    State& s = *state_;
    // Written as a negation so that NaN becomes zero along with negative steps.
    if (!(dt > 0)) dt = 0;
    if (s.active) {
        // The floor avoids dividing by zero; a rate of zero then means one particle per million
        // seconds.
        const float interval = 1 / std::max(s.emissionRate, 1e-6f);
        if (int(s.particles.size()) < s.maxParticles) s.emitCounter += dt;
        // At 10 particles a second the interval is 0.1, so a step of 0.25 makes two particles and
        // carries 0.05 over.
        while (int(s.particles.size()) < s.maxParticles && s.emitCounter > interval) {
            s.particles.push_back(makeParticle(*this, s));
            s.emitCounter -= interval;
        }
        // A system that is full carries no credit over into the next frame.
        if (int(s.particles.size()) >= s.maxParticles)
            s.emitCounter = std::min(s.emitCounter, interval);
        s.elapsed += dt;
        // Checked after emission, so the step that passes the duration still emits. A negative
        // duration never ends.
        if (s.duration >= 0 && s.elapsed > s.duration) stopSystem();
    }
    // Particles made in this step are aged and moved by the whole dt too.
    for (std::size_t i = 0; i < s.particles.size();) {
        Particle& p = s.particles[i];
        p.life -= dt;
        if (p.life > 0) {
            advance(p, s.config, s.emitterType, dt);
            ++i;
        } else {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays put because the particle moved in has not been advanced yet.
            p = s.particles.back();
            s.particles.pop_back();
        }
    }
    // A stopped endless system stays with its parent, and so can be started again by
    // resetSystem().
    if (!s.active && s.particles.empty() && s.duration >= 0 && parent()) {
        // The parent may hold the last reference; the system stays alive until this call returns.
        Ref<ParticleSystem> keepAlive(this);
        removeFromParent();
        // A pooled system goes back to its file's picture, so that it does not keep a picture it
        // was given (the card's bursts show the item just chosen) from the texture cache's purge.
        if (s.pooled && s.texture != s.embeddedTexture &&
            (!s.texture || s.texture->name() != s.textureName))
            s.texture = ownTexture(s);
    }
}

}  // namespace eng
