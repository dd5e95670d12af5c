// The kit's pieces the beauty and letter scenes build on: layer sets, item effects as data, the
// next-level button coming in, bursts a scene keeps, conditional snapshot hides that follow the
// node the scene holds, the press pulse's rest scale and the one restartScroll hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/director.h"
#include "scenes/kit/layer_set.h"
#include "tests/kit/kit_fixture.h"

namespace vn::test {
namespace {

// Checks the kit's building blocks on running test levels, mostly by calling a piece directly,
// moving time on and reading the nodes it left behind. The frame is 720 x 1280, where the factors
// are 0.9375 across and 1.25 up, so a position or scale that skips or swaps them shows up as a
// wrong number. Item effects and the next-level button run as tables of cases, each naming a level
// description and the result expected of it. Layer sets, bursts, snapshot hiding, the press pulse
// and the scroll hook have tests of their own.
class KitPiecesTest : public KitTest {
  protected:
    // The size is set after the base fixture is ready and before a test starts its scene, so the
    // scene is laid out for it.
    void SetUp() override {
        KitTest::SetUp();
        setVisibleSize({720, 1280});
    }
};

TEST_F(KitPiecesTest, ALayerSetIsBuiltHiddenAndShowsExactlyOneItem) {
    TestLevel* l = startTest(MakeupView::description());
    LayerSet set = LayerSet::create(*l, "use_eyebrow_%d.png", "", {407, 407}, l->screenScale(), 2);
    for (int item = 0; item < LayerSet::kItems; ++item) {
        const eng::Sprite* s = set.sprite(item);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->parent(), l);
        EXPECT_FALSE(s->isVisible()) << item;
        EXPECT_EQ(s->zOrder(), 2);
        EXPECT_EQ(s->position(), l->at(407, 407));
        EXPECT_FLOAT_EQ(s->scaleX(), l->sx);
        // Item 0 takes its picture from the separate argument, not from the pattern; item 3 is
        // use_eyebrow_3.png.
        EXPECT_EQ(s->picture(), item == 0 ? "" : "use_eyebrow_" + std::to_string(item) + ".png");
    }
    struct Case {
        int item, shown;
    };
    // Items run from 0 to 6. Asking for 7 straight after 6 must also hide the 6, and an item
    // outside the range leaves shown() at -1 with no sprite visible.
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{6, 6}, Case{7, -1}, Case{-1, -1}}) {
        set.show(c.item);
        EXPECT_EQ(set.shown(), c.shown) << "show(" << c.item << ")";
        int visible = 0;
        for (const eng::Sprite* s : set.sprites()) visible += s->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, c.shown < 0 ? 0 : 1) << "show(" << c.item << ")";
    }
    // Something is shown first, so that hideAll has a sprite to hide.
    set.show(4);
    set.hideAll();
    EXPECT_EQ(set.shown(), -1);
    const LayerSet withZero =
        LayerSet::create(*l, "use_lips_%d.png", "use_lips_0.png", {407, 407}, l->screenScale());
    EXPECT_EQ(withZero.sprite(0)->picture(), "use_lips_0.png");
}

// One tap on a panel item and what it should leave behind. Either global may be null, which means
// the test checks none in that place; maskara is the one item here with two.
struct ItemCase {
    const LevelDescription* level;
    int panel, item;
    const char* picture;  // on the registered sprite; empty: the sprite keeps its picture
    std::int32_t* global;
    std::int32_t* secondGlobal;
};

// GoogleTest finds this by the argument's type and prints it in a failure instead of the raw bytes
// of the struct.
void PrintTo(const ItemCase& c, std::ostream* out) {
    *out << c.level->className << " panel " << c.panel << " item " << c.item;
}

class ItemEffectTest : public KitPiecesTest, public ::testing::WithParamInterface<ItemCase> {};

