// What the dress-up girl shows on the screen for what the child chose: each item's own picture
// where it is drawn, over the body and the clothes beneath it, and the earring sparkles at her
// ears.
#include <string>

#include "scenes/beauty/dressup_view.h"
#include "tests/beauty/dressup_fixture.h"
#include "tests/support/shown_picture.h"

namespace vn::test {
namespace {

using P = DressupView::Panel;

struct ShownItem {
    const char* what;
    int panel, item;
    const char* picture;
    double least;  // the share of the picture's solid pixels that must show
};
void PrintTo(const ShownItem& c, std::ostream* os) { *os << c.what; }

class DressupShows : public DressupTest, public ::testing::WithParamInterface<ShownItem> {};

TEST_P(DressupShows, TheChosenItemsPictureShowsWhereItIsDrawn) {
    const ShownItem& c = GetParam();
    start();
    choose(c.panel, c.item);
    advance(3.0f);  // the effects have faded
    const auto shown = nodesShowing(c.picture);
    ASSERT_FALSE(shown.empty()) << c.picture;
    EXPECT_GT(shownShare(*shown.back(), c.picture), c.least) << c.picture;
}

// Shoes over socks, socks and the skirt over the legs, the necklace over the top: each at least
// most of its solid pixels; the ribbon and earring stand over the hair.
INSTANTIATE_TEST_SUITE_P(
    EveryPanel, DressupShows,
    ::testing::Values(ShownItem{"Ribbon", P::kRibbon, 3, "Use_Ribin_3.png", 0.8},
                      ShownItem{"Earring", P::kEarring, 4, "use_earring_4.png", 0.8},
                      ShownItem{"Necklace", P::kNecklace, 2, "use_necklash_2.png", 0.8},
                      ShownItem{"Top", P::kTop, 5, "use_Top_5.png", 0.8},
                      ShownItem{"Skirt", P::kSkirt, 2, "use_Skirt_2.png", 0.8},
                      ShownItem{"Dress", P::kDress, 6, "use_dress_6.png", 0.8},
                      ShownItem{"Socks", P::kSocks, 3, "Use_Soacks_3.png", 0.8},
                      ShownItem{"Shoes", P::kShoes, 1, "use_shoes_1.png", 0.8}),
    [](const ::testing::TestParamInfo<ShownItem>& info) { return std::string(info.param.what); });

// The sparkles of a new earring light the screen round each ear, where the earring hangs; with the
// sparkles taken away the frame there is the girl alone.
TEST_F(DressupTest, TheEarringSparklesLightTheEars) {
    start();
    choose(P::kEarring, 2);
    advance(0.3f);
    std::vector<eng::Color4B> lit;
    constexpr eng::Vec2 kEars[] = {{333, 800}, {412, 799}};
    constexpr float kReach = 30;
    for (const eng::Vec2 ear : kEars)
        for (float dy = -kReach; dy <= kReach; dy += 3)
            for (float dx = -kReach; dx <= kReach; dx += 3)
                lit.push_back(framePixel(ear + eng::Vec2{dx, dy}));
    for (eng::Node* n : nodesOfKind(scene(), "ParticleSystem")) n->setVisible(false);
    frame();
    int changed[2] = {0, 0};
    std::size_t i = 0;
    for (int e = 0; e < 2; ++e)
        for (float dy = -kReach; dy <= kReach; dy += 3)
            for (float dx = -kReach; dx <= kReach; dx += 3) {
                const eng::Color4B now = framePixel(kEars[e] + eng::Vec2{dx, dy});
                const eng::Color4B was = lit[i++];
                changed[e] +=
                    std::abs(now.r - was.r) + std::abs(now.g - was.g) + std::abs(now.b - was.b) >
                    30;
            }
    EXPECT_GT(changed[0], 5) << "sparkles at the left ear";
    EXPECT_GT(changed[1], 5) << "sparkles at the right ear";
}

}  // namespace
}  // namespace vn::test
