// Particle systems read from Particle Designer property lists (XML plist): gravity and radius
// emitters, colours, sizes and spins with variances (drawn from the engine's seedable random),
// blend functions, position types (free by default: particles stay where they were emitted when
// the system moves), and a texture from the named file (beside the description or on the search
// path) or else the embedded one (base64, optionally gzip, PNG or TIFF). The system steps itself
// from a per-frame timer while it is in the running scene. A finite system stops emitting after its
// duration and removes itself from its parent once its last particle has died; an endless one goes
// on. Bad files log one line and give a system with sane defaults, capped in count and texture
// size, or an empty system when nothing can be read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/texture.h"

namespace eng {

inline constexpr int kMaxParticles = 10000;
inline constexpr std::size_t kMaxEmbeddedTextureBytes = 16u << 20;

class ParticleSystem : public Node {
  public:
    // The system starts at the file's source position. A file that is missing or unreadable as a
    // property list gives an empty system (one log line) that emits nothing and leaves its parent
    // on its first step, so callers never hold null.
    [[nodiscard]] static Ref<ParticleSystem> create(std::string_view plistFile);
    // A finished system without particles.
    [[nodiscard]] static Ref<ParticleSystem> createEmpty();
    ParticleSystem();
    ~ParticleSystem() override;

    // Replaces the particle picture.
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
    [[nodiscard]] std::string_view kind() const override { return "ParticleSystem"; }
    [[nodiscard]] std::string picture() const override;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace eng