// The pictures and globals of the game's item tables, written out literally.
TEST_P(ItemEffectTest, TheItemPutsItsPictureOnTheTargetAndWritesItsGlobalsBeforeTheHook) {
    const ItemCase& c = GetParam();
    TestLevel* l = startTest(*c.level);
    // The target starts with a picture no row expects, so a row that names no picture can show
    // that the sprite was left alone.
    eng::Sprite* target = l->addChild(eng::Sprite::create("none.png"));
    l->setItemTarget(c.panel, target);
    // No row uses item 99, so the write can be seen even when the item chosen is 0.
    if (c.global) *c.global = 99;
    if (c.secondGlobal) *c.secondGlobal = 99;
    std::string pictureAtHook;
    std::int32_t globalAtHook = -1;
    // The hook notes the picture and the global as they stand while it runs. Reading them only
    // after the tap could not tell whether the hook ran before or after the effects.
    l->onItem = [&](int, int) {
        pictureAtHook = target->picture();
        if (c.global) globalAtHook = *c.global;
    };
    // Buttons are stored by row. Where the none item comes first, the row equals the item number;
    // elsewhere items start at 1, so item 3 sits in row 2.
    const int row = c.level->sidePanels.noneItemFirst ? c.item : c.item - 1;
    // The end of a touch is sent straight to the button, so the panel need not be open or the
    // button on screen.
    l->event(*l->itemButtons[c.panel][row], eng::Button::TouchEvent::Ended);

    // The whole list is compared, so a hook that ran twice for one tap would fail.
    ASSERT_EQ(l->itemsApplied, (std::vector<std::pair<int, int>>{{c.panel, c.item}}));
    const std::string expected = *c.picture ? c.picture : "none.png";
    EXPECT_EQ(target->picture(), expected);
    EXPECT_EQ(pictureAtHook, expected);
    if (c.global) {
        EXPECT_EQ(*c.global, c.item);
        EXPECT_EQ(globalAtHook, c.item);
    }
    if (c.secondGlobal) {
        EXPECT_EQ(*c.secondGlobal, c.item);
    }
}

