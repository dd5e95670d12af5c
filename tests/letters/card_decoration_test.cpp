// CardDecoration: the tools on their two pages, the lock on taps, the faces of the card, what each
// item puts on its layer with its sparkle and sounds, the next button that comes with the last
// tool, and what the snapshot leaves out.
#include "scenes/letters/card_decoration.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "tests/letters/letters_fixture.h"

namespace vn::test {
namespace {

// Plays the card scene through taps, stepped time and probes of the running scene, then checks
// nodes, sounds, globals and pixels. The fixture opens the scene and waits out its start; its
// helpers turn pages, choose tools and apply items, each wait in them outlasting the scene's
// one-second tap lock. Tests that check the moment right after a tap, or the lock itself, tap by
// hand instead. The table of tool positions leaves slot 0 empty, so that tool numbers 1 to 7 index
// it directly; both pages share the same row.
constexpr std::array<eng::Vec2, 8> kTools = {
    {{}, {170, 71}, {330, 71}, {480, 71}, {612, 71}, {230, 71}, {405, 71}, {566, 71}}};
constexpr eng::Vec2 kNextPage{722, 65};
constexpr eng::Vec2 kPrevPage{46, 65};
// Where the next button rests once it has slid in. Before that it waits at x 1100, right of the
// 768-point-wide screen, so a tap here hits nothing.
constexpr eng::Vec2 kNextIn{710, 770};
constexpr eng::Vec2 kCamera{710, 870};
// The item sounds include one of these, and the tests accept any of the four.
const std::vector<std::string> kCheers = {"awesome_01.mp3", "good.mp3", "great.mp3", "wow.mp3"};

class CardTest : public LettersTest {
  protected:
    void SetUp() override {
        LettersTest::SetUp();
        runNamed("CardDecoration");
        // The arrows are still at scale 0 after 0.75 s and only part grown at 1.05 s, so a shorter
        // wait would let the tests start in the middle of the pop-up.
        advance(1.4f);  // the page arrows have popped up
    }
    CardDecoration* card() const { return layerAs<CardDecoration>(); }
    eng::Node* tool(int k) const { return nodeShowing("MainButton_" + std::to_string(k) + ".png"); }
    // Looks for each face's picture in turn and gives the first node found. It is null when no
    // face shows, and the tests use the result unchecked.
    eng::Node* cover() const {
        for (const char* c : {"Cover_1.png", "Cover_2.png", "Cover_3.png"}) {
            if (auto found = nodesShowing(c); !found.empty()) return found.front();
        }
        return nullptr;
    }
    // Both arrows show the same picture, so only their order in the scene tells them apart: next
    // first, previous second. Adding them the other way round would swap these two helpers.
    eng::Node* nextArrow() const { return nodesShowing("Btm_next.png").at(0); }
    eng::Node* prevArrow() const { return nodesShowing("Btm_next.png").at(1); }
    eng::Node* next() const { return nodeShowing("nextlevelButton.png"); }
    void turnPage(eng::Vec2 arrow) {
        tapAt(arrow);
        // Longer than the arrows' one-second lock, so the next arrow tap is not swallowed.
        advance(1.1f);
    }
    // Picks the tool, turning the page first when it is not on show, and waits out its lock.
    void chooseTool(int k) {
        // Turns only when the tool's page and the page on show differ. Tool 6 on page 0 gives true
        // != false and goes forward; tool 6 on page 1 gives true != true and stays; tool 2 on page
        // 1 goes back.
        if ((k >= 5) != (card()->toolPage() == 1)) turnPage(k >= 5 ? kNextPage : kPrevPage);
        tapAt(kTools[std::size_t(k)]);
        advance(1.1f);
    }
    // Taps item `item` (1 to 4, the rows in the list window) of the panel on show.
    void applyItem(int panel, int item) {
        // Panels are indexed by their own number, while the rows count from 0, so item 1 is row 0.
        tapOn(card()->itemButtons[std::size_t(panel)][std::size_t(item - 1)]);
    }
};

TEST_F(CardTest, StartsWithTheFrontCoverTheFirstFourToolsAndTheArrowsUnderThem) {
    EXPECT_EQ(cover()->picture(), "Cover_1.png");
    EXPECT_AT(cover(), 384, 461);
    EXPECT_TRUE(nodesShowing("Cover_2.png").empty());
    for (int k = 1; k <= 7; ++k) {
        // The tools of the other page wait below the screen at their own x, 242 points under the
        // row.
        EXPECT_AT(tool(k), kTools[std::size_t(k)].x, k <= 4 ? 71.0f : -171.0f);
        EXPECT_EQ(tool(k)->zOrder(), 12);
    }
    eng::Node* strip = nodeShowing("SideColorPanel.png");
    // The strip is turned a quarter, so its scaleY stretches it along the row of tools.
    EXPECT_AT(strip, 384, 70);
    EXPECT_FLOAT_EQ(strip->rotation(), 90);
    EXPECT_NEAR(strip->scaleY(), 1.45f, 1e-4f);
    EXPECT_AT(nextArrow(), 722, 65);
    EXPECT_AT(prevArrow(), 46, 65);
    EXPECT_TRUE(prevArrow()->flipX());
    EXPECT_EQ(prevArrow()->opacity(), 150);
    EXPECT_EQ(nextArrow()->opacity(), 255);
    EXPECT_NEAR(nextArrow()->scaleX(), 1, 1e-4f);
    EXPECT_AT(next(), 1100, 770);
    EXPECT_EQ(card()->toolPage(), 0);
    EXPECT_EQ(card()->currentPanel, 0);
}

using CardStartTest = LettersTest;

// Uses the plain letters fixture, because the card fixture's set-up would already have waited past
// the pop-up.
TEST_F(CardStartTest, ThePageArrowsPopUpAfterAPause) {
    runNamed("CardDecoration");
    advance(0.75f);
    EXPECT_EQ(nodesShowing("Btm_next.png").at(0)->scaleX(), 0);
    // Now 1.05 s in: the growth has begun but is not over, which pins down both the pause and the
    // animation.
    advance(0.3f);
    const float growing = nodesShowing("Btm_next.png").at(0)->scaleX();
    EXPECT_GT(growing, 0);
    EXPECT_LT(growing, 1);
}

struct ToolCase {
    int tool;
    const char* cover;
};

// GoogleTest finds this by argument type and prints the tool number in failures instead of the
// struct's raw bytes.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << "tool " << c.tool; }

class CardTool : public CardTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(CardTool, SlidesItsPanelInAndShowsItsFace) {
    const ToolCase& c = GetParam();
    // The page is turned before the sounds are cleared, so that only the tool's own click is
    // counted. The tool is then tapped directly, as chooseTool would wait past the pulse's peak.
    if (c.tool >= 5) turnPage(kNextPage);
    audio.clear();
    tapAt(kTools[std::size_t(c.tool)]);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"menuitemclick.mp3"});
    // The panel number and the face change with the tap itself; only the pulse and the slide take
    // time.
    EXPECT_EQ(card()->currentPanel, c.tool);
    EXPECT_EQ(cover()->picture(), c.cover);
    advance(0.2f);
    EXPECT_NEAR(tool(c.tool)->scaleX(), 1.1f, 0.02f);  // the pulse at its peak
    advance(1.0f);
    EXPECT_NEAR(tool(c.tool)->scaleX(), 1, 1e-4f);
    // Checks all seven panels, so a second one left on show fails too: the chosen panel stands at
    // x 705, the others are parked at 1000, off the right edge.
    for (int k = 1; k <= 7; ++k)
        EXPECT_NEAR(card()->sidePanels[std::size_t(k)]->position().x, k == c.tool ? 705 : 1000,
                    0.1f)
            << "panel " << k;
}

