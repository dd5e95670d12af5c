// Every shell scene maps the 768 x 1024 design onto the visible size: positions times (sx, sy),
// pictures scaled by (sx, sy), buttons by their mean.
#include <gtest/gtest.h>

#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace {

// One picture and the place it has in the 768 x 1024 design, from which the test works out the
// expected position and scale.
struct Placement {
    const char* scene;
    const char* picture;
    eng::Vec2 design;
    bool buttonScale;  // (sx + sy) / 2 instead of (sx, sy)
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.scene << ' ' << p.picture; }

struct VisibleSize {
    // Becomes the start of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    eng::Size size;
};

void PrintTo(const VisibleSize& v, std::ostream* os) { *os << v.name; }

// Runs each of the three sizes against each of the seven placements, 21 cases in all.
class ScaleTest : public vn::test::GameTest,
                  public ::testing::WithParamInterface<std::tuple<VisibleSize, Placement>> {};

TEST_P(ScaleTest, DesignPointsAndScalesFollowTheVisibleSize) {
    const auto& [visible, placement] = GetParam();
    // Has to come before the scene runs, as it restarts the director and the scene is built for
    // the size it then finds.
    setVisibleSize(visible.size);
    runNamed(placement.scene);
    // At 768 x 1365, sx is 1 and sy about 1.333. The sound button at (704, 852) should then stand
    // at y 1135.72 with both scales at about 1.1665, while a plain picture gets 1 and 1.333.
    const float sx = visible.size.width / 768, sy = visible.size.height / 1024;
    const eng::Node* node = vn::test::nodeShowing(scene(), placement.picture);
    EXPECT_NEAR(node->position().x, placement.design.x * sx, 0.01f);
    EXPECT_NEAR(node->position().y, placement.design.y * sy, 0.01f);
    if (placement.buttonScale) {
        EXPECT_NEAR(node->scaleX(), (sx + sy) / 2, 0.001f);
        EXPECT_NEAR(node->scaleY(), (sx + sy) / 2, 0.001f);
    } else {
        EXPECT_NEAR(node->scaleX(), sx, 0.001f);
        EXPECT_NEAR(node->scaleY(), sy, 0.001f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShellScenes, ScaleTest,
    ::testing::Combine(
        ::testing::Values(VisibleSize{"Design", {768, 1024}}, VisibleSize{"Tall", {768, 1365}},
                          VisibleSize{"Double", {1536, 2048}}),
        ::testing::Values(Placement{"LoadingScreen", "Loading_book.png", {319, 697}, false},
                          Placement{"HelloWorld", "Lock_Close.png", {606, 483}, false},
                          Placement{"HelloWorld", "sound.png", {704, 852}, true},
                          Placement{"LevelScreen", "home.png", {700, 865}, true},
                          Placement{"LevelScreen", "LevelButton_4.png", {532, 720}, false},
                          Placement{"WrittingPage", "skip.png", {685, 870}, false},
                          Placement{"WrittingPage", "Writtingpage_bg.png", {384, 512}, false})),
    [](const auto& info) {
        const Placement& p = std::get<1>(info.param);
        std::string picture = p.picture;
        // Test names allow no dots, and the underscore is kept as the separator between the parts.
        // "LevelButton_4.png" on the tall size gives "Tall_LevelScreen_LevelButton4".
        picture = picture.substr(0, picture.find('.'));
        std::erase(picture, '_');
        return std::string(std::get<0>(info.param).name) + "_" + p.scene + "_" + picture;
    });

using vn::test::GameTest;

// At two pixels a point the canvas must still measure 768 x 1365 in points. A size mixed up with
// pixels would come out doubled or halved.
TEST_F(GameTest, TheWritingPageCanvasCoversTheVisibleSizeInPixels) {
    setVisibleSize({768, 1365}, 2);
    runNamed("WrittingPage");
    const auto canvases = vn::test::nodesOfKind(scene(), "Canvas");
    ASSERT_EQ(canvases.size(), 1u);
    const eng::Rect box = canvases[0]->boundingBox();
    EXPECT_NEAR(box.minX(), 0, 0.01f);
    EXPECT_NEAR(box.minY(), 0, 0.01f);
    EXPECT_NEAR(box.maxX(), 768, 0.01f);
    EXPECT_NEAR(box.maxY(), 1365, 0.01f);
}

}  // namespace
