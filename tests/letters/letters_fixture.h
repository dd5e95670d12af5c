// The fixture of the letter scene tests: beside the game fixture's probes, the one sprite showing a
// picture (its sparkle aside), the particle systems running, and the colours of the screen, of a
// saved snapshot and of a pack picture at a design point.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"
#include "engine/texture.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace vn::test {

class LettersTest : public GameTest {
  protected:
    // The one sprite showing `picture` (a sparkle of the same picture aside); null when none does.
    [[nodiscard]] eng::Node* spriteShowing(std::string_view picture) const {
        std::vector<eng::Node*> sprites;
        for (eng::Node* n : nodesShowing(picture)) {
            if (n->kind() == "Sprite") sprites.push_back(n);
        }
        EXPECT_LE(sprites.size(), 1u) << picture;
        return sprites.empty() ? nullptr : sprites.front();
    }
    [[nodiscard]] std::vector<eng::Node*> particleSystems() const {
        return nodesOfKind(scene(), "ParticleSystem");
    }
    void tapAt(eng::Vec2 p) { tap(p.x, p.y); }

    // Opaque colours as 0xRRGGBB: of the last frame, of a saved snapshot and of a pack picture
    // that fills the design space, at a design point (one pixel per point).
    [[nodiscard]] std::uint32_t screenColour(eng::Vec2 p) const {
        const eng::Color4B c = framePixel(p);
        return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    }
    [[nodiscard]] std::uint32_t savedColour(int number, eng::Vec2 p) const {
        const auto bytes =
            eng::files::readFile(writable / ("screenshot" + std::to_string(number) + ".png"));
        return bytes ? colourAt(eng::decodePng(*bytes, "snapshot"), p) : 0;
    }
    [[nodiscard]] static std::uint32_t pictureColour(std::string_view picture, eng::Vec2 p) {
        const auto bytes = eng::files::readAsset(picture);
        return bytes ? colourAt(eng::decodePng(*bytes, picture), p) : 0;
    }
    // Equal to a couple of steps per channel.
    [[nodiscard]] static bool sameColour(std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2) return false;
        }
        return true;
    }

  private:
    [[nodiscard]] static std::uint32_t colourAt(const eng::Ref<eng::Texture>& t, eng::Vec2 p) {
        if (!t) return 0;
        return t->pixel(int(p.x), t->height() - 1 - int(p.y)) & 0xffffff;
    }
};

}  // namespace vn::test