INSTANTIATE_TEST_SUITE_P(Tools, CardTool,
                         ::testing::Values(ToolCase{1, "Cover_1.png"}, ToolCase{2, "Cover_1.png"},
                                           ToolCase{3, "Cover_1.png"}, ToolCase{4, "Cover_1.png"},
                                           ToolCase{5, "Cover_3.png"}, ToolCase{6, "Cover_3.png"},
                                           ToolCase{7, "Cover_2.png"}));

struct CardLayerCase {
    const char* what;
    int tool, item;
    const char* picture;
};
void PrintTo(const CardLayerCase& c, std::ostream* os) { *os << c.what; }

class CardLayerShows : public CardTest, public ::testing::WithParamInterface<CardLayerCase> {};

// The chosen item's picture shows on its face of the card, over the cover and the layers below it:
// where the picture is not clear, the frame changes from the card without it. (Shades, patterns and
// lips prints are partly see-through, so the frame is compared with itself, not with the picture.)
TEST_P(CardLayerShows, TheChosenItemShowsOnItsFace) {
    const CardLayerCase& c = GetParam();
    // The tool comes before the first capture, so its panel and face are already in place and do
    // not count as changes made by the item.
    chooseTool(c.tool);
    const auto bytes = eng::files::readAsset(c.picture);
    const auto picture = bytes ? eng::decodePng(*bytes, c.picture) : nullptr;
    ASSERT_NE(picture, nullptr) << c.picture;
    std::vector<std::uint32_t> before;  // the whole frame, a row of 768 a point up
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) before.push_back(screenColour({float(x), float(y)}));
    applyItem(c.tool, c.item);
    advance(3.0f);  // the burst and the pop are over
    // The burst shows the same picture, but spriteShowing counts only sprites, so this is the
    // layer itself.
    const eng::Node* layer = spriteShowing(c.picture);
    ASSERT_NE(layer, nullptr) << c.picture;
    const eng::Rect box = layer->worldBoundingBox();
    // Points per picture pixel, taken from the box on screen, so the layer's scale is allowed for.
    const float toX = box.size.width / float(picture->width());
    const float toY = box.size.height / float(picture->height());
    int drawn = 0, changed = 0;
    // Every third pixel each way, about a ninth of the picture, is enough for a share and keeps
    // the loop short.
    for (int v = 0; v < picture->height(); v += 3)
        for (int u = 0; u < picture->width(); u += 3) {
            // The top byte of a pixel is its alpha; fainter pixels might hardly alter the frame
            // and are left out.
            if ((picture->pixel(u, v) >> 24) <= 160) continue;
            // Aims at the pixel's centre. With 0.5 points to a pixel, u = 3 lands 1.75 points
            // right of the box's left edge.
            const int x = int(box.minX() + (float(u) + 0.5f) * toX);
            // Picture rows run down from the top while points run up, hence the subtraction from
            // maxY.
            const int y = int(box.maxY() - (float(v) + 0.5f) * toY);
            if (x < 0 || y < 0 || x >= 768 || y >= 1024) continue;
            ++drawn;
            // The earlier frame is stored row by row: point (384, 461) is entry 461 * 768 + 384 =
            // 354432. A difference of up to 2 per channel counts as unchanged.
            changed += !sameColour(screenColour({float(x), float(y)}),
                                   before[std::size_t(y) * 768 + std::size_t(x)]);
        }
    // Stops before the division below when hardly a pixel was sampled; with none, the share would
    // be 0 / 0.
    ASSERT_GT(drawn, 10) << c.picture;
    // Not all pixels need to change, since parts of a picture may match the colour beneath them.
    EXPECT_GT(double(changed) / drawn, 0.6) << c.picture;
}

