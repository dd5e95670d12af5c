// The corner buttons of every class at the places of the game's tables, written out literally, so a
// wrong coordinate in the descriptions fails here (the other kit tests read their expectations from
// the descriptions they check).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kit/kit_fixture.h"

namespace vn::test {
namespace {

// Holds the expected place of seven corner buttons per level as literal design points and checks
// running scenes against them. The parameterised test starts one level, picks that level's rows
// out of the table and turns a row's enumerator into the scene's sprite through a switch. It
// compares the resting places first, then opens the settings panel and compares the second column,
// so the two passes cannot be swapped. Expected screen positions are scaled here with plain
// numbers instead of the scene's own scale, so an error in that scale shows up too.
enum class Button { Settings, Sound, Level, Restart, MoreGames, Camera, NextLevel };

// The level is matched by address, not by content, so a row must point at the very object that the
// class's description() returns.
struct Place {
    const LevelDescription* level;
    Button button;
    eng::Vec2 closed;  // design points at the start
    eng::Vec2 open;    // design points with the settings panel open
};

eng::Sprite* buttonOf(const LevelScene& l, Button b) {
    switch (b) {
        case Button::Settings:
            return l.settingsButton;
        case Button::Sound:
            return l.soundButton;
        case Button::Level:
            return l.levelButton;
        case Button::Restart:
            return l.refreshButton;
        case Button::MoreGames:
            return l.moreGamesButton;
        case Button::Camera:
            return l.cameraButton;
        case Button::NextLevel:
            return l.nextLevelButton;
    }
    // Reached only for a value outside the enumerators, since the cases above cover all seven.
    return nullptr;
}

using enum Button;
// These pointers have to stand above the table: objects in one source file are initialised in
// order of definition, and the rows copy the pointer values.
const LevelDescription* const card = &CardDecoration::description();
const LevelDescription* const dress = &DressupView::description();
const LevelDescription* const mail = &MailView::description();
const LevelDescription* const makeup = &MakeupView::description();
const LevelDescription* const hair = &Level3Hair::description();
const LevelDescription* const choice = &KneetingSelection::description();
const LevelDescription* const pattern = &PaternSelection::description();
const LevelDescription* const knitting = &Level1Kneeting::description();

// Equal columns mean the button stays put when the panel opens. In the makeup rows Camera drops
// from 760 to 460 and MoreGames from 660 to 360, which frees 760, 660 and 560 for Sound, Level and
// Restart.
const std::vector<Place> kPlaces = {
    {card, Settings, {80, 870}, {80, 870}},
    {card, Sound, {80, 7747}, {80, 770}},
    {card, Level, {80, 7747}, {80, 670}},
    {card, Restart, {80, 7747}, {80, 570}},
    {card, MoreGames, {80, 770}, {80, 470}},
    {card, Camera, {710, 870}, {710, 870}},
    {card, NextLevel, {1100, 770}, {1100, 770}},
    {dress, Settings, {80, 860}, {80, 860}},
    {dress, Sound, {80, 7747}, {80, 740}},
    {dress, Level, {80, 7747}, {80, 620}},
    {dress, Restart, {80, 7747}, {80, 500}},
    {dress, MoreGames, {710, 860}, {710, 860}},
    {dress, Camera, {708, 64}, {708, 64}},
    {dress, NextLevel, {1100, 780}, {1100, 780}},
    {mail, Settings, {80, 850}, {80, 850}},
    {mail, Sound, {80, 850}, {80, 730}},
    {mail, Level, {80, 850}, {80, 610}},
    {mail, Restart, {80, 850}, {80, 490}},
    {mail, MoreGames, {710, 850}, {710, 850}},
    {mail, Camera, {708, 64}, {708, 64}},
    {mail, NextLevel, {1100, 750}, {1100, 750}},
    {makeup, Settings, {55, 860}, {55, 860}},
    {makeup, Sound, {55, 860}, {55, 760}},
    {makeup, Level, {55, 860}, {55, 660}},
    {makeup, Restart, {55, 860}, {55, 560}},
    {makeup, MoreGames, {55, 660}, {55, 360}},
    {makeup, Camera, {55, 760}, {55, 460}},
    {makeup, NextLevel, {1100, 800}, {1100, 800}},
    {hair, Settings, {62, 732}, {62, 732}},
    {hair, Sound, {62, 732}, {62, 642}},
    {hair, Level, {62, 732}, {62, 552}},
    {hair, Restart, {62, 732}, {62, 462}},
    {hair, MoreGames, {60, 850}, {60, 850}},
    {hair, Camera, {63, 245}, {63, 245}},
    {hair, NextLevel, {1100, 865}, {1100, 865}},
    {choice, Settings, {55, 840}, {55, 840}},
    {choice, Sound, {55, 840}, {55, 740}},
    {choice, Level, {55, 840}, {55, 640}},
    {choice, Restart, {55, 840}, {55, 540}},
    {choice, MoreGames, {713, 840}, {713, 840}},
    {choice, Camera, {713, 740}, {713, 740}},
    {choice, NextLevel, {1100, 780}, {1100, 780}},
    {pattern, Settings, {55, 880}, {55, 880}},
    {pattern, Sound, {55, 880}, {55, 780}},
    {pattern, Level, {55, 880}, {55, 680}},
    {pattern, Restart, {55, 880}, {55, 580}},
    {pattern, MoreGames, {55, 680}, {55, 380}},
    {pattern, Camera, {55, 780}, {55, 480}},
    {pattern, NextLevel, {1100, 800}, {1100, 800}},
    {knitting, Settings, {55, 880}, {55, 880}},
    {knitting, Sound, {55, 880}, {55, 780}},
    {knitting, Level, {55, 880}, {55, 680}},
    {knitting, Restart, {55, 880}, {55, 580}},
    {knitting, MoreGames, {55, 680}, {55, 380}},
    {knitting, Camera, {55, 780}, {55, 480}},
    {knitting, NextLevel, {1100, 800}, {1100, 800}},
};

class KitPlacesTest : public KitTest,
                      public ::testing::WithParamInterface<const LevelDescription*> {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // Set before a level is started, so the scene is laid out for this size. The two axes then
        // scale differently, by 0.9375 and 1.25, and a mix-up of x and y cannot pass unnoticed.
        setVisibleSize({720, 1280});
    }
    // A design point on a 720 x 1280 screen, computed from the literal scale factors.
    static eng::Vec2 onScreen(eng::Vec2 design) {
        // For example {80, 870} becomes {75, 1087.5}.
        return {design.x * 720 / 768, design.y * 1280 / 1024};
    }
};

TEST_P(KitPlacesTest, CornerButtonsStartAndFoldOutAtTheTablesPlaces) {
    LevelScene* l = start(*GetParam());
    std::vector<const Place*> rows;
    for (const Place& p : kPlaces) {
        if (p.level == GetParam()) rows.push_back(&p);
    }
    // Without this stop, a level that has no rows would run both loops zero times and pass.
    ASSERT_EQ(rows.size(), 7u);
    for (const Place* p : rows) {
        // The number in the message is the enumerator's position counted from 0, so "button 2" is
        // Level.
        const std::string what = "button " + std::to_string(int(p->button)) + " at the start";
        expectAt(buttonOf(*l, p->button), onScreen(p->closed), what, 0.01f);
    }
    openSettings();
    for (const Place* p : rows) {
        const std::string what = "button " + std::to_string(int(p->button)) + " open";
        expectAt(buttonOf(*l, p->button), onScreen(p->open), what, 0.01f);
    }
}

// The levels come from the shared list, not from the table, so a level added there fails at the
// row count until its seven rows are written.
INSTANTIATE_TEST_SUITE_P(EveryLevel, KitPlacesTest,
                         ::testing::ValuesIn(levels::withSettingsPanel()), classNameOf);

}  // namespace
}  // namespace vn::test
