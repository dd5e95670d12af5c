// MakeupView's item panels: the globals each item writes, the wiggle of the chosen swatch, the eye
// colours with their two sparkles, the earrings, silence without sound, and a second visit.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "tests/beauty/makeup_fixture.h"

namespace vn::test {
namespace {

// The tests accept whichever of these four plays, so they do not depend on which cheer is picked.
const std::vector<std::string> kCheers = {"awesome_01.mp3", "good.mp3", "great.mp3", "wow.mp3"};

bool isCheer(const std::string& file) {
    return std::find(kCheers.begin(), kCheers.end(), file) != kCheers.end();
}

// The globals are held as pointers, so the test reads them after the tap and not when the case
// table is built. It is a list because one item can write several: a mascara item writes both
// MASKARA and MASKARANO.
struct ItemCase {
    int panel, item;
    std::vector<std::int32_t*> globals;
};

// googletest finds this overload through the argument's namespace and uses it to name the case in
// a failure message.
void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << "panel " << c.panel << " item " << c.item;
}

class MakeupItemTest : public MakeupTest, public ::testing::WithParamInterface<ItemCase> {};

// The item tap itself must write the globals: they are read right after it, with no time passing
// in between.
TEST_P(MakeupItemTest, ChoosingAnItemWritesItsGlobalsAtOnceWithTheCheer) {
    const ItemCase& c = GetParam();
    start();
    // The tool button of panel n stands on the bar in step n - 1, so panel 5 needs step 4 before
    // it can be opened.
    stepTo(c.panel - 1);
    openPanel(c.panel);
    // Clearing only now drops the arrow and tool button sounds, which leaves exactly the three
    // effects of the item tap.
    audio.clear();
    chooseItem(c.panel, c.item);
    for (const std::int32_t* global : c.globals) EXPECT_EQ(*global, c.item);
    const auto& effects = audio.effects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0], "UseDress.mp3");
    EXPECT_TRUE(isCheer(effects[1])) << effects[1];
    // Panels up to kCategories hold the painted kinds: their item loads a tool and ends on its own
    // select sound. The eye colours and earrings load nothing, and their third effect is
    // UseDress.mp3 again.
    const bool painted = c.panel <= MakeupView::kCategories;
    EXPECT_EQ(effects[2], painted ? "panelitemselect.mp3" : "UseDress.mp3");
    if (painted) {
        EXPECT_TRUE(view()->loaded(c.panel));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Makeup, MakeupItemTest,
    ::testing::Values(ItemCase{1, 2, {&EYEBROWNO}}, ItemCase{2, 3, {&BLUSHERNO}},
                      ItemCase{3, 1, {&EYESHADOWNO}}, ItemCase{4, 2, {&EYELINERNO}},
                      ItemCase{5, 3, {&MASKARA, &MASKARANO}}, ItemCase{6, 5, {&LIPSNO}},
                      ItemCase{7, 2, {&EYEBALLNO}}, ItemCase{8, 6, {&EARRINGNO}}));

// Samples the swing at half-second marks after the tap: 5 degrees at 0.5 s, -10 at 1.0 s. Choosing
// another item must put the old swatch back to exactly 0 in the same moment, so it does not stay
// tilted.
TEST_F(MakeupTest, TheChosenSwatchWigglesUntilAnotherIsChosenOrTheStepChanges) {
    MakeupView* v = start();
    choose(1, 2);
    eng::Node* chosen = v->itemButtons[1][2];
    advance(0.5f);
    EXPECT_NEAR(chosen->rotation(), 5, 0.5f);
    advance(0.5f);
    EXPECT_NEAR(chosen->rotation(), -10, 0.5f);
    chooseItem(1, 1);
    EXPECT_EQ(chosen->rotation(), 0);
    advance(0.5f);
    EXPECT_NEAR(v->itemButtons[1][1]->rotation(), 5, 0.5f);
    // A bare tap instead of next(), so the rotation can be looked at after 0.35 s, well before the
    // step's lock has run out.
    tap(kNextArrow.x, kNextArrow.y);
    advance(0.35f);
    EXPECT_EQ(v->itemButtons[1][1]->rotation(), 0);
    // Still 0 a second later, so the wiggle was stopped and not just reset once. The 1.35 s in
    // total also outlast the 1 s lock, which lets the tap in openPanel(2) through.
    advance(1.0f);
    EXPECT_EQ(v->itemButtons[1][1]->rotation(), 0);

    // The other painted kinds wiggle less.
    openPanel(2);
    chooseItem(2, 1);
    advance(0.5f);
    EXPECT_NEAR(v->itemButtons[2][1]->rotation(), 2, 0.3f);
    advance(0.5f);
    EXPECT_NEAR(v->itemButtons[2][1]->rotation(), -4, 0.3f);
}

