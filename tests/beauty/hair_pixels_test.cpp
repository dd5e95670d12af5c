// What the hair level shows on the screen for what the child chose: the combed style or brushed
// colour over the face, and the ribbon over the hair wherever it is dragged.
#include <string>

#include "scenes/beauty/level3_hair.h"
#include "tests/beauty/hair_fixture.h"
#include "tests/support/shown_picture.h"

namespace vn::test {
namespace {

TEST_F(HairTest, TheRibbonDraggedOntoTheHairShowsOverIt) {
    start();
    openPanelWith(kRibbonButton);
    chooseItem(3, 2);
    advance(1.0f);
    for (const eng::Vec2 onHair : {eng::Vec2{330, 760}, eng::Vec2{460, 720}}) {
        drag({315, 788}, onHair, 0.3f);
        eng::Node* ribbon = nodeShowing("Use_Ribin_2.png");
        ASSERT_NE(ribbon, nullptr);
        EXPECT_GT(shownShare(*ribbon, "Use_Ribin_2.png"), 0.8) << onHair.x;
        drag(onHair, {315, 788}, 0.3f);
    }
}

struct HairLook {
    const char* what;
    eng::Vec2 tool;
    int panel, item;
    const char* picture;
};
void PrintTo(const HairLook& c, std::ostream* os) { *os << c.what; }

class HairShows : public HairTest, public ::testing::WithParamInterface<HairLook> {};

TEST_P(HairShows, TheFinishedHairShowsOverTheFace) {
    const HairLook& c = GetParam();
    start();
    openPanelWith(c.tool);
    chooseItem(c.panel, c.item);
    advance(1.1f);
    fillWith(c.tool);
    lift();
    advance(3.0f);  // the burst has faded and the tool is home
    EXPECT_GT(shownShare(*nodeShowing(c.picture), c.picture), 0.8) << c.picture;
}

INSTANTIATE_TEST_SUITE_P(
    Level3Hair, HairShows,
    ::testing::Values(HairLook{"Style", kCombButton, 1, 4, "Use_Hair_4.png"},
                      HairLook{"Colour", kBrushButton, 2, 3, "Use_HairColor_3.png"}),
    [](const ::testing::TestParamInfo<HairLook>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace vn::test