// The expected names are written out here instead of being read from the descriptions, so a slip
// in a description cannot hide itself. The rows for item 0 cover the none items: an eyeball keeps
// a numbered picture, while an earring turns to the blank image.
INSTANTIATE_TEST_SUITE_P(
    GameTables, ItemEffectTest,
    ::testing::Values(
        ItemCase{&CardDecoration::description(), 1, 2, "Use_Shaden_2.png", nullptr, nullptr},
        ItemCase{&CardDecoration::description(), 2, 3, "Use_Border_3.png", nullptr, nullptr},
        ItemCase{&CardDecoration::description(), 3, 1, "Use_Patern_1.png", nullptr, nullptr},
        ItemCase{&CardDecoration::description(), 4, 6, "Use_Tag_6.png", nullptr, nullptr},
        ItemCase{&CardDecoration::description(), 5, 5, "Use_Seal_5.png", nullptr, nullptr},
        ItemCase{&CardDecoration::description(), 6, 4, "Use_Stamp_4.png", nullptr, nullptr},
        ItemCase{&CardDecoration::description(), 7, 4, "Use_MailLips_4.png", &MAILLIPS, nullptr},
        ItemCase{&MakeupView::description(), 1, 3, "", &EYEBROWNO, nullptr},
        ItemCase{&MakeupView::description(), 2, 1, "", &BLUSHERNO, nullptr},
        ItemCase{&MakeupView::description(), 3, 6, "", &EYESHADOWNO, nullptr},
        ItemCase{&MakeupView::description(), 4, 2, "", &EYELINERNO, nullptr},
        ItemCase{&MakeupView::description(), 5, 4, "", &MASKARA, &MASKARANO},
        ItemCase{&MakeupView::description(), 6, 0, "", &LIPSNO, nullptr},
        ItemCase{&MakeupView::description(), 7, 3, "use_eyeball_3.png", &EYEBALLNO, nullptr},
        ItemCase{&MakeupView::description(), 7, 0, "use_eyeball_0.png", &EYEBALLNO, nullptr},
        ItemCase{&MakeupView::description(), 8, 2, "use_earring_2.png", &EARRINGNO, nullptr},
        ItemCase{&MakeupView::description(), 8, 0, "use_blank_image.png", &EARRINGNO, nullptr},
        ItemCase{&Level3Hair::description(), 1, 5, "", &HairNo, nullptr},
        ItemCase{&Level3Hair::description(), 2, 3, "", &ColorNo, nullptr},
        ItemCase{&Level3Hair::description(), 3, 2, "Use_Ribin_2.png", &RIBINNO, nullptr},
        ItemCase{&DressupView::description(), 1, 1, "Use_Ribin_1.png", nullptr, nullptr},
        ItemCase{&DressupView::description(), 2, 2, "use_earring_2.png", nullptr, nullptr},
        ItemCase{&DressupView::description(), 3, 3, "use_necklash_3.png", nullptr, nullptr},
        ItemCase{&DressupView::description(), 4, 6, "use_Top_6.png", nullptr, nullptr},
        ItemCase{&DressupView::description(), 5, 5, "use_Skirt_5.png", nullptr, nullptr},
        ItemCase{&DressupView::description(), 6, 4, "use_dress_4.png", nullptr, nullptr},
        ItemCase{&DressupView::description(), 7, 3, "Use_Soacks_3.png", nullptr, nullptr},
        ItemCase{&DressupView::description(), 8, 2, "use_shoes_2.png", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<ItemCase>& info) {
        // GoogleTest needs names that are unique and made of letters, digits and underscores.
        // Panel and item together tell the rows of one class apart, as in MakeupViewPanel7Item0
        // and MakeupViewPanel7Item3.
        return std::string(info.param.level->className) + "Panel" +
               std::to_string(info.param.panel) + "Item" + std::to_string(info.param.item);
    });

TEST_F(KitPiecesTest, APaintedMakeupItemHidesItsLayerSet) {
    TestLevel* l = startTest(MakeupView::description());
    LayerSet eyebrows = LayerSet::create(*l, "use_eyebrow_%d.png", "use_eyebrow_0.png", {407, 407},
                                         l->screenScale());
    // A layer is made visible first, otherwise the check for -1 could pass without the tap hiding
    // anything.
    eyebrows.show(2);
    // The level is given the address of a local set, which is still alive when the tap below uses
    // it.
    l->setItemTarget(1, &eyebrows);
    // The makeup panels list the none item first, so row 5 is item 5. The global is still written
    // although the set is hidden.
    l->event(*l->itemButtons[1][5], eng::Button::TouchEvent::Ended);
    EXPECT_EQ(eyebrows.shown(), -1);
    EXPECT_EQ(EYEBROWNO, 5);
}

TEST_F(KitPiecesTest, ALayerSetTargetShowsTheItemWhereThePanelSaysSo) {
    // Static, so that the changed description outlives the scene built from it.
    static const LevelDescription showing = [] {
        LevelDescription d = DressupView::description();
        // Effects are indexed from 0 and panels from 1, so entry 2 belongs to panel 3. The whole
        // entry is replaced, which puts its other fields back to their defaults.
        d.sidePanels.itemEffects[2] = {.onLayerSet = OnLayerSet::ShowItem};
        return d;
    }();
    TestLevel* l = startTest(showing);
    LayerSet necklaces =
        LayerSet::create(*l, "use_necklash_%d.png", "", {384, 461}, l->screenScale());
    l->setItemTarget(3, &necklaces);
    l->event(*l->itemButtons[3][3], eng::Button::TouchEvent::Ended);
    // The dress-up panels have no none item in front, so row 3 is item 4.
    EXPECT_EQ(necklaces.shown(), 4);
}

struct NextLevelCase {
    const LevelDescription* level;
    eng::Vec2 in;  // design points, from the game's tables
};

void PrintTo(const NextLevelCase& c, std::ostream* out) { *out << c.level->className; }

class NextLevelInTest : public KitPiecesTest,
                        public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelInTest, TheNextLevelButtonComesInToItsClassPlaceInOneSecond) {
    const NextLevelCase& c = GetParam();
    TestLevel* l = startTest(*c.level);
    const eng::Vec2 start = l->nextLevelButton->position();
    l->bringInNextLevel();
    // Halfway through the second the button must be on its way, at neither end; 0.55 s later the
    // move is over.
    advance(0.5f);
    EXPECT_NE(l->nextLevelButton->position(), start);
    EXPECT_NE(l->nextLevelButton->position(), l->at(c.in));
    advance(0.55f);
    // Worked out from the design point without the scene's own conversion: {710, 850} becomes
    // 665.625 across and 1062.5 up.
    EXPECT_NEAR(l->nextLevelButton->position().x, c.in.x * 720 / 768, 0.01f);
    EXPECT_NEAR(l->nextLevelButton->position().y, c.in.y * 1280 / 1024, 0.01f);
    // A second call must lead to the same place; moving by a fixed distance again would carry the
    // button past it.
    l->bringInNextLevel();  // again, once it is in: it stays
    advance(1.1f);
    EXPECT_NEAR(l->nextLevelButton->position().x, c.in.x * 720 / 768, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    GameTables, NextLevelInTest,
    ::testing::Values(NextLevelCase{&PaternSelection::description(), {710, 850}},
                      NextLevelCase{&Level1Kneeting::description(), {710, 850}},
                      NextLevelCase{&MakeupView::description(), {710, 850}},
                      NextLevelCase{&Level3Hair::description(), {710, 850}},
                      NextLevelCase{&DressupView::description(), {710, 790}},
                      NextLevelCase{&CardDecoration::description(), {710, 770}},
                      NextLevelCase{&MailView::description(), {710, 770}}),
    [](const ::testing::TestParamInfo<NextLevelCase>& info) {
        return std::string(info.param.level->className);
    });

TEST_F(KitPiecesTest, AKeptBurstThatEndedIsNeverTouched) {
    TestLevel* l = startTest(DressupView::description());
    // burst.plist lasts 0.2 s and its particles 0.4 s.
    eng::Ref<eng::ParticleSystem> kept =
        addBurst(*l, "particles/burst.plist", {389, 664}, l->screenScale(), 4);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parent(), l);
    // No order was passed, so this is the default one.
    EXPECT_EQ(kept->zOrder(), 150);
    // The burst's own factor multiplies the scene's on each axis: 4 x 0.9375 = 3.75 across and 4 x
    // 1.25 = 5 up.
    EXPECT_FLOAT_EQ(kept->scaleX(), 4 * l->sx);
    EXPECT_FLOAT_EQ(kept->scaleY(), 4 * l->sy);
    EXPECT_EQ(kept->position(), l->at(389, 664));
    // One second is well past the 0.6 s in which the last particle can still be alive. The
    // reference held here keeps the system readable after it has left the layer.
    advance(1.0f);
    ASSERT_EQ(kept->parent(), nullptr) << "the finished burst left the scene by itself";

    // This second reference keeps the old system alive through the replacement, so the new one
    // cannot reuse its address and the comparison below means something.
    const eng::Ref<eng::ParticleSystem> ended = kept;
    replaceBurst(kept, *l, "particles/burst.plist", {373, 737}, l->screenScale(), 2);
    EXPECT_NE(kept, ended);
    EXPECT_EQ(ended->parent(), nullptr);
    EXPECT_EQ(kept->parent(), l);

    // A kept burst still running is taken out when it is replaced.
    const eng::Ref<eng::ParticleSystem> running = kept;
    // No time has passed since the last replacement, so the burst taken out here has not ended by
    // itself.
    replaceBurst(kept, *l, "particles/burst.plist", {375, 461}, l->screenScale());
    EXPECT_EQ(running->parent(), nullptr);
    EXPECT_EQ(kept->parent(), l);
    int systems = 0;
    // Counting the layer's children shows that no earlier burst was left behind beside the new
    // one.
    for (const eng::Node* n : l->childrenInDrawOrder()) {
        if (n->kind() == "ParticleSystem") ++systems;
    }
    EXPECT_EQ(systems, 1);
}

