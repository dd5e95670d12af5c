// DressupView: the girl as the earlier levels left her, the main buttons popping in and their lock,
// the settings panel's hold on them, the ribbon drag, the way on to the card level and what the
// snapshot leaves out.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/build_constants.h"
#include "app/game_state.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "tests/beauty/dressup_fixture.h"

namespace vn::test {
namespace {

using P = DressupView::Panel;

// Keeps the order of the nodes, so comparing the result with a list checks both which pictures are
// there and the order in which they are drawn.
std::vector<std::string> picturesOf(const std::vector<eng::Node*>& nodes) {
    std::vector<std::string> names;
    for (const eng::Node* n : nodes) names.push_back(n->picture());
    return names;
}

// The node's place among its siblings, counted from 0 at the back. The node needs a parent, and
// two results compare meaningfully just when both nodes share that parent; the higher one is drawn
// in front.
int drawIndex(const eng::Node* node) {
    const auto& order = node->parent()->childrenInDrawOrder();
    return int(std::find(order.begin(), order.end(), node) - order.begin());
}

TEST_F(DressupTest, TheGirlWearsTheMakeupOfTheMakeupLevel) {
    // The globals are set before start(), because the scene is built from them. Apart from being
    // in range they are all different, so a number that ends up on the wrong feature shows as a
    // wrong picture name. The 0 for the lips also covers a feature that was never chosen.
    EYESHADOWNO = 2;
    EYEBALLNO = 3;
    EYELINERNO = 4;
    MASKARANO = 5;
    EYEBROWNO = 6;
    BLUSHERNO = 1;
    LIPSNO = 0;
    DressupView* v = start();
    const eng::Layer* face = v->faceGroup;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->contentSize(), (eng::Size{768, 1024}));
    EXPECT_EQ(face->anchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    EXPECT_AT(face, 471, 915);
    EXPECT_FLOAT_EQ(face->scaleX(), 0.24f);
    // Drawn by z in the group: eye shadow, eyebrow, blusher, lips (0), eyeball (5), mascara (6),
    // eyeliner (10).
    EXPECT_EQ(picturesOf(face->childrenInDrawOrder()),
              (std::vector<std::string>{"use_eyeshadow_2.png", "use_eyebrow_6.png",
                                        "use_blusher_1.png", "use_lips_0.png", "use_eyeball_3.png",
                                        "use_maskara_5.png", "use_eyeliner_4.png"}));
    for (const eng::Node* layer : face->childrenInDrawOrder()) {
        // The layers sit at the group's origin, its lower left corner, while the group is placed
        // by its middle. So their centre on the screen is the group's position less half its
        // scaled size: 471 - 384 * 0.24 = 378.84 across and 915 - 512 * 0.24 = 792.12 up. Changing
        // the group's size, anchor or scale moves the whole face off the head.
        EXPECT_EQ(layer->position(), (eng::Vec2{0, 0})) << layer->picture();
        const eng::Vec2 centre = layer->worldBoundingBox().center();
        EXPECT_NEAR(centre.x, 378.84f, 0.05f) << layer->picture();
        EXPECT_NEAR(centre.y, 792.12f, 0.05f) << layer->picture();
    }
}

TEST_F(DressupTest, TheFaceStaysOnTheHeadAtAnotherScreenShape) {
    // Must come before start(), which lays the scene out for the size it finds.
    setVisibleSize({720, 1280});
    DressupView* v = start();
    // The two axes stretch separately: 720 / 768 = 0.9375 across and 1280 / 1024 = 1.25 up. The
    // face centre therefore lands at about (355.16, 990.15), and the earring's vertical scale
    // becomes 0.24 * 1.25 = 0.3.
    const float sx = 720.0f / 768, sy = 1280.0f / 1024;
    for (const eng::Node* layer : v->faceGroup->childrenInDrawOrder()) {
        const eng::Vec2 centre = layer->worldBoundingBox().center();
        EXPECT_NEAR(centre.x, 378.84f * sx, 0.05f) << layer->picture();
        EXPECT_NEAR(centre.y, 792.12f * sy, 0.05f) << layer->picture();
    }
    EXPECT_NEAR(v->hair->position().x, 379 * sx, 0.01f);
    EXPECT_NEAR(v->earring->scaleY(), 0.24f * sy, 1e-5f);
}

TEST_F(DressupTest, TheBodyHairJewelleryAndClothesStandInTheirPlaces) {
    DressupView* v = start();
    EXPECT_EQ(v->background->picture(), "Dressup_bg.png");
    EXPECT_AT(v->background, 384, 512);
    EXPECT_EQ(v->whiteEye->picture(), "Dressup_whiteeye.png");
    EXPECT_EQ(v->character->picture(), "dressup_character.png");
    // These share z 0, so their order among themselves does not come from z; the hair, earring and
    // ribbon are lifted above them by z 5, 6 and 7.
    for (const eng::Sprite* s :
         {v->whiteEye, v->character, v->top, v->skirt, v->socks, v->shoes, v->dress, v->necklace}) {
        EXPECT_AT(s, 384, 461);
        EXPECT_EQ(s->zOrder(), 0);
    }
    EXPECT_AT(v->hair, 379, 819);
    EXPECT_EQ(v->hair->zOrder(), 5);
    EXPECT_AT(v->earring, 379, 793);
    EXPECT_EQ(v->earring->zOrder(), 6);
    EXPECT_AT(v->ribbonSprite, 374, 886);
    EXPECT_EQ(v->ribbonSprite->zOrder(), 7);
    EXPECT_FLOAT_EQ(v->ribbonSprite->scaleX(), 0.24f);
    EXPECT_GT(drawIndex(v->earring), drawIndex(v->hair));  // in front of the hair
    EXPECT_EQ(v->top->picture(), "use_Top_1.png");
    EXPECT_EQ(v->skirt->picture(), "use_Skirt_1.png");
    // Nothing has been chosen for these yet, so the sprites exist without a picture. The marker
    // also waits at x 1396, beyond the right edge of the 768 wide design.
    for (const eng::Sprite* s : {v->socks, v->shoes, v->dress, v->necklace, v->categoryMarker})
        EXPECT_EQ(s->picture(), "");
    EXPECT_AT(v->categoryMarker, 1396, 504);
}

TEST_F(DressupTest, NumbersNeverChosenShowTheirZeroPicturesWithoutAMissingFile) {
    DressupView* v = start();  // every global at its launch value 0
    EXPECT_EQ(v->earring->picture(), "use_earring_0.png");
    EXPECT_EQ(v->ribbonSprite->picture(), "Use_Ribin_0.png");
    EXPECT_EQ(v->faceGroup->childrenInDrawOrder().front()->picture(), "use_eyeshadow_0.png");
    // Just the log lines that name a PNG count as failures here; other output from starting the
    // scene is tolerated.
    for (const std::string& line : logs()) EXPECT_EQ(line.find(".png"), std::string::npos) << line;
}

// The two numbers left by the hair level and the picture they lead to. A colour other than 0
// decides, even beside a style: colour 1 with style 1 gives Colorhair_1. With colour 0 the style
// decides, so style 4 gives hair_4, and with both at 0 the hair falls back to style 1.
struct HairCase {
    const char* what;
    int colorNo, hairNo;
    const char* picture;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HairCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const HairCase& c, std::ostream* os) { *os << c.what; }

class DressupHair : public DressupTest, public ::testing::WithParamInterface<HairCase> {};

TEST_P(DressupHair, TheHairFollowsTheHairLevel) {
    ColorNo = GetParam().colorNo;
    HairNo = GetParam().hairNo;
    EXPECT_EQ(start()->hair->picture(), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, DressupHair,
    ::testing::Values(HairCase{"NoHairVisit", 0, 0, "use_Dressup_hair_1.png"},
                      HairCase{"VisitWithoutChoices", 1, 1, "use_Dressup_Colorhair_1.png"},
                      HairCase{"StyleCombed", 0, 4, "use_Dressup_hair_4.png"},
                      HairCase{"ColourBrushed", 5, 0, "use_Dressup_Colorhair_5.png"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DressupTest, MainButtonsPopInOneAfterAnotherAndCannotBeHitBefore) {
    DressupView* v = start();
    for (const eng::Sprite* b : v->mainButtons) EXPECT_EQ(b->scaleX(), 0);
    tapMainButton(1);
    EXPECT_EQ(v->currentPanel, 0);
    EXPECT_EQ(effectCount("dressupclick.mp3"), 0);

    advance(1.05f);  // button 1 has popped in (0.5 s + 0.5 s); button 8 waits until 1.9 s
    EXPECT_NEAR(v->mainButtons[0]->scaleX(), 1, 1e-4f);
    EXPECT_EQ(v->mainButtons[7]->scaleX(), 0);
    tapMainButton(8);
    EXPECT_EQ(v->currentPanel, 0);
    // The tap that missed button 8 must not have started the lock, or this one, coming straight
    // after it, would be refused.
    tapMainButton(1);
    EXPECT_EQ(v->currentPanel, 1);

    // 2.55 s since the start, past the 1.9 s + 0.5 s = 2.4 s at which the last button is fully
    // grown.
    advance(1.5f);
    for (int k = 1; k <= DressupView::kMainButtons; ++k) {
        const eng::Sprite* b = v->mainButtons[std::size_t(k - 1)];
        EXPECT_NEAR(b->scaleX(), 1, 1e-4f) << k;
        EXPECT_AT(b, 80, 755 - 100.0f * float(k - 1));
        EXPECT_EQ(b->picture(), "Dressup_MainButton_" + std::to_string(k) + ".png");
    }
}

// A button at scale 0 is a box of no size at its centre: a tap there, as a mouse click on whole
// points lands, reaches nothing, before the pop-in and while the settings panel is open.
TEST_F(DressupTest, AMainButtonAtScaleZeroIgnoresATapOnItsVeryCentre) {
    DressupView* v = start();
    // Taps the exact centres, unlike tapMainButton(), which lands 6 points to the right and 5
    // above and so would miss an empty box even if its centre still answered.
    for (int k = 1; k <= DressupView::kMainButtons; ++k) tap(80, 755 - 100.0f * float(k - 1));
    EXPECT_EQ(v->currentPanel, 0);
    EXPECT_EQ(effectCount("dressupclick.mp3"), 0);

    waitForMainButtons();
    tap(80, 860);  // settings open; buttons 5 to 8 are not under its folded-out buttons
    advance(1.2f);
    for (int k = 5; k <= DressupView::kMainButtons; ++k) tap(80, 755 - 100.0f * float(k - 1));
    EXPECT_EQ(v->currentPanel, 12);
    EXPECT_EQ(effectCount("dressupclick.mp3"), 0);
    // The scales are read after a further wait, so that a button set growing by one of those taps
    // would be noticed too.
    advance(0.5f);
    for (const eng::Sprite* b : v->mainButtons) EXPECT_EQ(b->scaleX(), 0);
}

TEST_F(DressupTest, AMainButtonSlidesItsPanelInAndMarksItself) {
    DressupView* v = start();
    waitForMainButtons();
    tapMainButton(P::kSkirt);
    EXPECT_EQ(v->currentPanel, P::kSkirt);
    EXPECT_TRUE(v->toolLock);
    EXPECT_EQ(audio.effects(), (std::vector<std::string>{"dressupclick.mp3"}));
    EXPECT_EQ(v->categoryMarker->position(), v->mainButtons[P::kSkirt - 1]->position());
    advance(1.1f);
    // Side panels are indexed by the button's own number, main buttons from 0, so panel k belongs
    // to mainButtons[k - 1]. An open panel rests at x 695; the others stay at 1000, off the right
    // edge.
    for (int k = 1; k <= 8; ++k) {
        EXPECT_NEAR(v->sidePanels[std::size_t(k)]->position().x, k == P::kSkirt ? 695 : 1000, 0.01f)
            << k;
    }
    EXPECT_NEAR(v->mainButtons[P::kSkirt - 1]->scaleX(), 1, 1e-4f);  // the pulse is over
}

TEST_F(DressupTest, ASecondMainButtonWithinASecondDoesNothing) {
    DressupView* v = start();
    waitForMainButtons();
    tapMainButton(2);
    advance(0.5f);
    tapMainButton(3);
    EXPECT_EQ(v->currentPanel, 2);
    EXPECT_EQ(effectCount("dressupclick.mp3"), 1);
    EXPECT_EQ(v->categoryMarker->position(), v->mainButtons[1]->position());
    // One second after the accepted tap the lock is open again. The refused tap at half a second
    // must not have renewed it.
    advance(0.5f);
    tapMainButton(3);
    EXPECT_EQ(v->currentPanel, 3);
    EXPECT_EQ(effectCount("dressupclick.mp3"), 2);
}

TEST_F(DressupTest, TheSettingsPanelHidesTheMainButtonsUntilItCloses) {
    DressupView* v = start();
    waitForMainButtons();
    // A panel is opened first, so that the test also sees the settings send it back out and park
    // the marker.
    tapMainButton(4);
    advance(1.1f);
    tap(80, 860);  // settings
    EXPECT_EQ(v->currentPanel, 12);
    for (const eng::Sprite* b : v->mainButtons) EXPECT_EQ(b->scaleX(), 0);
    EXPECT_AT(v->categoryMarker, 1396, 504);
    advance(1.0f);
    EXPECT_NEAR(v->sidePanels[4]->position().x, 1000, 0.01f);
    // Where buttons 1 to 4 stood, the folded-out sound, level and restart buttons now answer.
    tapMainButton(6);
    tapMainButton(7);
    EXPECT_EQ(v->currentPanel, 12);

    tap(80, 860);  // closes; the buttons come back half a second later, no panel with them
    advance(0.4f);
    EXPECT_EQ(v->mainButtons[0]->scaleX(), 0);
    advance(0.2f);
    // 0.6 s after closing, the eight buttons are at full size together; they do not pop in one
    // after another as at the start.
    for (const eng::Sprite* b : v->mainButtons) EXPECT_FLOAT_EQ(b->scaleX(), 1);
    EXPECT_FLOAT_EQ(v->categoryMarker->scaleX(), 1);
    // The number stays at the settings' 12 after closing, until a main button is tapped.
    EXPECT_EQ(v->currentPanel, 12);
    tapMainButton(6);
    EXPECT_EQ(v->currentPanel, 6);
}

TEST_F(DressupTest, OpeningTheSettingsWhileTheButtonsPopInKeepsThemAway) {
    DressupView* v = start();
    // At 0.8 s button 1 is halfway through its growth and button 8 has not begun. The 2 s wait
    // below runs past 2.4 s, when the last would have finished, so pop-ins still running or
    // waiting have to be stopped, not merely hidden once.
    advance(0.8f);
    tap(80, 860);
    advance(2.0f);
    for (const eng::Sprite* b : v->mainButtons) EXPECT_EQ(b->scaleX(), 0);
    tapMainButton(8);
    EXPECT_EQ(v->currentPanel, 12);
}

TEST_F(DressupTest, TheShoesButtonBringsInTheNextLevelButtonToTheCardLevel) {
    DressupView* v = start();
    waitForMainButtons();
    // Starts beyond the right edge and slides in to x 710 when the shoes button is tapped.
    EXPECT_AT(v->nextLevelButton, 1100, 780);
    tapMainButton(P::kShoes);
    advance(1.05f);
    EXPECT_AT(v->nextLevelButton, 710, 790);
    tap(710, 790);
    EXPECT_EQ(LevelNo, 5);
    // Stops the test here if there was no host call, since back() on an empty list is undefined.
    ASSERT_FALSE(hostCalls.calls.empty());
    EXPECT_EQ(hostCalls.calls.back().args,
              (std::vector<std::string>{std::string(build::kAdUnitId)}));
    EXPECT_EQ(sceneName(), "LoadingScreen");
}

TEST_F(DressupTest, TheRibbonFromTheHairLevelStaysUntilARibbonItemIsChosen) {
    RIBINNO = 3;
    DressupView* v = start();
    waitForMainButtons();
    EXPECT_EQ(v->ribbonSprite->picture(), "Use_Ribin_3.png");
    drag({374, 886}, {300, 700}, 0.3f);
    EXPECT_AT(v->ribbonSprite, 374, 886);

    // Reports the choice straight to the view, so the ribbon panel need not be open and no main
    // button is tapped, which would fix the ribbon.
    choose(P::kRibbon, 2);
    EXPECT_EQ(v->ribbonSprite->picture(), "Use_Ribin_2.png");
    // Opacity 254 goes with a ribbon that can be dragged, and 255, checked below, with one that is
    // fixed.
    EXPECT_EQ(v->ribbonSprite->opacity(), 254);
    drag({374, 886}, {300, 700}, 0.3f);
    EXPECT_AT(v->ribbonSprite, 300, 700);
    EXPECT_FALSE(v->ribbonDragging);
    drag({300, 700}, {420, 880}, 0.3f);  // as often as the child likes
    EXPECT_AT(v->ribbonSprite, 420, 880);

    tapMainButton(P::kTop);  // any main button fixes it where it is
    EXPECT_EQ(v->ribbonSprite->opacity(), 255);
    drag({420, 880}, {300, 700}, 0.3f);
    EXPECT_AT(v->ribbonSprite, 420, 880);
}

TEST_F(DressupTest, ATouchBesideTheRibbonDoesNotPickItUp) {
    DressupView* v = start();
    choose(P::kRibbon, 1);
    // Starts 96 points to the right of the ribbon's centre and 286 below it.
    drag({470, 600}, {300, 700}, 0.3f);
    EXPECT_AT(v->ribbonSprite, 374, 886);
}

// Compares the four 8-bit channels one by one, allowing a difference of 2 in each: 0x80 matches
// 0x82 but not 0x83. The conversion to int comes before the subtraction, because an unsigned
// difference would wrap round instead of going negative.
bool samePixel(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2) return false;
    }
    return true;
}

TEST_F(DressupTest, TheSnapshotLeavesOutTheButtonsAndPanelsButKeepsTheNextLevelButton) {
    DressupView* v = start();
    waitForMainButtons();
    tapMainButton(P::kShoes);
    advance(1.1f);
    tap(708, 64);  // the camera
    // The picture is read back from disk below, so the pending save has to be completed first.
    eng::director().finishPendingSaves();
    EXPECT_EQ(v->currentPanel, 15);
    advance(0.7f);

    const auto bytes = eng::files::readFile(writable / "screenshot1.png");
    const auto bg = eng::files::readAsset("Dressup_bg.png");
    ASSERT_TRUE(bytes && bg);
    auto saved = eng::decodePng(*bytes, "screenshot1.png");
    auto background = eng::decodePng(*bg, "Dressup_bg.png");
    ASSERT_TRUE(saved && background);
    // With equal widths, the same point can be looked up in both pictures without scaling.
    ASSERT_EQ(saved->width(), background->width());
    // Design points count y up from the bottom and image rows count down from the top, so y is
    // flipped: in a picture 1024 high, y 755 is row 1024 - 1 - 755 = 268.
    auto pixel = [](const eng::Texture& t, eng::Vec2 p) {
        return t.pixel(int(p.x), t.height() - 1 - int(p.y));
    };
    // Main buttons 1 and 8, the shoes panel (still in when the picture was drawn).
    for (eng::Vec2 p : {eng::Vec2{80, 755}, eng::Vec2{80, 55}, eng::Vec2{700, 300}})
        EXPECT_TRUE(samePixel(pixel(*saved, p), pixel(*background, p))) << p.x << ", " << p.y;
    // The next level button rests here after the shoes button's tap, so this pixel must differ
    // from the bare background.
    EXPECT_FALSE(samePixel(pixel(*saved, {710, 790}), pixel(*background, {710, 790})));
    // Everything is back on screen for the player.
    for (const eng::Sprite* b : v->mainButtons) EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(v->categoryMarker->isVisible());
    EXPECT_TRUE(v->sidePanels[8]->isVisible());
}

TEST_F(DressupTest, TheBackKeyLeadsToTheLevelMap) {
    start();
    // Pressed straight after the start, before the first main button has popped in: leaving does
    // not have to wait for them.
    key(6);
    advance(0.6f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

}  // namespace
}  // namespace vn::test
