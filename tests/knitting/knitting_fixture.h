// The fixture of the knitting scene tests: finds the scene's nodes by the picture they show, as a
// player would, and plays strokes and taps in design points.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/layer.h"
#include "engine/progress_bar.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace vn::test {

class KnittingTest : public GameTest {
  protected:
    // Every node under the running scene showing `picture`, in drawing order.
    [[nodiscard]] std::vector<eng::Node*> nodesShowing(std::string_view picture) const {
        return vn::test::nodesShowing(scene(), picture);
    }
    // The one node showing `picture`; fails the test when there is not exactly one.
    [[nodiscard]] eng::Node* nodeShowing(std::string_view picture) const {
        const auto found = nodesShowing(picture);
        EXPECT_EQ(found.size(), 1u) << picture;
        return found.empty() ? nullptr : found.front();
    }
    [[nodiscard]] eng::ProgressBar* barShowing(std::string_view picture) const {
        return dynamic_cast<eng::ProgressBar*>(nodeShowing(picture));
    }
    [[nodiscard]] int countOfKind(std::string_view kind) const {
        return int(nodesOfKind(scene(), kind).size());
    }
    [[nodiscard]] int effectCount(std::string_view file) const {
        int n = 0;
        for (const auto& e : audio.effects()) n += e == file;
        return n;
    }
};

// Positions compared to a tenth of a point: actions land exactly, scaled layouts round a little.
#define EXPECT_AT(node, px, py) vn::test::expectAt((node), {(px), (py)}, #node, 0.1f)

}  // namespace vn::test