INSTANTIATE_TEST_SUITE_P(EveryLayer, CardLayerShows,
                         ::testing::Values(CardLayerCase{"Shade", 1, 2, "Use_Shaden_2.png"},
                                           CardLayerCase{"Border", 2, 3, "Use_Border_3.png"},
                                           CardLayerCase{"Pattern", 3, 1, "Use_Patern_1.png"},
                                           CardLayerCase{"Tag", 4, 4, "Use_Tag_4.png"},
                                           CardLayerCase{"Seal", 5, 2, "Use_Seal_2.png"},
                                           CardLayerCase{"Stamp", 6, 3, "Use_Stamp_3.png"},
                                           CardLayerCase{"Lips", 7, 1, "Use_MailLips_1.png"}),
                         [](const ::testing::TestParamInfo<CardLayerCase>& info) {
                             // This becomes the end of the test's name, so each label must be
                             // unique and hold only letters and digits.
                             return std::string(info.param.what);
                         });

TEST_F(CardTest, ToolTapsWithinASecondOfAnAcceptedOneAreIgnored) {
    tapAt(kTools[1]);
    advance(0.5f);
    tapAt(kTools[2]);
    advance(0.4f);
    tapAt(kTools[3]);
    EXPECT_EQ(card()->currentPanel, 1);
    EXPECT_EQ(effectCount("menuitemclick.mp3"), 1);
    // About 1.1 s after the first tap but only 0.2 s after the last ignored one: an ignored tap
    // must not start the lock again, or this one would be lost too.
    advance(0.2f);  // a second after the accepted tap
    tapAt(kTools[2]);
    EXPECT_EQ(card()->currentPanel, 2);
    EXPECT_EQ(effectCount("menuitemclick.mp3"), 2);
}

