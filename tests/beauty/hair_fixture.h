// The fixture of the hair level's tests: the scene run through the scene table, its nodes found by
// the pictures they show, and a player's strokes with the comb or the brush in design points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/game_state.h"
#include "engine/progress_bar.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace vn::test {

inline constexpr eng::Vec2 kCombButton{129, 139};
inline constexpr eng::Vec2 kBrushButton{411, 154};
inline constexpr eng::Vec2 kRibbonButton{648, 132};
inline constexpr eng::Vec2 kNextLevelIn{710, 850};

class HairTest : public GameTest {
  protected:
    void start() { runNamed("Level3Hair"); }

    [[nodiscard]] eng::ProgressBar* bar() const {
        return dynamic_cast<eng::ProgressBar*>(nodeShowing("front.png"));
    }
    [[nodiscard]] float percent() const { return bar()->percentage(); }
    // The hair: the one node at z 10 showing a hair picture.
    [[nodiscard]] std::string hairPicture() const {
        std::string found;
        for (eng::Node* n : nodesOfKind(scene(), "Sprite")) {
            const std::string p = n->picture();
            if (p.rfind("Use_Hair", 0) == 0) found = p;
        }
        return found;
    }
    [[nodiscard]] int burstCount() const {
        return int(nodesOfKind(scene(), "ParticleSystem").size());
    }

    [[nodiscard]] eng::Node* itemButton(int panel, int item) const {
        static constexpr std::string_view kPatterns[] = {"SidePanel_Hair_", "SidePanel_Haircolr_",
                                                         "SidePanel_Ribbin_"};
        return nodeShowing(std::string(kPatterns[panel - 1]) + std::to_string(item) + ".png");
    }
    // Taps item `item` (1 to 6) of panel `panel` once the panel has slid in; the list window
    // shows four rows, so the last two are first scrolled into view.
    void chooseItem(int panel, int item) {
        eng::Node* button = itemButton(panel, item);
        ASSERT_NE(button, nullptr);
        if (item >= 5) {
            const eng::Vec2 from = itemButton(panel, 3)->worldBoundingBox().center();
            drag(from, from + eng::Vec2{0, 300}, 0.5f, 20);
            advance(1.0f);
        }
        tapOn(button);
    }
    // Opens the panel of a tool button and waits out the tool lock and the slide.
    void openPanelWith(eng::Vec2 toolButton) {
        tap(toolButton.x, toolButton.y);
        advance(1.1f);
    }

    // The finger goes down on a tool button; strokes then follow.
    void pickUp(eng::Vec2 toolButton) { down(toolButton.x, toolButton.y); }
    // One stroke with the tool held: two moves, then a pause long enough for one step.
    void strokeAndPause() {
        move(300, 600);
        move(340, 620);
        advance(0.15f);
    }
    // From pick-up to a full bar and the move that completes it, finger still down.
    void fillWith(eng::Vec2 toolButton) {
        pickUp(toolButton);
        for (int i = 0; i < 20; ++i) strokeAndPause();
        move(320, 610);
    }
    void lift() { up(320, 610); }
};

}  // namespace vn::test
