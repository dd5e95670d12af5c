// What every scene of the game shares: a scene built around a freshly initialised layer, the
// design-to-screen scale with sprites placed in design points, the guarded sounds and the sound
// switch, numbered picture names, particle bursts and the buttons' attention wobble. Free functions
// and a value type; they add nodes to the tree the caller names and keep nothing themselves.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/action.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sprite.h"

namespace vn {

// A scene named `name` holding `layer` once its init() succeeds; a scene without a layer when it
// fails.
template <class T>
[[nodiscard]] eng::Ref<eng::Scene> sceneWithLayer(eng::Ref<T> layer, std::string_view name) {
    if (!layer->init()) return eng::Scene::create();
    return eng::Scene::create(std::move(layer), name);
}

template <class T>
[[nodiscard]] eng::Ref<eng::Scene> sceneWithLayer(std::string_view name) {
    return sceneWithLayer(eng::make<T>(), name);
}

// A scale per axis (scale x, scale y), or one step of a wobble as factors of sx and sy.
struct ScalePair {
    float x, y;
};

// The middle of the 768 x 1024 design space.
inline constexpr eng::Vec2 kDesignCentre{384, 512};

// sx = visible width / 768, sy = visible height / 1024, and their mean for buttons.
struct ScreenScale {
    float sx = 1, sy = 1;
    [[nodiscard]] float avg() const { return (sx + sy) / 2; }
    [[nodiscard]] eng::Vec2 at(float x, float y) const { return {x * sx, y * sy}; }
    [[nodiscard]] eng::Vec2 at(eng::Vec2 design) const { return at(design.x, design.y); }
    // (f·sx, f·sy), and the single button scale f·avg on both axes.
    [[nodiscard]] ScalePair scaleXY(float f = 1) const { return {f * sx, f * sy}; }
    [[nodiscard]] ScalePair uniform(float f = 1) const { return {f * avg(), f * avg()}; }
    [[nodiscard]] static ScreenScale ofVisibleSize();
    // A sprite of `picture` added to `parent` at z, at the design point, scaled (sx, sy).
    eng::Sprite* addSprite(eng::Node& parent, std::string_view picture, eng::Vec2 design,
                           int z = 0) const;
};

inline constexpr std::string_view kTapSound = "tapbutton.mp3";

// Plays the effect once, only while MUSIC is 1.
void playGuardedEffect(std::string_view file);
// Flips MUSIC and sets the music volume to match (0, or kMusicOnVolume of app/routing.h); true when
// sound is now on.
bool toggleMusic();

// A picture's file name held in place, so that naming the picture a tap brings costs no heap. A
// name longer than it holds is cut, and then names no picture (the texture cache logs it).
class PictureName {
  public:
    static constexpr std::size_t kCapacity = 96;
    void append(std::string_view text);
    [[nodiscard]] std::string_view view() const { return {chars_.data(), size_}; }
    operator std::string_view() const { return view(); }

  private:
    std::array<char, kCapacity> chars_{};
    std::size_t size_ = 0;
};

// `pattern` with each "%d" replaced by the next of `numbers`, in order ("Pattern_%d_%d.png").
[[nodiscard]] PictureName numberedName(std::string_view pattern,
                                       std::initializer_list<int> numbers);

// The particle system of `plist` at the design point on `parent`, scaled scaleFactor·(sx, sy), at
// z 150 over the scene; returned for a scene that keeps it. Keep it in a Ref: a finished burst
// leaves the tree by itself, and the Ref keeps a removed system valid. An unreadable file gives an
// empty system (logged by the engine).
eng::Ref<eng::ParticleSystem> addBurst(eng::Node& parent, std::string_view plist, eng::Vec2 design,
                                       const ScreenScale& s, float scaleFactor = 1);
// Takes `kept` out of the tree if it is still there and puts a new burst in its place.
void replaceBurst(eng::Ref<eng::ParticleSystem>& kept, eng::Node& parent, std::string_view plist,
                  eng::Vec2 design, const ScreenScale& s, float scaleFactor = 1);

inline constexpr float kPressSeconds = 0.2f;
// The press pulse: scale-to `pressed` in `seconds`, then scale-to `rest` in `seconds`. Other
// actions on the node keep running.
void pressPulse(eng::Node* node, ScalePair pressed, ScalePair rest, float seconds = kPressSeconds);
// The same to factor × rest and back to rest.
void pressPulse(eng::Node* node, float factor, ScalePair rest, float seconds = kPressSeconds);

// The more-games tap once the caller's checks passed: the press pulse to factor × avg and back, the
// tap sound, a 360° turn in 1 s where asked, then "moreshow" to the host. The caller keeps its own
// lock and re-enable timer.
void moreGamesTapped(eng::Node* button, float pressFactor, bool spin, const ScreenScale& s);
// Repeated for ever: a wait, a 0.1 s scale-to for each pair, then one to endFactor x avg().
[[nodiscard]] eng::ActionRef wobble(float wait, std::initializer_list<ScalePair> pairs,
                                    const ScreenScale& s, float endFactor = 1);

}  // namespace vn