TEST_F(CardTest, TheNextPageArrowBringsUpTheLastThreeTools) {
    tapAt(kNextPage);
    EXPECT_EQ(card()->toolPage(), 1);
    EXPECT_EQ(nextArrow()->opacity(), 150);
    EXPECT_EQ(prevArrow()->opacity(), 255);
    advance(0.1f);
    EXPECT_AT(tool(5), 230, -171);  // still waiting
    advance(0.1f);
    EXPECT_NEAR(nextArrow()->scaleX(), 0.9f, 0.02f);
    advance(0.6f);
    for (int k = 1; k <= 4; ++k) EXPECT_AT(tool(k), kTools[std::size_t(k)].x, -171);
    for (int k = 5; k <= 7; ++k) EXPECT_AT(tool(k), kTools[std::size_t(k)].x, 71);
    EXPECT_NEAR(nextArrow()->scaleX(), 1, 1e-4f);
}

TEST_F(CardTest, TheNextPageArrowPressedTwiceLeavesTheLastThreeToolsShown) {
    turnPage(kNextPage);
    // The lock has run out by now, so it is the end of the pages, not the lock, that makes this
    // press do nothing.
    turnPage(kNextPage);
    EXPECT_EQ(card()->toolPage(), 1);
    for (int k = 1; k <= 4; ++k) EXPECT_AT(tool(k), kTools[std::size_t(k)].x, -171);
    for (int k = 5; k <= 7; ++k) EXPECT_AT(tool(k), kTools[std::size_t(k)].x, 71);
    EXPECT_EQ(nextArrow()->opacity(), 150);
    turnPage(kPrevPage);
    EXPECT_EQ(card()->toolPage(), 0);
    for (int k = 1; k <= 4; ++k) EXPECT_AT(tool(k), kTools[std::size_t(k)].x, 71);
    for (int k = 5; k <= 7; ++k) EXPECT_AT(tool(k), kTools[std::size_t(k)].x, -171);
    EXPECT_EQ(nextArrow()->opacity(), 255);
    EXPECT_EQ(prevArrow()->opacity(), 150);
    turnPage(kPrevPage);
    EXPECT_EQ(card()->toolPage(), 0);
    EXPECT_AT(tool(1), 170, 71);
}

TEST_F(CardTest, AnArrowTapWithinASecondOfAnAcceptedOneIsIgnored) {
    tapAt(kNextPage);
    advance(0.5f);
    // The other arrow is refused as well: one lock covers both directions.
    tapAt(kPrevPage);
    advance(1.0f);
    EXPECT_EQ(card()->toolPage(), 1);
    EXPECT_AT(tool(5), 230, 71);
    tapAt(kPrevPage);
    EXPECT_EQ(card()->toolPage(), 0);
}

// One item and the effects expected of it: a particle burst of its picture, a cheer with the
// dressing sound, and a pop in which the layer grows to full size.
struct ItemCase {
    int panel;
    int item;
    std::string picture;  // what the item puts on its layer
    bool burst, cheer, pop;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.picture; }

class CardItem : public CardTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(CardItem, PutsItsPictureOnItsLayerWithItsSparkleAndSounds) {
    const ItemCase& c = GetParam();
    chooseTool(c.panel);
    // Drops the clicks of choosing the tool, so that what is heard next comes from the item alone.
    audio.clear();
    applyItem(c.panel, c.item);
    eng::Node* layer = spriteShowing(c.picture);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_AT(layer, 384, 461);
    std::vector<std::string> heard = audio.effects();
    if (c.cheer) {
        // The order matters here: dressing sound, cheer, then click. The size is asserted first
        // because the entries are read by index.
        ASSERT_EQ(heard.size(), 3u);
        EXPECT_EQ(heard[0], "UseDress.mp3");
        EXPECT_NE(std::find(kCheers.begin(), kCheers.end(), heard[1]), kCheers.end()) << heard[1];
        EXPECT_EQ(heard[2], "menuitemclick.mp3");
    } else {
        EXPECT_EQ(heard, std::vector<std::string>{"menuitemclick.mp3"});
    }
    const auto bursts = particleSystems();
    ASSERT_EQ(bursts.size(), c.burst ? 1u : 0u);
    if (c.burst) {
        EXPECT_EQ(bursts[0]->picture(), c.picture);
        EXPECT_AT(bursts[0], 384, 461);
        EXPECT_EQ(bursts[0]->zOrder(), 150);
    }
    advance(0.2f);
    // A popping layer is at about half size after 0.2 s and full size by 0.45 s; the others never
    // leave full size.
    EXPECT_NEAR(layer->scaleX(), c.pop ? 0.5f : 1.0f, 0.02f);
    advance(0.25f);
    EXPECT_NEAR(layer->scaleX(), 1, 1e-4f);
    // Only the lips panel writes this global, with the item's number; any other panel must leave
    // it at 0.
    EXPECT_EQ(MAILLIPS, c.panel == 7 ? c.item : 0);
}

