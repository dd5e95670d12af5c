// What the makeup face shows on the screen for what the child chose: the earrings and the eye
// colour over a face already baked into the canvas, and painted makeup kept through the bakes that
// later choices of other kinds make.
#include <string>
#include <vector>

#include "scenes/beauty/makeup_view.h"
#include "tests/beauty/makeup_fixture.h"
#include "tests/support/shown_picture.h"

namespace vn::test {
namespace {

bool near(eng::Color4B a, eng::Color4B b) {
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

struct NotPainted {
    const char* what;
    int step, panel, item;
    const char* picture;
};
void PrintTo(const NotPainted& c, std::ostream* os) { *os << c.what; }

class MakeupShows : public MakeupTest, public ::testing::WithParamInterface<NotPainted> {};

// The canvas over the face holds a bake of the eyebrows' choice; the eye colour is baked anew and
// the earrings hang above the canvas, so both show at once.
TEST_P(MakeupShows, AnItemThatIsNotPaintedShowsAtOnceOverTheBakedFace) {
    const NotPainted& c = GetParam();
    start();
    choose(1, 2);  // a bake
    stepTo(c.step);
    choose(c.panel, c.item);
    advance(2.0f);
    const auto shown = nodesShowing(c.picture);
    ASSERT_FALSE(shown.empty()) << c.picture;
    EXPECT_GT(shownShare(*shown.front(), c.picture), 0.8) << c.picture;
}

INSTANTIATE_TEST_SUITE_P(MakeupView, MakeupShows,
                         ::testing::Values(NotPainted{"EyeColour", 6, 7, 3, "use_eyeball_3.png"},
                                           NotPainted{"Earrings", 7, 8, 2, "use_earring_2.png"}),
                         [](const ::testing::TestParamInfo<NotPainted>& info) {
                             return std::string(info.param.what);
                         });

// Lips painted in their step stay on the face when the child goes back and chooses new eyebrows,
// whose bake draws every other painted kind.
TEST_F(MakeupTest, PaintedLipsStayWhenNewEyebrowsAreChosen) {
    start();
    stepTo(5);
    std::vector<eng::Vec2> lips;
    for (float x = 360; x <= 416; x += 8) lips.push_back({x, 387});
    std::vector<eng::Color4B> bare;
    for (const eng::Vec2 p : lips) bare.push_back(framePixel(p));
    choose(6, 2);
    const eng::Vec2 tip{0, 130};
    stroke(centreOf(toolButton(6)),
           {lips.front() - tip, lips.back() - tip, lips.front() - tip, lips.back() - tip});
    advance(1.0f);
    std::vector<eng::Color4B> painted;
    int differ = 0;
    for (std::size_t i = 0; i < lips.size(); ++i) {
        painted.push_back(framePixel(lips[i]));
        differ += !near(painted[i], bare[i]);
    }
    ASSERT_GT(differ, 2) << "the lips were painted";
    stepTo(0);
    choose(1, 4);
    advance(1.0f);
    for (std::size_t i = 0; i < lips.size(); ++i)
        EXPECT_TRUE(near(framePixel(lips[i]), painted[i])) << lips[i].x;
}

}  // namespace
}  // namespace vn::test
