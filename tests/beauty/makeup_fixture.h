// The fixture of the makeup scene tests: runs MakeupView, finds its nodes by the picture they show
// as a player would, and plays the level's gestures in design points: the arrows, a tool button,
// an item of the panel that slid in (scrolling the list when the item lies below its window), and a
// stroke with a loaded tool.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scroll_view.h"
#include "scenes/beauty/makeup_view.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace vn::test {

// Where the fingers go, in design points.
inline constexpr eng::Vec2 kNextArrow{686, 70};
inline constexpr eng::Vec2 kPrevArrow{73, 70};

// The bottom-bar pictures of the tool buttons 1 to 8 and the brushes 1 to 4.
inline const std::vector<std::string> kToolButtons = {"",
                                                      "btmtool1_eyebrow.png",
                                                      "btmtool2_blusherbox.png",
                                                      "btmtool3_eyeshade.png",
                                                      "btmtool5_eyelinercap.png",
                                                      "btmtool4_maskarabottel.png",
                                                      "btmtool6_lips.png",
                                                      "btmtool7_eyeball.png",
                                                      "btmtool9_earring.png"};
inline const std::vector<std::string> kBrushes = {
    "", "btmtool2_blushbrush.png", "btmtool3_eyeshadebrush.png", "btmtool5_eyelinerebrush.png",
    "btmtool4_maskarabrush.png"};

class MakeupTest : public GameTest {
  protected:
    // Runs the level and waits until the arrows have grown and tool 1 has come in.
    MakeupView* start() {
        runNamed("MakeupView");
        advance(1.4f);
        return view();
    }
    [[nodiscard]] MakeupView* view() const { return layerAs<MakeupView>(); }

    [[nodiscard]] eng::Node* toolButton(int n) const { return nodeShowing(kToolButtons[n]); }
    [[nodiscard]] eng::Node* brush(int n) const { return nodeShowing(kBrushes[n]); }
    [[nodiscard]] int countOfKind(std::string_view kind) const {
        return int(nodesOfKind(scene(), kind).size());
    }

    // The arrow tap, then the 1 s lock and the moves of the step run out.
    void next() {
        tap(kNextArrow.x, kNextArrow.y);
        advance(1.05f);
    }
    void prev() {
        tap(kPrevArrow.x, kPrevArrow.y);
        advance(1.05f);
    }
    void stepTo(int step) {
        while (view()->step() < step) next();
        while (view()->step() > step) prev();
    }
    // Taps tool button n and waits until its panel is in and the locks are off.
    void openPanel(int n) {
        tapOn(toolButton(n));
        advance(1.1f);
    }
    // Taps item `item` of the panel that is in, scrolling its list first when the item lies
    // below the list's window.
    void chooseItem(int panel, int item) {
        MakeupView* v = view();
        eng::Button* button = v->itemButtons[panel][item];
        eng::ScrollView* list = v->itemLists[panel];
        for (int tries = 0; tries < 4 && !visibleInList(*button); ++tries) {
            const eng::Vec2 c = list->worldBoundingBox().center();
            drag(c, {c.x, c.y + 150}, 0.3f);
            advance(3.0f);
        }
        tapOn(button);
    }
    // Opens the panel of tool n and chooses the item there.
    void choose(int panel, int item) {
        openPanel(panel);
        chooseItem(panel, item);
    }
    // Picks the tool up at `from`, drags it through `via` and lifts it at the last point; a
    // move every frame, as a finger gives them.
    void stroke(eng::Vec2 from, const std::vector<eng::Vec2>& via) {
        down(from.x, from.y);
        eng::Vec2 at = from;
        for (const eng::Vec2 to : via) {
            for (int i = 1; i <= 8; ++i) {
                const float f = float(i) / 8;
                move(at.x + (to.x - at.x) * f, at.y + (to.y - at.y) * f);
            }
            at = to;
        }
        up(at.x, at.y);
    }
    [[nodiscard]] static eng::Vec2 centreOf(const eng::Node* node) {
        return node->worldBoundingBox().center();
    }

  private:
    static bool visibleInList(const eng::Node& button) {
        return eng::ScrollView::insideEnclosingWindows(button, button.worldBoundingBox().center());
    }
};

// Positions compared to a tenth of a point: actions land exactly, scaled layouts round a little.
#define EXPECT_AT(node, px, py) vn::test::expectAt((node), {(px), (py)}, #node, 0.1f)

}  // namespace vn::test
