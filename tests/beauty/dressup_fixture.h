// The fixture of the dress-up scene tests: runs the scene with the globals the earlier levels would
// have left, taps its main buttons where a child would (a little off their centres), chooses items
// as the item lists report them, and counts the particle systems in the scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/button.h"
#include "scenes/beauty/dressup_view.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace vn::test {

class DressupTest : public GameTest {
  protected:
    // Runs a new dress-up scene and forgets what it played while starting.
    DressupView* start() {
        runNamed("DressupView");
        audio.clear();
        return view();
    }
    [[nodiscard]] DressupView* view() const { return layerAs<DressupView>(); }

    // Long enough for the eighth main button to have popped in.
    void waitForMainButtons() { advance(2.5f); }
    // The design point of main button k, a few points off its centre.
    [[nodiscard]] static eng::Vec2 mainButtonPoint(int k) {
        return {86, 755 - 100.0f * float(k - 1) + 5};
    }
    void tapMainButton(int k) {
        const eng::Vec2 p = mainButtonPoint(k);
        tap(p.x, p.y);
    }
    // The item list reports a finished tap on item `item` (1 to 6) of `panel`.
    void choose(int panel, int item) {
        DressupView* v = view();
        v->event(*v->itemButtons[std::size_t(panel)][std::size_t(item - 1)],
                 eng::Button::TouchEvent::Ended);
    }

    [[nodiscard]] int particleSystems(std::string_view texture = {}) const {
        int n = 0;
        for (eng::Node* node : nodesOfKind(scene(), "ParticleSystem"))
            n += texture.empty() || node->picture() == texture;
        return n;
    }
};

}  // namespace vn::test