class MakeupSparkleTest : public MakeupTest {
  protected:
    // Counts the particle systems of the whole scene, whichever item started them.
    [[nodiscard]] int sparkles() const { return countOfKind("ParticleSystem"); }
};

// A new colour replaces the running pair instead of adding to it, so nine quick choices still
// leave two. Colour 0 changes the eyes but neither starts a pair nor removes the one that runs.
TEST_F(MakeupSparkleTest, EyeColoursKeepAtMostTwoSparklesAndColourZeroKeepsThem) {
    start();
    stepTo(6);
    openPanel(7);
    for (int round = 0; round < 3; ++round) {
        for (int item = 1; item <= 3; ++item) {
            chooseItem(7, item);
            EXPECT_EQ(sparkles(), 2) << "item " << item;
            EXPECT_EQ(nodesShowing("use_eyeball_" + std::to_string(item) + ".png").size(), 1u);
        }
    }
    chooseItem(7, 0);
    EXPECT_EQ(sparkles(), 2);
    EXPECT_EQ(nodesShowing("use_eyeball_0.png").size(), 1u);
    EXPECT_EQ(EYEBALLNO, 0);
    // They end and leave the scene by themselves.
    advance(4.0f);
    EXPECT_EQ(sparkles(), 0);
    // Choosing a colour after the old pair has left the scene must work too and start a fresh
    // pair.
    chooseItem(7, 2);
    EXPECT_EQ(sparkles(), 2);
}

// Unlike the eye colours, each earring choice adds its own pair and leaves the earlier ones
// running.
TEST_F(MakeupSparkleTest, EarringsAddTwoSparklesEachTimeThatEndByThemselves) {
    start();
    stepTo(7);
    openPanel(8);
    chooseItem(8, 1);
    EXPECT_EQ(sparkles(), 2);
    EXPECT_EQ(nodesShowing("use_earring_1.png").size(), 1u);
    chooseItem(8, 2);
    EXPECT_EQ(sparkles(), 4);
    // A child tapping fifty times: the early pairs have ended before the last ones start.
    for (int i = 0; i < 50; ++i) chooseItem(8, 2);
    // The 52 choices so far start 104 systems. Fewer than 104 shows that early pairs have gone;
    // more than 4 shows that the later ones still overlap.
    EXPECT_GT(sparkles(), 4);
    EXPECT_LT(sparkles(), 104);
    advance(4.0f);
    EXPECT_EQ(sparkles(), 0);
    chooseItem(8, 0);
    EXPECT_EQ(sparkles(), 0);
    // The holder and the blank item 0 of eyeshadow, eyeliner and blusher.
    EXPECT_EQ(nodesShowing("use_blank_image.png").size(), 4u);
}

TEST_F(MakeupTest, WithoutSoundEveryItemAppliesSilently) {
    // Set before the level starts, so its whole run is silent.
    MUSIC = 0;
    MakeupView* v = start();
    for (int panel = 1; panel <= 8; ++panel) {
        stepTo(panel - 1);
        choose(panel, 2);
        if (panel <= MakeupView::kCategories) {
            // Checked before the loop moves on, because the next arrow tap unloads the tool.
            EXPECT_TRUE(v->loaded(panel)) << panel;
        }
    }
    EXPECT_EQ(EYEBROWNO, 2);
    EXPECT_EQ(MASKARANO, 2);
    EXPECT_EQ(LIPSNO, 2);
    EXPECT_EQ(EYEBALLNO, 2);
    EXPECT_EQ(EARRINGNO, 2);
    EXPECT_EQ(nodesShowing("use_earring_2.png").size(), 1u);
    // The record is not cleared in this test, so this covers the arrows and tool buttons as well
    // as the items.
    EXPECT_TRUE(audio.effects().empty());
}