INSTANTIATE_TEST_SUITE_P(Items, CardItem,
                         ::testing::Values(ItemCase{1, 2, "Use_Shaden_2.png", true, true, true},
                                           ItemCase{2, 1, "Use_Border_1.png", true, false, false},
                                           ItemCase{3, 3, "Use_Patern_3.png", true, true, false},
                                           ItemCase{4, 4, "Use_Tag_4.png", false, true, true},
                                           ItemCase{5, 2, "Use_Seal_2.png", false, true, true},
                                           ItemCase{6, 3, "Use_Stamp_3.png", false, true, false},
                                           ItemCase{7, 4, "Use_MailLips_4.png", true, true, false}),
                         [](const auto& info) {
                             // Test names may not hold dots or underscores: "Use_Shaden_2.png" is
                             // cut to "Use_Shaden_2" and then becomes "UseShaden2".
                             std::string name =
                                 info.param.picture.substr(0, info.param.picture.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

TEST_F(CardTest, APatternReplacesAShadeOnItsLayerAndAShadeReplacesAPattern) {
    chooseTool(1);
    applyItem(1, 2);
    // Keeps the node itself, so the checks below prove that shade and pattern share one layer
    // rather than two that take turns.
    eng::Node* shadeLayer = spriteShowing("Use_Shaden_2.png");
    chooseTool(3);
    applyItem(3, 3);
    EXPECT_EQ(spriteShowing("Use_Shaden_2.png"), nullptr);
    EXPECT_EQ(spriteShowing("Use_Patern_3.png"), shadeLayer);
    chooseTool(1);
    applyItem(1, 1);
    EXPECT_EQ(spriteShowing("Use_Patern_3.png"), nullptr);
    EXPECT_EQ(spriteShowing("Use_Shaden_1.png"), shadeLayer);
}

TEST_F(CardTest, EachLayerKeepsItsPictureAndShowsOnlyOnItsFace) {
    chooseTool(1);
    applyItem(1, 1);
    chooseTool(4);
    applyItem(4, 2);
    chooseTool(5);
    applyItem(5, 3);
    chooseTool(6);
    applyItem(6, 1);
    chooseTool(7);
    applyItem(7, 2);
    struct Face {
        int tool;
        const char* cover;
        std::vector<const char*> shown;
    };
    const std::vector<const char*> all = {"Use_Shaden_1.png", "Use_Tag_2.png", "Use_Seal_3.png",
                                          "Use_Stamp_1.png", "Use_MailLips_2.png"};
    // Any tool of a face turns the card to it, so one tool for each face is enough.
    for (const Face& f : {Face{1, "Cover_1.png", {"Use_Shaden_1.png", "Use_Tag_2.png"}},
                          Face{6, "Cover_3.png", {"Use_Seal_3.png", "Use_Stamp_1.png"}},
                          Face{7, "Cover_2.png", {"Use_MailLips_2.png"}}}) {
        chooseTool(f.tool);
        EXPECT_EQ(cover()->picture(), f.cover);
        for (const char* picture : all) {
            // The string_view makes the search compare text; two plain char pointers would be
            // compared by address.
            const bool shown = std::find(f.shown.begin(), f.shown.end(),
                                         std::string_view(picture)) != f.shown.end();
            // A hidden layer keeps its picture, so it is still found here and only its visibility
            // differs.
            EXPECT_EQ(spriteShowing(picture)->isVisible(), shown)
                << picture << " with tool " << f.tool;
        }
    }
}

TEST_F(CardTest, TheNextButtonComesInOnlyWithTheLastToolAndStays) {
    tapAt(kNextIn);
    advance(0.1f);
    for (int k = 1; k <= 6; ++k) chooseTool(k);
    // Six tools have been used and the button's place is still empty, so the tap must not change
    // the scene.
    tapAt(kNextIn);
    frame();
    EXPECT_EQ(sceneName(), "CardDecoration");
    EXPECT_AT(next(), 1100, 770);
    chooseTool(7);
    EXPECT_AT(next(), 710, 770);
    // Choosing the last tool again must not repeat the slide: a second move of 390 points would
    // put the button at x 320.
    chooseTool(1);
    chooseTool(7);
    EXPECT_AT(next(), 710, 770);
}

TEST_F(CardTest, TheNextButtonLeadsStraightToTheMailBoxWithoutTheRoutingCode) {
    // A marker value: the mail box's own next button sets this to 6 and calls the host, and this
    // button must do neither.
    LevelNo = 5;
    chooseTool(7);
    audio.clear();
    tapAt(kNextIn);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    frame();
    EXPECT_EQ(sceneName(), "MailView");
    EXPECT_EQ(LevelNo, 5);
    EXPECT_TRUE(hostCalls.calls.empty());
}

TEST_F(CardTest, WithoutSoundTheItemsStillApplyAndSparkle) {
    MUSIC = 0;
    chooseTool(1);
    applyItem(1, 3);
    EXPECT_EQ(particleSystems().size(), 1u);
    chooseTool(7);
    applyItem(7, 1);
    EXPECT_TRUE(audio.effects().empty());
    EXPECT_TRUE(spriteShowing("Use_Shaden_3.png"));
    EXPECT_TRUE(spriteShowing("Use_MailLips_1.png")->isVisible());
    // The shade's burst may still be running, so the newest one is read from the end of the list.
    ASSERT_FALSE(particleSystems().empty());
    EXPECT_EQ(particleSystems().back()->picture(), "Use_MailLips_1.png");
    EXPECT_EQ(MAILLIPS, 1);
}

TEST_F(CardTest, RestartBuildsTheCardAnewAndKeepsTheLipsChoice) {
    chooseTool(7);
    applyItem(7, 3);
    tap(80, 870);  // settings
    advance(0.6f);
    tap(80, 570);  // restart
    frame();
    EXPECT_EQ(sceneName(), "CardDecoration");
    // The new card starts bare, yet the choice outlives it in the global, from which the mail
    // scene picks its print.
    EXPECT_TRUE(nodesShowing("Use_MailLips_3.png").empty());
    EXPECT_EQ(cover()->picture(), "Cover_1.png");
    EXPECT_EQ(MAILLIPS, 3);
}

TEST_F(CardTest, TheSnapshotLeavesOutToolsAndPanelsAndKeepsTheStripArrowsAndNextButton) {
    chooseTool(7);  // panel 7 in, the next button in, tools 5-7 up
    applyItem(7, 5);
    advance(1.0f);
    tapAt(kCamera);
    advance(0.8f);
    tapOn(nodeShowing("cancle.png"));
    advance(1.0f);  // the preview has gone; the panel has slid out

    const eng::Vec2 panelArea{680, 400};
    // Where panel 7 stood when the picture was taken, the snapshot must show the bare background.
    EXPECT_TRUE(sameColour(savedColour(1, panelArea), pictureColour("CardView_bg.png", panelArea)));
    for (int k = 5; k <= 7; ++k) {
        // The tools are back on screen by now, so a saved colour equal to the screen's would mean
        // the tool was captured.
        EXPECT_FALSE(sameColour(savedColour(1, kTools[std::size_t(k)]),
                                screenColour(kTools[std::size_t(k)])))
            << "tool " << k << " is in the picture";
    }
    // The point (290, 71) lies on the strip between tools 5 and 6, clear of both.
    for (eng::Vec2 kept : {kNextPage, kPrevPage, eng::Vec2{290, 71}, kNextIn}) {
        EXPECT_TRUE(sameColour(savedColour(1, kept), screenColour(kept)))
            << kept.x << "," << kept.y << " is missing";
        // Shows that each point differs from the background; otherwise the match above would prove
        // nothing about what was kept.
        EXPECT_FALSE(sameColour(savedColour(1, kept), pictureColour("CardView_bg.png", kept)));
    }
    // The tools are hidden only while the picture is taken and must be visible again afterwards.
    EXPECT_TRUE(tool(5)->isVisible());
}

TEST_F(CardTest, BackKeyLeadsToTheLevelMap) {
    key(eng::kKeyBack);
    advance(0.6f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

}  // namespace
}  // namespace vn::test
