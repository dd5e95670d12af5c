// What every scene of the game shares: a scene built around a freshly initialised layer, the
// design-to-screen scale with sprites placed in design points, the guarded sounds and the sound
// switch, numbered picture names, particle bursts and the buttons' attention wobble. Free functions
// and a value type; they add nodes to the tree the caller names and keep nothing themselves.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/action.h"
#include "engine/layer.h"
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

// The middle of the 768 x 1024 design space.
inline constexpr eng::Vec2 kDesignCentre{384, 512};

// sx = visible width / 768, sy = visible height / 1024, and their mean for buttons.
struct ScreenScale {
    float sx = 1, sy = 1;
    [[nodiscard]] float avg() const { return (sx + sy) / 2; }
    [[nodiscard]] eng::Vec2 at(float x, float y) const { return {x * sx, y * sy}; }
    [[nodiscard]] eng::Vec2 at(eng::Vec2 design) const { return at(design.x, design.y); }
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

// `pattern` with each "%d" replaced by the next of `numbers`, in order ("Pattern_%d_%d.png").
[[nodiscard]] std::string numberedName(std::string_view pattern,
                                       std::initializer_list<int> numbers);

// The particle system of `plist` at the design point on `parent`, scaled (sx, sy), at z 150 over
// the scene. A file that cannot be read adds nothing (the engine has logged it).
void addBurst(eng::Node& parent, std::string_view plist, eng::Vec2 design, const ScreenScale& s);

// One step of the wobble: scale factors of sx and sy.
struct ScalePair {
    float x, y;
};
// Repeated for ever: a wait, a 0.1 s scale-to for each pair, then one to endFactor x avg().
[[nodiscard]] eng::ActionRef wobble(float wait, std::initializer_list<ScalePair> pairs,
                                    const ScreenScale& s, float endFactor = 1);

}  // namespace vn
