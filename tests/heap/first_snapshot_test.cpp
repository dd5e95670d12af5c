// The first camera tap of a level's visit finds the capture's buffers made: neither the tap's frame
// nor the capture after it asks for a block the size of the frame, which on a tablet is a zero
// fill and thousands of page faults in one frame. The buffers go with the scene.
#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "engine/director.h"
#include "scenes/kit/level_scene.h"
#include "tests/support/game_test.h"
#include "tools/heap_count/heap_count.h"

namespace {

class FirstSnapshotTest : public vn::test::GameTest,
                          public testing::WithParamInterface<std::string_view> {};

TEST_P(FirstSnapshotTest, TheFirstCameraTapAsksForNoFrameSizedBlock) {
    runNamed(GetParam());
    advance(3);  // the camera has popped in
    auto* level = dynamic_cast<vn::LevelScene*>(scene()->layer());
    ASSERT_NE(level, nullptr);
    const std::size_t frameBytes =
        std::size_t(eng::director().frameWidth()) * std::size_t(eng::director().frameHeight()) * 4;
    (void)vn::heap_count::takeLargestBlock();
    tapOn(level->cameraButton);
    advance(1.0f / 60);  // the capture
    EXPECT_LT(vn::heap_count::takeLargestBlock(), frameBytes / 4);
    ASSERT_NE(level->snapFrame, nullptr);
    eng::director().finishPendingSaves();
    advance(1);
    EXPECT_TRUE(level->snapPreview && level->snapPreview->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstSnapshotTest,
                         testing::Values("MakeupView", "Level1Kneeting", "CardDecoration"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
