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
    [[nodiscard]] eng::ProgressBar* barShowing(std::string_view picture) const {
        return dynamic_cast<eng::ProgressBar*>(nodeShowing(picture));
    }
    [[nodiscard]] int countOfKind(std::string_view kind) const {
        return int(nodesOfKind(scene(), kind).size());
    }
};

}  // namespace vn::test