TEST_F(KitPiecesTest, ABurstOfAMissingFileIsAnEmptySystemAndOneLogLine) {
    TestLevel* l = startTest(CardDecoration::description());
    eng::Ref<eng::ParticleSystem> burst =
        addBurst(*l, "no such burst.plist", {384, 461}, l->screenScale());
    // A missing file still gives a system, not null, so a scene can keep and replace it like any
    // other burst. It has no particles and leaves the layer by itself.
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->aliveCount(), 0);
    EXPECT_TRUE(logged("no such burst.plist: particle file not found"));
    advance(0.5f);
    EXPECT_EQ(burst->parent(), nullptr);
}

TEST_F(KitPiecesTest, AReplacedConditionalControlIsHiddenInTheSavedPicture) {
    TestLevel* l = startTest(MakeupView::description());
    eng::Ref<eng::Sprite> sparkle = centredSolid(40, 40, kControlColour);
    l->addChild(sparkle, 1)->setPosition(300, 650);
    bool hideIt = true;
    // The node is fetched through a callable that reads the local reference each time, so the
    // registration follows a replacement. A plain pointer would go on naming the first sprite.
    l->hideForSnapshotWhen([&] { return sparkle.get(); }, [&] { return hideIt; });

    // The scene replaces its node after registering it, as the makeup's eye colours do.
    sparkle->removeFromParent();
    sparkle = centredSolid(40, 40, kControlColour);
    // Placed away from the first sprite, so the pixel read below belongs to the replacement only.
    l->addChild(sparkle, 1)->setPosition(470, 650);
    l->createScreenshot(0);
    // The picture has to be finished on disk before it is read back and decoded.
    eng::director().finishPendingSaves();
    const auto saved = savedPicture(1);
    ASSERT_NE(saved, nullptr);
    // pictureAt reads one pixel per point, so the design point is scaled by hand: 470 becomes
    // 440.625 and 650 becomes 812.5. The background colour there means the sprite was not drawn.
    EXPECT_EQ(pictureAt(*saved, {470 * 720.0f / 768, 650 * 1280.0f / 1024}), kBackground)
        << "the node held at capture time is hidden";
    // The hiding lasts for the capture only.
    EXPECT_TRUE(sparkle->isVisible());
}