// The choices live in globals that outlast the view, while the painted state belongs to the view
// and starts afresh with it.
TEST_F(MakeupTest, ASecondVisitShowsABareFaceWhileTheGlobalsKeepTheChoices) {
    start();
    choose(1, 3);
    // The eyebrow tool's tip lies 130 points above the finger, so y 478 paints at y 608: from x
    // 256 to 316, across the middle of the left eyebrow at 286.
    stroke(centreOf(toolButton(1)), {{256, 478}, {316, 478}});
    stepTo(6);
    choose(7, 2);
    next();
    choose(8, 4);
    ASSERT_EQ(EYEBROWNO, 3);

    MakeupView* again = start();
    for (int k = 1; k <= MakeupView::kCategories; ++k) {
        for (const eng::Sprite* s : again->layers(k).sprites()) EXPECT_FALSE(s->isVisible());
    }
    EXPECT_EQ(nodesShowing("use_eyeball_0.png").size(), 1u);
    EXPECT_EQ(nodesShowing("use_earring_4.png").size(), 0u);
    // The middle of the left eyebrow, where the first visit painted. A new view's canvas is still
    // transparent there.
    EXPECT_EQ(canvasPixel(*again->canvas(), 286, 608).a, 0);
    EXPECT_TRUE(nodeShowing("use_maskara_0.png")->isVisible());
    EXPECT_EQ(EYEBROWNO, 3);
    EXPECT_EQ(EYEBALLNO, 2);
    EXPECT_EQ(EARRINGNO, 4);
}

// Takes one snapshot with the sparkles running and one after they have left the scene, since the
// view has to cope with both.
TEST_F(MakeupSparkleTest, SnapshotsWhileTheEyesSparkleAndAfterTheSparklesEnded) {
    start();
    stepTo(6);
    choose(7, 1);
    tap(55, 760);
    advance(0.1f);
    EXPECT_EQ(SNAP, 1);
    // Taking the snapshot must not leave the running sparkles hidden.
    for (eng::Node* sparkle : nodesOfKind(scene(), "ParticleSystem"))
        EXPECT_TRUE(sparkle->isVisible());
    advance(0.7f);
    // The first snapshot is closed before the camera is tapped again.
    tapOn(view()->closeButton);
    advance(4.0f);
    ASSERT_EQ(sparkles(), 0);
    tap(55, 760);
    advance(0.8f);
    EXPECT_EQ(SNAP, 2);
    EXPECT_TRUE(std::filesystem::exists(writable / "screenshot2.png"));
}

// The mirror's lights are part of the backdrop: none of them sits under a corner button or under a
// side panel that has come in, where it would peek out from behind the control.
TEST_F(MakeupTest, TheMirrorsLightsStayClearOfTheCornerButtonsAndThePanels) {
    MakeupView* v = start();
    openPanel(1);
    advance(1.0f);  // the camera and more-games buttons have popped in
    const eng::Node* backdrop = nodeShowing("makeupbg.png");
    const eng::Ref<eng::Texture> picture = eng::textures::get("makeupbg.png");
    const eng::Rect shown = backdrop->boundingBox();
    // Walks the box in steps of 2 design points, looks each point up in the backdrop's picture and
    // counts those with the lights' colour.
    const auto lightsUnder = [&](const eng::Rect& box) {
        int count = 0;
        for (float y = box.minY(); y < box.maxY(); y += 2)
            for (float x = box.minX(); x < box.maxX(); x += 2) {
                // Scales the point's share of the shown width to the picture's width, so a point
                // halfway across the backdrop reads the middle column.
                const int px = int((x - shown.minX()) / shown.size.width * float(picture->width()));
                // Design points count upwards but picture rows count down from the top, hence the
                // distance from maxY: the backdrop's top edge gives row 0.
                const int py =
                    int((shown.maxY() - y) / shown.size.height * float(picture->height()));
                // A cover may reach past the backdrop, where there is no pixel to read.
                if (px < 0 || py < 0 || px >= picture->width() || py >= picture->height()) continue;
                const std::uint32_t p = picture->pixel(px, py);  // opaque: straight colour
                const int r = int(p >> 16 & 0xff), g = int(p >> 8 & 0xff), b = int(p & 0xff);
                // Adds 1 for a match and 0 otherwise. The limit on blue keeps white out: (255,
                // 255, 255) passes for red and green but fails b < 190.
                count += r > 240 && g > 215 && b < 190;  // the lights' butter yellow
            }
        return count;
    };
    // Only side panel 1 is listed because it is the one opened above; the others still wait off to
    // the side.
    const std::pair<const char*, const eng::Node*> covers[] = {{"settings", v->settingsButton},
                                                               {"camera", v->cameraButton},
                                                               {"more games", v->moreGamesButton},
                                                               {"side panel", v->sidePanels[1]}};
    for (const auto& [name, node] : covers)
        EXPECT_EQ(lightsUnder(node->boundingBox()), 0) << "a light under the " << name;
}

}  // namespace
}  // namespace vn::test
