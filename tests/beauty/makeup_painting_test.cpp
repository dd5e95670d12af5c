// MakeupView's painting: picking a loaded tool up, the stroke that wipes the canvas along the
// tool's tip, the first contact with the target area that switches the chosen item on, the flight
// home, and what the frame shows afterwards.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "tests/beauty/makeup_fixture.h"

namespace vn::test {
namespace {

// Eyebrow tool 1 in step 0, and the points where its tip (130 points above the finger) lies on
// the middle of the left and the right eyebrow.
constexpr eng::Vec2 kLeftBrow{286, 608};
constexpr eng::Vec2 kRightBrow{486, 608};
constexpr eng::Vec2 kTip{0, 130};
// A finger path whose tip stays on the cheeks and the nose, well below the eyebrows' area.
const std::vector<eng::Vec2> kBelowTheBrows = {{300, 300}, {480, 300}};

bool near(eng::Color4B a, eng::Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string describe(eng::Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

class MakeupPaintingTest : public MakeupTest {
  protected:
    eng::Vec2 eyebrowTool() const { return centreOf(toolButton(1)); }
    // The finger paints along the left eyebrow only.
    void paintLeftBrow() {
        stroke(eyebrowTool(),
               {kLeftBrow - kTip - eng::Vec2{30, 0}, kLeftBrow - kTip + eng::Vec2{30, 0}});
    }
    eng::Node* useTool(std::string_view picture) const { return nodeShowing(picture); }
};

TEST_F(MakeupPaintingTest, AToolWithoutAChosenItemIsNotPickedUp) {
    MakeupView* v = start();
    down(eyebrowTool().x, eyebrowTool().y);
    EXPECT_EQ(v->heldTool(), 0);
    EXPECT_TRUE(toolButton(1)->isVisible());
    up(eyebrowTool().x, eyebrowTool().y);
    // The touch still acted as the tool button.
    EXPECT_EQ(v->currentPanel, 1);
}

TEST_F(MakeupPaintingTest, AnArrowUnloadsEveryTool) {
    MakeupView* v = start();
    choose(1, 3);
    EXPECT_TRUE(v->loaded(MakeupView::kEyebrows));
    next();
    prev();
    EXPECT_FALSE(v->loaded(MakeupView::kEyebrows));
    down(eyebrowTool().x, eyebrowTool().y);
    EXPECT_EQ(v->heldTool(), 0);
    up(eyebrowTool().x, eyebrowTool().y);
}

TEST_F(MakeupPaintingTest, TheHeldToolFollowsTheFingerAndFliesHomeWhenLifted) {
    MakeupView* v = start();
    choose(1, 3);
    eng::Node* held = useTool("usetool1_eyebrow.png");
    const eng::Vec2 from = eyebrowTool();
    down(from.x, from.y);
    EXPECT_EQ(v->heldTool(), 1);
    EXPECT_FALSE(toolButton(1)->isVisible());
    EXPECT_AT(held, from.x, from.y);
    move(300, 250);
    EXPECT_AT(held, 300, 250);
    up(300, 250);
    EXPECT_EQ(v->heldTool(), 100);

    // On its way home the tool can be neither picked up nor moved.
    advance(0.4f);
    down(from.x, from.y);
    EXPECT_EQ(v->heldTool(), 100);
    const eng::Vec2 flying = held->position();
    move(200, 200);
    EXPECT_GT(eng::distance(held->position(), flying), 0.0f);  // it flies on
    EXPECT_GT(eng::distance(held->position(), {200, 200}), 50.0f);
    up(200, 200);
    EXPECT_FALSE(toolButton(1)->isVisible());

    advance(0.45f);
    EXPECT_TRUE(toolButton(1)->isVisible());
    EXPECT_GT(held->position().x, 10000);  // parked far away
    down(from.x, from.y);
    EXPECT_EQ(v->heldTool(), 1);
    up(from.x, from.y);
}

// An item tapped on a panel that is still sliding out, right after an arrow, stops its kind's
// pick-up on its way out; it is put where the new step puts it, below the screen. Whatever a child
// then picks up and lets go in quick turns, once the flights are over every loaded tool can be seen
// on the bar or lies below the screen, and no tool in hand is left standing anywhere.
TEST_F(MakeupPaintingTest, AToolThatAnItemStopsMidFlightIsPutWhereItsStepPutsIt) {
    MakeupView* v = start();
    stepTo(1);
    openPanel(2);  // the blusher box brings the blusher panel in
    tap(kNextArrow.x, kNextArrow.y);
    tapOn(v->itemButtons[2][3]);
    ASSERT_TRUE(v->loaded(MakeupView::kBlusher));
    // Where a child sees the blush brush now: the upper part of its box, if it is still on screen.
    const eng::Rect stopped = brush(1)->worldBoundingBox();
    const eng::Vec2 onBrush{stopped.midX(), stopped.maxY() - 10};
    advance(1.1f);
    EXPECT_AT(brush(1), 405, -500);

    openPanel(3);
    chooseItem(3, 2);
    advance(0.5f);
    stroke(onBrush, {{390, 430}});
    stroke(centreOf(brush(2)), {{389, 540}});
    advance(2.0f);
    const eng::Rect screen{{0, 0}, {768, 1024}};
    const std::vector<eng::Node*> pickUps = {nullptr,  toolButton(1), brush(1),     brush(2),
                                             brush(3), brush(4),      toolButton(6)};
    for (int k = 1; k <= MakeupView::kCategories; ++k) {
        const bool onBar = screen.intersects(pickUps[std::size_t(k)]->worldBoundingBox());
        if (v->loaded(k) && onBar) {
            EXPECT_TRUE(pickUps[std::size_t(k)]->isVisible()) << k;
        }
    }
    for (const char* held : {"usetool2_blush.png", "usetool3_eyeshade.png"})
        EXPECT_FALSE(screen.intersects(useTool(held)->worldBoundingBox())) << held;
}

TEST_F(MakeupPaintingTest, ATouchTheSystemCancelsSendsTheHeldToolHome) {
    MakeupView* v = start();
    choose(1, 3);
    down(eyebrowTool().x, eyebrowTool().y);
    move(300, 300);
    cancel(300, 300);
    EXPECT_EQ(v->heldTool(), 100);
    advance(0.85f);
    EXPECT_TRUE(toolButton(1)->isVisible());
}

TEST_F(MakeupPaintingTest, ADragThatNeverReachesTheAreaWipesTheCanvasButSwitchesNothingOn) {
    MakeupView* v = start();
    choose(1, 3);
    const eng::Vec2 wiped = kBelowTheBrows[0] + kTip + eng::Vec2{90, 0};
    EXPECT_EQ(canvasPixel(*v->canvas(), int(wiped.x), int(wiped.y)).a, 255);  // baked
    stroke(eyebrowTool(), kBelowTheBrows);
    EXPECT_EQ(canvasPixel(*v->canvas(), int(wiped.x), int(wiped.y)).a, 0);
    EXPECT_FALSE(v->applied(MakeupView::kEyebrows));
    for (const eng::Sprite* s : v->layers(MakeupView::kEyebrows).sprites())
        EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(EYEBROWNO, 3);
}

TEST_F(MakeupPaintingTest, TheFirstContactWithTheAreaSwitchesTheChosenItemOn) {
    MakeupView* v = start();
    choose(1, 3);
    const eng::Vec2 from = eyebrowTool();
    down(from.x, from.y);
    move(kLeftBrow.x - kTip.x, kLeftBrow.y - kTip.y - 120);  // the tip is still below the area
    EXPECT_FALSE(v->applied(MakeupView::kEyebrows));
    move(kLeftBrow.x - kTip.x, kLeftBrow.y - kTip.y);
    EXPECT_TRUE(v->applied(MakeupView::kEyebrows));
    const LayerSet& brows = v->layers(MakeupView::kEyebrows);
    for (int i = 0; i < LayerSet::kItems; ++i) EXPECT_EQ(brows.sprite(i)->isVisible(), i == 3) << i;
    up(kLeftBrow.x, kLeftBrow.y);

    // A new pick-up clears the flag; the layer keeps its visibility until a bake leaves it out.
    advance(0.85f);
    down(from.x, from.y);
    EXPECT_FALSE(v->applied(MakeupView::kEyebrows));
    EXPECT_TRUE(brows.sprite(3)->isVisible());
    up(from.x, from.y);
}

TEST_F(MakeupPaintingTest, TheFramePaintsTheChosenColourOnlyWhereTheToolPassed) {
    start();
    const eng::Color4B bareLeft = framePixel(kLeftBrow);
    const eng::Color4B bareRight = framePixel(kRightBrow);
    const eng::Vec2 cheek = kBelowTheBrows[0] + kTip;
    const eng::Color4B bareCheek = framePixel(cheek);
    choose(1, 3);
    advance(1.0f);  // the panel's item wiggles; the face is what is looked at

    // The stroke comes up over the cheek and then runs along the left eyebrow.
    stroke(eyebrowTool(), {cheek - kTip, kLeftBrow - kTip - eng::Vec2{30, 0},
                           kLeftBrow - kTip + eng::Vec2{30, 0}});
    advance(1.0f);
    const eng::Color4B left = framePixel(kLeftBrow);
    const eng::Color4B right = framePixel(kRightBrow);
    EXPECT_TRUE(near(right, bareRight, 3)) << describe(right) << " vs " << describe(bareRight);
    EXPECT_TRUE(near(framePixel(cheek), bareCheek, 3)) << describe(framePixel(cheek));
    // Item 3 is a darker, redder brown than the base eyebrow.
    EXPECT_FALSE(near(left, bareLeft, 30)) << describe(left) << " vs " << describe(bareLeft);
    EXPECT_TRUE(near(left, {0xA0, 0x52, 0x2D, 255}, 24)) << describe(left);
}

TEST_F(MakeupPaintingTest, ANewItemOfAPaintedKindMakesTheOldOneVanishAtOnce) {
    MakeupView* v = start();
    const eng::Color4B bare = framePixel(kLeftBrow);
    choose(1, 3);
    paintLeftBrow();
    advance(1.0f);
    ASSERT_FALSE(near(framePixel(kLeftBrow), bare, 30));

    chooseItem(1, 5);
    frame();
    const LayerSet& brows = v->layers(MakeupView::kEyebrows);
    for (const eng::Sprite* s : brows.sprites()) EXPECT_FALSE(s->isVisible());
    EXPECT_TRUE(near(framePixel(kLeftBrow), bare, 3)) << describe(framePixel(kLeftBrow));
    EXPECT_EQ(EYEBROWNO, 5);
}

TEST_F(MakeupPaintingTest, AnotherKindsBakeKeepsAPaintedKindOnTheCanvas) {
    MakeupView* v = start();
    const eng::Color4B bare = framePixel(kLeftBrow);
    choose(1, 3);
    paintLeftBrow();
    advance(1.0f);
    const eng::Color4B painted = framePixel(kLeftBrow);
    next();
    choose(2, 2);  // the blusher's bake draws the applied eyebrows into the canvas
    frame();
    EXPECT_TRUE(v->layers(MakeupView::kEyebrows).sprite(3)->isVisible());
    EXPECT_TRUE(near(framePixel(kLeftBrow), painted, 3)) << describe(framePixel(kLeftBrow));
    EXPECT_FALSE(near(framePixel(kLeftBrow), bare, 30));
}

TEST_F(MakeupPaintingTest, MascaraItemZeroRemovesTheLashesOnceItIsPainted) {
    MakeupView* v = start();
    stepTo(4);
    eng::Node* baseLashes = nodeShowing("use_maskara_0.png");
    choose(5, 2);
    const eng::Vec2 wand = centreOf(brush(4));
    // The wand's tip is 150 points above and 10 left of the finger; the lashes lie at y 567.
    stroke(wand, {{300, 417}, {320, 417}});
    EXPECT_FALSE(baseLashes->isVisible());
    EXPECT_TRUE(v->layers(MakeupView::kMascara).sprite(2)->isVisible());

    advance(0.85f);
    chooseItem(5, 0);
    EXPECT_TRUE(baseLashes->isVisible());  // the base lashes are back until painted over
    stroke(centreOf(brush(4)), {{300, 417}, {320, 417}});
    EXPECT_FALSE(baseLashes->isVisible());
    const eng::Sprite* none = v->layers(MakeupView::kMascara).sprite(0);
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->picture(), "");
    EXPECT_EQ(MASKARA, 0);
    EXPECT_EQ(MASKARANO, 0);
}

// On a phone's frame (1080 x 1920 pixels, the design 1.40625 pixels a point and stretched to the
// frame's height) the face canvas is the frame's own pixels, so a stroke redraws the frame only
// around the tool and its tip, not the whole frame through a resampled canvas.
TEST_F(MakeupTest, OnAPhonesFrameAStrokeRedrawsOnlyAroundTheTool) {
    setVisibleSize({768, 1920 / 1.40625f}, 1.40625f);
    start();
    choose(1, 2);
    const eng::Vec2 from = centreOf(toolButton(1));
    down(from.x, from.y);
    for (float x = 300; x <= 460; x += 8) {
        move(x, 640);
        long damaged = 0;
        for (const eng::PixelRect& r : eng::director().frameDamage())
            damaged += long(r.width) * r.height;
        EXPECT_LT(damaged, 1080L * 1920 / 8) << "at x " << x;
    }
    up(460, 640);
}

struct LipsToolCase {
    int item;
    const char* picture;
};

class MakeupLipsToolTest : public MakeupTest, public ::testing::WithParamInterface<LipsToolCase> {};

TEST_P(MakeupLipsToolTest, TheLipsToolShowsTheChosenShade) {
    start();
    stepTo(5);
    EXPECT_EQ(nodesShowing(GetParam().picture).size(), 0u);
    choose(6, GetParam().item);
    EXPECT_EQ(nodesShowing(GetParam().picture).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Makeup, MakeupLipsToolTest,
                         ::testing::Values(LipsToolCase{0, "usetool6_lips_1.png"},
                                           LipsToolCase{1, "usetool6_lips_1.png"},
                                           LipsToolCase{2, "usetool6_lips_2.png"}),
                         [](const auto& info) { return "Item" + std::to_string(info.param.item); });

}  // namespace
}  // namespace vn::test
