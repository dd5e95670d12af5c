// Particle systems read from Particle Designer property lists: gravity and radius emitters with
// variances drawn from the engine's seedable random, free or relative positions, a texture file or
// the embedded one (base64, optionally gzip; PNG or TIFF), and the file's blend factor pair (GL's
// 0, 1, 768 to 775) drawn on premultiplied pictures. A finite system removes itself once its last
// particle has died. Bad files log one line and give capped sane defaults (count also lowered when
// the particles would cover more than 16 screens a frame), or an empty system when nothing reads.
// Ignored on purpose: yCoordFlipped (values are read y-up), absolutePosition (scenes place each
// system) and configName (the editor's label).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"

namespace eng {

inline constexpr int kMaxParticles = 10000;
inline constexpr std::size_t kMaxEmbeddedTextureBytes = 16u << 20;

class ParticleSystem : public Node {
  public:
    // The system starts at the file's source position. A file that is missing or unreadable as a
    // property list gives an empty system (one log line) that emits nothing and leaves its parent
    // on its first step, so callers never hold null. A system of the same file that has finished
    // and that nothing else holds any more is started again instead of a new one being made.
    [[nodiscard]] static Ref<ParticleSystem> create(std::string_view plistFile);
    // The same from a description already read; `plistFile` names it in log lines and is where a
    // texture file is looked for beside it.
    [[nodiscard]] static Ref<ParticleSystem> fromDescription(const std::vector<std::uint8_t>& bytes,
                                                             std::string_view plistFile);
    // A finished system without particles.
    [[nodiscard]] static Ref<ParticleSystem> createEmpty();
    ParticleSystem();
    ~ParticleSystem() override;

    // Replaces the particle picture; a finite system made by create() goes back to its file's
    // picture when it finishes.
    void setTexture(Ref<Texture> texture);
    bool setTexture(std::string_view picture);
    [[nodiscard]] Texture* texture() const;

    [[nodiscard]] int aliveCount() const;
    [[nodiscard]] int maxParticles() const;
    [[nodiscard]] float duration() const;  // -1 for endless
    [[nodiscard]] bool isActive() const;   // still emitting
    void stopSystem();
    void resetSystem();

    // Advances the simulation; a per-frame timer on the system calls it.
    void update(float dt);

    void draw(RenderContext& ctx, const Affine& world) const override;
    void reloadPictures() override;
    [[nodiscard]] std::string_view kind() const override { return "ParticleSystem"; }
    [[nodiscard]] std::string picture() const override;

    struct State;

  private:
    // Back as create() makes it, for a finished system that nothing but its pool holds.
    void startAgain();

    std::unique_ptr<State> state_;
};

}  // namespace eng
