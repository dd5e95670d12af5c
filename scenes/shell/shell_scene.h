// What the shell's scenes (main menu, loading screen, level map) share: building a scene around a
// freshly initialised layer, the design-to-screen scale factors, and the guarded tap sound.
#pragma once

#include <string_view>

#include "app/game_state.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layer.h"

namespace vn {

// A scene holding a new T named `name`; a layer that fails to initialise is left out.
template <class T>
[[nodiscard]] eng::Ref<eng::Scene> sceneWithLayer(std::string_view name) {
    auto layer = eng::make<T>();
    if (!layer->init()) return eng::Scene::create();
    return eng::Scene::create(std::move(layer), name);
}

// sx = visible width / 768, sy = visible height / 1024, and their mean for buttons.
struct ScreenScale {
    float sx = 1, sy = 1;
    [[nodiscard]] float avg() const { return (sx + sy) / 2; }
    [[nodiscard]] eng::Vec2 at(float x, float y) const { return {x * sx, y * sy}; }
    [[nodiscard]] static ScreenScale ofVisibleSize() {
        const eng::Size visible = eng::director().visibleSize();
        return {visible.width / 768, visible.height / 1024};
    }
};

inline void playGuardedEffect(std::string_view file) {
    if (MUSIC == 1) eng::audio().playEffect(file);
}

}  // namespace vn