TEST_F(KitPiecesTest, PressPulseReturnsToTheScaleItIsGiven) {
    TestLevel* l = startTest(MakeupView::description());
    eng::Sprite* arrow = l->addChild(eng::Sprite::create("nextprev.png"));
    arrow->setScale(0.8f * l->sx, 0.8f * l->sy);
    // The pressed size is the same on both axes, but the rest size is 0.8 of each axis's own
    // factor.
    l->pressPulse(arrow, l->uniform(0.9f), l->scaleXY(0.8f));
    advance(0.2f);
    frame();  // the pulse takes its first step on the frame after it starts
    EXPECT_NEAR(arrow->scaleX(), 0.9f * l->avg(), 1e-3f);
    EXPECT_NEAR(arrow->scaleY(), 0.9f * l->avg(), 1e-3f);
    advance(0.25f);
    // The arrow comes back to 0.8 x 0.9375 = 0.75 and 0.8 x 1.25 = 1. A pulse that went back to
    // the plain scene scale would pass the tool's check below and fail here.
    EXPECT_FLOAT_EQ(arrow->scaleX(), 0.8f * l->sx);
    EXPECT_FLOAT_EQ(arrow->scaleY(), 0.8f * l->sy);

    eng::Sprite* tool = l->addChild(eng::Sprite::create("nextprev.png"));
    tool->setScale(l->sx, l->sy);
    // A bare number multiplies each axis's own factor instead, so the pressed tool measures
    // 1.03125 by 1.375.
    l->pressPulse(tool, 1.1f, l->scaleXY());
    advance(0.2f);
    frame();
    EXPECT_NEAR(tool->scaleX(), 1.1f * l->sx, 1e-3f);
    EXPECT_NEAR(tool->scaleY(), 1.1f * l->sy, 1e-3f);
    advance(0.25f);
    EXPECT_FLOAT_EQ(tool->scaleX(), l->sx);
    EXPECT_FLOAT_EQ(tool->scaleY(), l->sy);
}

// A scene's own restartScroll replaces the kit's everywhere the kit calls it.
class CountingRestarts : public TestLevel {
  public:
    using TestLevel::TestLevel;
    // The count goes up first and the kit's own version still runs, so the scroll behaves as it
    // would without the counter.
    void restartScroll(float elapsed) override {
        ++restarts;
        LevelScene::restartScroll(elapsed);
    }
    int restarts = 0;
};

TEST_F(KitPiecesTest, RestartScrollIsOneHookThatSlideInsAndTimersBothCall) {
    // Built by hand because startTest makes a plain TestLevel. The layer must pass init before it
    // goes into a scene, and the reference stays here so the count can be read.
    eng::Ref<CountingRestarts> layer = eng::make<CountingRestarts>(DressupView::description());
    ASSERT_TRUE(layer->init());
    run(eng::Scene::create(layer, "DressupView"));
    layer->currentPanel = 2;
    layer->outSidePanel();
    advance(0.1f);
    EXPECT_EQ(layer->restarts, 1) << "the slide-in";
    // A pointer to a virtual method still calls the override, so the timer reaches the same hook
    // as the slide-in. The total of 2 shows that each path called it once.
    eng::scheduleOnce(*layer, &CountingRestarts::restartScroll, 0.3f);
    advance(0.4f);
    EXPECT_EQ(layer->restarts, 2) << "the timer";
}

}  // namespace
}  // namespace vn::test
