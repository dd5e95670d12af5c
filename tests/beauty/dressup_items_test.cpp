// DressupView's items: the clothing rules (a dress against a top and skirt), what every panel puts
// on, the order of the item sound and the cheer, and the particle effects that are replaced, kept
// until they end, or scaled by the screen.
#include <string>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "tests/beauty/dressup_fixture.h"

namespace vn::test {
namespace {

using P = DressupView::Panel;

// One sequence of choices made in a freshly started scene, with the pictures the three clothing
// sprites must show afterwards. A new rule needs only another value in the list below.
struct ClothingCase {
    const char* what;
    // Order decides the outcome: dress 2 then top 3 leaves the top on, while a dress chosen last
    // blanks both top and skirt.
    std::vector<std::pair<int, int>> chosen;  // (panel, item) in order
    const char *top, *skirt, *dress;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClothingCase. It makes a failure report name the case.
void PrintTo(const ClothingCase& c, std::ostream* os) { *os << c.what; }

class DressupClothing : public DressupTest, public ::testing::WithParamInterface<ClothingCase> {};

// Choices go straight to the scene's event handler, so no list has to be opened and no time passes
// between them. All three sprites are checked each time, because one choice can change the other
// two.
TEST_P(DressupClothing, TopAndSkirtGoTogetherAndExcludeADress) {
    DressupView* v = start();
    for (auto [panel, item] : GetParam().chosen) choose(panel, item);
    EXPECT_EQ(v->top->picture(), GetParam().top);
    EXPECT_EQ(v->skirt->picture(), GetParam().skirt);
    EXPECT_EQ(v->dress->picture(), GetParam().dress);
}

// An excluded garment's sprite stays in the scene and shows this picture, so the tests compare
// pictures instead of looking for a missing sprite.
constexpr const char* kBlank = "BlankDress.png";

// In the fourth case top 3 and skirt 4 go on, dress 2 blanks both, and skirt 5 then blanks the
// dress. The top comes back as number 1, not 3, because a dress discards the earlier choice.
// Without a dress in between, the other half is kept: skirt 3 survives the change from top 2 to
// top 4. The names become test names, so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, DressupClothing,
    ::testing::Values(
        ClothingCase{"AtTheStart", {}, "use_Top_1.png", "use_Skirt_1.png", ""},
        ClothingCase{"TopAfterADress",
                     {{P::kDress, 2}, {P::kTop, 3}},
                     "use_Top_3.png",
                     "use_Skirt_1.png",
                     kBlank},
        ClothingCase{"DressAfterTopAndSkirt",
                     {{P::kTop, 3}, {P::kSkirt, 4}, {P::kDress, 2}},
                     kBlank,
                     kBlank,
                     "use_dress_2.png"},
        ClothingCase{"SkirtAfterThatDressBringsBackTopOne",
                     {{P::kTop, 3}, {P::kSkirt, 4}, {P::kDress, 2}, {P::kSkirt, 5}},
                     "use_Top_1.png",
                     "use_Skirt_5.png",
                     kBlank},
        ClothingCase{"TopKeepsTheSkirtChosenBeforeIt",
                     {{P::kSkirt, 4}, {P::kTop, 2}},
                     "use_Top_2.png",
                     "use_Skirt_4.png",
                     kBlank},
        ClothingCase{
            "ATopAloneWearsSkirtOne", {{P::kTop, 6}}, "use_Top_6.png", "use_Skirt_1.png", kBlank},
        ClothingCase{"ANewTopKeepsTheSkirt",
                     {{P::kTop, 2}, {P::kSkirt, 3}, {P::kTop, 4}},
                     "use_Top_4.png",
                     "use_Skirt_3.png",
                     kBlank},
        ClothingCase{"ADressAfterADress",
                     {{P::kDress, 1}, {P::kDress, 6}},
                     kBlank,
                     kBlank,
                     "use_dress_6.png"},
        ClothingCase{"JewelleryAndShoesChangeNoClothes",
                     {{P::kDress, 3}, {P::kNecklace, 2}, {P::kSocks, 1}, {P::kShoes, 4}},
                     kBlank,
                     kBlank,
                     "use_dress_3.png"}),
    [](const auto& info) { return std::string(info.param.what); });

struct PanelCase {
    const char* what;
    int panel;
    const char* picture;  // of item 5
    // A pointer to member, since the cases are built before any scene exists; the test applies it
    // to the running view.
    eng::Sprite* DressupView::*target;
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.what; }

class DressupPanels : public DressupTest, public ::testing::WithParamInterface<PanelCase> {};

// Item 5 differs from the top 1 and skirt 1 worn at the start, so a choice that did nothing would
// fail for those panels too.
TEST_P(DressupPanels, AnItemPutsOnItsPicture) {
    DressupView* v = start();
    choose(GetParam().panel, 5);
    EXPECT_EQ((v->*GetParam().target)->picture(), GetParam().picture);
}

// The file names follow no common spelling or letter case from panel to panel, so each is written
// out in full.
INSTANTIATE_TEST_SUITE_P(
    Items, DressupPanels,
    ::testing::Values(
        PanelCase{"Ribbon", P::kRibbon, "Use_Ribin_5.png", &DressupView::ribbonSprite},
        PanelCase{"Earring", P::kEarring, "use_earring_5.png", &DressupView::earring},
        PanelCase{"Necklace", P::kNecklace, "use_necklash_5.png", &DressupView::necklace},
        PanelCase{"Top", P::kTop, "use_Top_5.png", &DressupView::top},
        PanelCase{"Skirt", P::kSkirt, "use_Skirt_5.png", &DressupView::skirt},
        PanelCase{"Dress", P::kDress, "use_dress_5.png", &DressupView::dress},
        PanelCase{"Socks", P::kSocks, "Use_Soacks_5.png", &DressupView::socks},
        PanelCase{"Shoes", P::kShoes, "use_shoes_5.png", &DressupView::shoes}),
    [](const auto& info) { return std::string(info.param.what); });

// Takes the whole route by touch, where the other tests call the handler through choose(). The
// waits matter: the main buttons must have popped in before the first tap, and the list must have
// slid in before the second.
TEST_F(DressupTest, ATappedItemInTheSlidInListIsPutOn) {
    DressupView* v = start();
    waitForMainButtons();
    tapMainButton(P::kTop);
    advance(1.1f);
    // The list counts from 0 and topNo from 1, so index 2 is item 3.
    tapOn(v->itemButtons[P::kTop][2]);
    EXPECT_EQ(v->top->picture(), "use_Top_3.png");
    EXPECT_EQ(v->topNo, 3);
    EXPECT_EQ(v->dress->picture(), kBlank);
}

// The sounds an item plays, with "stop" for stopping every effect.
std::vector<std::string> soundsOf(const eng::RecordingAudio& audio) {
    // Keeps the recorded order and drops other kinds of event, so positions in the result can be
    // compared directly.
    std::vector<std::string> sounds;
    for (const eng::AudioEvent& e : audio.events()) {
        if (e.kind == eng::AudioEvent::Kind::Effect) sounds.push_back(e.file);
        if (e.kind == eng::AudioEvent::Kind::StopAllEffects) sounds.emplace_back("stop");
    }
    return sounds;
}

// Accepts whichever of the four cheers was played, so the tests don't depend on the choice.
bool isCheer(const std::string& file) {
    return file == "awesome_01.mp3" || file == "good.mp3" || file == "great.mp3" ||
           file == "wow.mp3";
}

// Ribbon and earrings give UseDress, stop, cheer, panelitemselect; the other panels give
// panelitemselect, UseDress, stop, cheer. The stop comes before the cheer, which it would
// otherwise cut off.
TEST_F(DressupTest, TheRibbonAndEarringsCheerFirstTheOthersAfterTheirItemSound) {
    start();
    for (int panel = 1; panel <= DressupView::kMainButtons; ++panel) {
        audio.clear();
        choose(panel, 1);
        const auto sounds = soundsOf(audio);
        // Must be an ASSERT, as the checks below index up to position 3.
        ASSERT_EQ(sounds.size(), 4u) << panel;
        const bool cheerFirst = panel == P::kRibbon || panel == P::kEarring;
        // Where the run of UseDress, stop and cheer begins: 0 or 1.
        const std::size_t cheer = cheerFirst ? 0 : 1;
        EXPECT_EQ(sounds[cheer], "UseDress.mp3") << panel;
        EXPECT_EQ(sounds[cheer + 1], "stop") << panel;
        EXPECT_TRUE(isCheer(sounds[cheer + 2])) << panel << " " << sounds[cheer + 2];
        EXPECT_EQ(sounds[cheerFirst ? 3 : 0], "panelitemselect.mp3") << panel;
    }
}

TEST_F(DressupTest, WithTheSoundOffItemsAreSilentButStillPutOn) {
    // Set before start() so that the scene already starts with the sound off.
    MUSIC = 0;
    DressupView* v = start();
    choose(P::kDress, 4);
    choose(P::kRibbon, 2);
    EXPECT_TRUE(audio.events().empty());
    EXPECT_EQ(v->dress->picture(), "use_dress_4.png");
    EXPECT_EQ(v->ribbonSprite->opacity(), 254);
}

TEST_F(DressupTest, TwoNecklacesLeaveOneEffectTheSecond) {
    DressupView* v = start();
    choose(P::kNecklace, 1);
    const eng::ParticleSystem* first = v->dressEffect.get();
    // Short enough that the first effect is still running, so a count of one shows it was replaced
    // and had not simply ended.
    advance(0.1f);
    choose(P::kNecklace, 2);
    EXPECT_EQ(particleSystems(), 1);
    ASSERT_NE(v->dressEffect, nullptr);
    EXPECT_NE(v->dressEffect.get(), first);
    EXPECT_EQ(v->dressEffect->parent(), v);
    EXPECT_EQ(v->dressEffect->zOrder(), 150);
    EXPECT_AT(v->dressEffect.get(), 373, 737);
    EXPECT_FLOAT_EQ(v->dressEffect->scaleX(), 2);
}

// The screen stretches the 768 by 1024 design unevenly: sx is 0.9375 and sy 1.25. The top's effect
// at (389, 664) with scale 4 therefore lands near (364.7, 830), scaled 3.75 across and 5 up. No
// time passes between choices, so a count of one means each effect took the place of the last.
TEST_F(DressupTest, TheClothesShareTheOneEffectAtTheirOwnPlacesAndScales) {
    setVisibleSize({720, 1280});
    DressupView* v = start();
    const float sx = 720.0f / 768, sy = 1280.0f / 1024;
    struct Expected {
        int panel;
        eng::Vec2 at;
        float scale;
    };
    for (const Expected& e :
         {Expected{P::kTop, {389, 664}, 4}, Expected{P::kSkirt, {369, 520}, 4},
          Expected{P::kDress, {375, 461}, 1}, Expected{P::kNecklace, {373, 737}, 2}}) {
        choose(e.panel, 3);
        EXPECT_EQ(particleSystems(), 1) << e.panel;
        EXPECT_NEAR(v->dressEffect->position().x, e.at.x * sx, 0.01f) << e.panel;
        EXPECT_NEAR(v->dressEffect->position().y, e.at.y * sy, 0.01f) << e.panel;
        EXPECT_NEAR(v->dressEffect->scaleX(), e.scale * sx, 1e-4f) << e.panel;
        EXPECT_NEAR(v->dressEffect->scaleY(), e.scale * sy, 1e-4f) << e.panel;
    }
}

// The second choice comes when the previous effect has already left the scene by itself, so
// replacing it must not rely on it still having a parent.
TEST_F(DressupTest, AnEffectThatHasEndedIsReplacedSafely) {
    DressupView* v = start();
    choose(P::kDress, 1);
    advance(3.0f);  // the hearts have ended and left the scene
    EXPECT_EQ(particleSystems(), 0);
    choose(P::kDress, 2);
    EXPECT_EQ(particleSystems(), 1);
    EXPECT_EQ(v->dressEffect->parent(), v);
}

// Each choice adds two sparkles, and the second pair joins the first instead of replacing it: 2 +
// 2 = 4.
TEST_F(DressupTest, TwoEarringsAddFourSparklesThatEndByThemselves) {
    start();
    choose(P::kEarring, 1);
    choose(P::kEarring, 4);
    EXPECT_EQ(particleSystems("spark_star.png"), 4);
    advance(2.5f);
    EXPECT_EQ(particleSystems(), 0);
}

// Two sparkles for the socks and two for the shoes make four. They bypass dressEffect, which stays
// null because no clothes or necklace were chosen here, so they have to remove themselves.
TEST_F(DressupTest, SocksAndShoesSparkleAtBothFeetAndEnd) {
    DressupView* v = start();
    choose(P::kSocks, 2);
    choose(P::kShoes, 3);
    EXPECT_EQ(particleSystems("spark_star.png"), 4);
    EXPECT_EQ(v->dressEffect, nullptr);  // none of them is kept
    advance(2.5f);
    EXPECT_EQ(particleSystems(), 0);
}

}  // namespace
}  // namespace vn::test
