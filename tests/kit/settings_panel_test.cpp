// The settings panel for every class's description: start and open positions, the locks, the sound
// switch, more games, and where restart, level and next lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/build_constants.h"
#include "app/game_state.h"
#include "engine/director.h"
#include "tests/kit/kit_fixture.h"

namespace vn::test {
namespace {

// Drives the settings panel of a level through taps and simulated time, and compares the result
// with the level's own description. The fixture gives short access to that description and can
// hook the director to record which scene is handed over and how many host calls came before it.
// Most tests start a level, open the panel if the button under test is folded in, tap, advance the
// clock and read positions, flags, sounds or host calls. The settings lock and the delayed
// enabling of the panel buttons make the waits between taps part of what is tested. A second,
// unparameterised group covers extra scene nodes and two particular more-games locks.
class SettingsPanelTest : public KitTest,
                          public ::testing::WithParamInterface<const LevelDescription*> {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // Scale factors other than 1, so that every design position is seen multiplied.
        setVisibleSize({720, 1280});
    }
    const LevelDescription& d() const { return *GetParam(); }
    const SettingsPanelLayout& layout() const { return GetParam()->settings; }

    // Records the routing code and the host calls seen when the next scene is handed over.
    void watchHandOver() {
        // This is a copy of the installed observer, so its other callbacks survive and nothing
        // takes effect until setObserver below.
        eng::DirectorObserver observer = eng::director().observer();
        // The capture takes the earlier callback before the assignment replaces it, so the new
        // callback calls the old one and not itself.
        observer.sceneHanded = [this, earlier = observer.sceneHanded](eng::Scene& s) {
            // An empty std::function throws when it is called, hence the test.
            if (earlier) earlier(s);
            handedScenes.push_back(s.name());
            // Freezes the number of host calls made up to this moment. A call made after the
            // hand-over raises the size of the list but not this value.
            hostCallsAtHandOver = hostCalls.calls.size();
        };
        eng::director().setObserver(observer);
    }
    // Kept as a list, so comparing it with a single name also proves that only one hand-over took
    // place.
    std::vector<std::string> handedScenes;
    std::size_t hostCallsAtHandOver = 0;
};

TEST_P(SettingsPanelTest, ButtonsStartAtTheirPlacesAndZ) {
    LevelScene* l = start(d());
    const std::vector<std::pair<eng::Sprite*, eng::Vec2>> places = {
        {l->settingsButton, layout().settings},   {l->soundButton, layout().foldedStart},
        {l->levelButton, layout().foldedStart},   {l->refreshButton, layout().foldedStart},
        {l->moreGamesButton, layout().moreGames}, {l->cameraButton, layout().camera},
        {l->nextLevelButton, layout().nextLevel}};
    for (const auto& [button, design] : places) {
        // Stops the test before the pointer is used in the lines below.
        ASSERT_NE(button, nullptr);
        expectAt(button, l->at(design), button->picture().c_str());
        EXPECT_EQ(button->zOrder(), layout().z) << button->picture();
    }
    EXPECT_EQ(l->settingsButton->picture(), "settings.png");
    EXPECT_EQ(l->soundButton->picture(), "sound.png");
    EXPECT_EQ(l->moreGamesButton->picture(), "More_games.png");
    EXPECT_EQ(l->nextLevelButton->picture(), "nextlevelButton.png");
    EXPECT_EQ(l->refreshButton->picture(), "refresh.png");
    EXPECT_EQ(l->levelButton->picture(), "level.png");
    EXPECT_FLOAT_EQ(l->settingsButton->scaleX(), l->avg());
    // With a horizontal scale of 720/768 the limit is 937.5, well to the right of the 720 wide
    // screen.
    EXPECT_GT(l->nextLevelButton->position().x, 1000 * l->sx) << "the next button waits off screen";
    EXPECT_FALSE(l->settingsOpen);
    EXPECT_FALSE(l->panelButtonsEnabled);
    // The settings button is made last, so it lies over the folded-in buttons at equal z.
    const auto& order = l->childrenInDrawOrder();
    // The index in drawing order decides which of two nodes with equal z lies on top: the higher
    // index is drawn later.
    const auto indexOf = [&](const eng::Node* n) {
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    EXPECT_GT(indexOf(l->settingsButton), indexOf(l->soundButton));
}

TEST_P(SettingsPanelTest, CameraPopsInAfterItsDelay) {
    LevelScene* l = start(d());
    EXPECT_EQ(l->cameraButton->scaleX(), 0);
    // Looks just before the delay runs out. The next wait ends 0.6 seconds after it, by which time
    // the pop has to have reached full size.
    advance(layout().cameraPopDelay - 0.1f);
    EXPECT_EQ(l->cameraButton->scaleX(), 0);
    advance(0.7f);
    EXPECT_NEAR(l->cameraButton->scaleX(), l->avg(), 0.01f);
}

TEST_P(SettingsPanelTest, OpensToTheOpenPlacesAndClosesBack) {
    LevelScene* l = start(d());
    openSettings();
    EXPECT_TRUE(l->settingsOpen);
    expectAt(l->refreshButton, l->at(layout().openRestart), "restart open");
    expectAt(l->levelButton, l->at(layout().openLevel), "level open");
    expectAt(l->soundButton, l->at(layout().openSound), "sound open");
    // If the description does not let this button move, its expected place is still the one it
    // started at. The camera check below works the same way.
    expectAt(l->moreGamesButton,
             l->at(layout().moreGamesWhileOpen.moves ? layout().moreGamesWhileOpen.open
                                                     : layout().moreGames),
             "more games open");
    expectAt(
        l->cameraButton,
        l->at(layout().cameraWhileOpen.moves ? layout().cameraWhileOpen.open : layout().camera),
        "camera open");
    // Zero in the description means that no panel number is expected on opening, so there is
    // nothing to compare.
    if (layout().sidePanelsOutNumber != 0) {
        EXPECT_EQ(l->currentPanel, layout().sidePanelsOutNumber);
    }
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"settingclick.mp3"});

    tapOn(l->settingsButton);
    advance(0.6f);
    EXPECT_FALSE(l->settingsOpen);
    // Closing brings the three buttons to the settings button's place, which need not be where
    // they started: in the card level foldedStart is far above the screen.
    for (const eng::Sprite* b : {l->refreshButton, l->levelButton, l->soundButton}) {
        expectAt(b, l->at(layout().settings), "folded in under the settings button");
    }
    expectAt(l->moreGamesButton, l->at(layout().moreGames), "more games back");
    expectAt(l->cameraButton, l->at(layout().camera), "camera back");
    // Closing plays a sound of its own, on top of the one from opening.
    EXPECT_EQ(audio.effects().size(), 2u);
}

// The taps fall at about 0, 0.3 and 0.6 seconds. The first opens and takes the lock, the second
// meets the lock, and the third finds it released and closes the panel.
TEST_P(SettingsPanelTest, SecondTapWithinHalfASecondIsIgnored) {
    LevelScene* l = start(d());
    tapOn(l->settingsButton);
    EXPECT_TRUE(l->settingsLock);
    advance(0.3f);
    tapOn(l->settingsButton);
    EXPECT_TRUE(l->settingsOpen) << "the panel stays open";
    advance(0.3f);
    EXPECT_FALSE(l->settingsLock);
    tapOn(l->settingsButton);
    EXPECT_FALSE(l->settingsOpen);
}

TEST_P(SettingsPanelTest, PanelButtonsReactFromHalfASecondAfterOpening) {
    LevelScene* l = start(d());
    tapOn(l->settingsButton);
    advance(0.2f);
    EXPECT_FALSE(l->panelButtonsEnabled);
    tapOn(l->soundButton);
    // MUSIC is 1 when the test begins, so a tap that got through would have switched it to 0.
    EXPECT_EQ(MUSIC, 1) << "too early";
    advance(0.3f);
    EXPECT_TRUE(l->panelButtonsEnabled);
    tapOn(l->soundButton);
    EXPECT_EQ(MUSIC, 0);
}

TEST_P(SettingsPanelTest, ClosingDisablesThePanelButtonsOnTheNextFrame) {
    LevelScene* l = start(d());
    openSettings();
    const eng::Vec2 c = l->settingsButton->worldBoundingBox().center();
    // Only presses, without the release that tapOn would add, so that the flags can be read before
    // another frame runs.
    down(c.x, c.y);
    EXPECT_FALSE(l->settingsOpen);
    EXPECT_TRUE(l->panelButtonsEnabled) << "still on in the frame of the tap";
    frame();
    EXPECT_FALSE(l->panelButtonsEnabled);
    // Uses the centre taken before the press and ends the touch that down began.
    up(c.x, c.y);
}

TEST_P(SettingsPanelTest, FoldedInButtonsUnderTheSettingsButtonAreNotHit) {
    LevelScene* l = start(d());
    hostCalls.calls.clear();
    tapOn(l->settingsButton);
    advance(0.6f);
    EXPECT_TRUE(l->settingsOpen);
    // Sound unchanged, scene unchanged and a single settings click together show that none of the
    // folded-in buttons took the tap.
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(sceneName(), d().className);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"settingclick.mp3"});
}

TEST_P(SettingsPanelTest, SoundSwitchPlaysOneTapAndSetsTheMusicVolume) {
    LevelScene* l = start(d());
    openSettings();
    // Drops the click from opening the panel, so the lists below hold only what the sound switch
    // plays.
    audio.clear();
    tapOn(l->soundButton);
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(l->soundButton->picture(), "mute.png");
    EXPECT_EQ(audio.musicVolume(), 0);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    tapOn(l->soundButton);
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(l->soundButton->picture(), "sound.png");
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"})
        << "switching on is silent";
}

TEST_P(SettingsPanelTest, SceneBuiltMutedShowsMute) {
    // Has to come before start, because the picture is chosen while the scene is being built.
    MUSIC = 0;
    LevelScene* l = start(d());
    EXPECT_EQ(l->soundButton->picture(), "mute.png");
}

TEST_P(SettingsPanelTest, RestartLeadsToItsTargetInItsForm) {
    LevelScene* l = start(d());
    openSettings();
    // An arbitrary marker value: if restart wrote to LevelNo, the 9 would be gone at the check
    // below.
    LevelNo = 9;
    watchHandOver();
    tapOn(l->refreshButton);
    // A restart that names no scene starts the level itself again.
    const std::string_view target = d().restart.scene.empty() ? d().className : d().restart.scene;
    ASSERT_EQ(handedScenes, std::vector<std::string>{std::string(target)});
    // Read directly after the tap, while a fade would still be running. The wait further down lets
    // it finish before the scene name is compared.
    EXPECT_EQ(eng::director().isFading(), d().restart.transition == Transition::Fade);
    EXPECT_EQ(LevelNo, 9);
    EXPECT_TRUE(hostCalls.calls.empty());
    advance(0.6f);
    EXPECT_EQ(sceneName(), target);
}

TEST_P(SettingsPanelTest, LevelButtonLeadsToTheLevelMap) {
    LevelScene* l = start(d());
    openSettings();
    LevelNo = 9;
    watchHandOver();
    tapOn(l->levelButton);
    ASSERT_EQ(handedScenes, std::vector<std::string>{"LevelScreen"});
    EXPECT_EQ(eng::director().isFading(), d().level.transition == Transition::Fade);
    // kLevelNoUnchanged means the button leaves the number alone, so the 9 set above must still be
    // there. Otherwise the description's number has to have replaced it.
    EXPECT_EQ(LevelNo, d().level.levelNo == kLevelNoUnchanged ? 9 : d().level.levelNo);
    EXPECT_TRUE(hostCalls.calls.empty());
}

TEST_P(SettingsPanelTest, NextSendsTheAdvertBeforeItsSceneChange) {
    LevelScene* l = start(d());
    // The button starts off screen, so it is moved to a place where a tap can reach it.
    l->nextLevelButton->setPosition(l->at(710, 770));
    LevelNo = 9;
    watchHandOver();
    tapOn(l->nextLevelButton);
    ASSERT_EQ(handedScenes, std::vector<std::string>{std::string(d().next.scene)});
    EXPECT_EQ(eng::director().isFading(), d().next.transition == Transition::Fade);
    EXPECT_EQ(LevelNo, d().next.levelNo == kLevelNoUnchanged ? 9 : d().next.levelNo);
    if (d().next.advert) {
        ASSERT_EQ(hostCalls.calls.size(), 1u);
        EXPECT_EQ(hostCalls.calls[0].method, "openURL");
        EXPECT_EQ(hostCalls.calls[0].args, std::vector<std::string>{std::string(build::kAdUnitId)});
        // The count was taken at the hand-over: 1 means the advert had already been sent, 0 would
        // mean it followed the scene change.
        EXPECT_EQ(hostCallsAtHandOver, 1u) << "the advert goes first";
    } else {
        EXPECT_TRUE(hostCalls.calls.empty());
    }
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
}

TEST_P(SettingsPanelTest, MoreGamesSendsMoreshowWithItsLockPulseAndSpin) {
    const MoreGamesBehaviour& more = d().moreGames;
    LevelScene* l = start(d());
    tapOn(l->moreGamesButton);  // inside the first second, before the attention wobble starts
    // Samples the press pulse one frame short of 0.2 seconds, when the scale should be near the
    // average scale times the press factor.
    advance(0.2f - kFrame);
    EXPECT_NEAR(l->moreGamesButton->scaleX(), l->avg() * more.pressFactor, 0.03f);
    tapOn(l->moreGamesButton);
    // The second tap comes about 0.2 seconds after the first. With a lock it is swallowed and one
    // call remains, without a lock both count.
    const std::size_t expectedAfterTwo = more.lockSeconds > 0 ? 1 : 2;
    EXPECT_EQ(hostCalls.calls.size(), expectedAfterTwo);
    for (const HostCall& c : hostCalls.calls) {
        EXPECT_EQ(c.method, "openURL");
        EXPECT_EQ(c.args, std::vector<std::string>{"moreshow"});
    }
    advance(1.2f);
    // Turns overlapping on one button do not add up, so a spin shows as at least one full turn.
    if (more.spin) {
        EXPECT_GE(l->moreGamesButton->rotation(), 360);
    } else {
        EXPECT_EQ(l->moreGamesButton->rotation(), 0);
    }
    tapOn(l->moreGamesButton);
    // Counts relative to the earlier total, so the check holds for levels with and without a lock.
    EXPECT_EQ(hostCalls.calls.size(), expectedAfterTwo + 1) << "works again after its lock";
}

TEST_P(SettingsPanelTest, NothingReactsInTheSnapshotState) {
    LevelScene* l = start(d());
    // Brings the next button on screen, so that only the snapshot state can keep its tap from
    // working.
    l->nextLevelButton->setPosition(l->at(384, 700));
    // An opacity of 254 on the camera button is what puts the level into the snapshot state here.
    l->cameraButton->setOpacity(254);
    // The casts give the list one common element type, which its deduction needs.
    for (const eng::Node* b : {static_cast<const eng::Node*>(l->settingsButton),
                               static_cast<const eng::Node*>(l->moreGamesButton),
                               static_cast<const eng::Node*>(l->nextLevelButton)}) {
        tapOn(b);
    }
    advance(0.6f);
    EXPECT_FALSE(l->settingsOpen);
    EXPECT_TRUE(hostCalls.calls.empty());
    EXPECT_EQ(sceneName(), d().className);
    EXPECT_TRUE(audio.effects().empty());
    // Only a TestLevel records touches that reach the scene, so the check is skipped for a level
    // of another type.
    if (auto* t = dynamic_cast<TestLevel*>(l)) {
        EXPECT_TRUE(t->sceneTouches.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SettingsPanelTest,
                         ::testing::ValuesIn(levels::withSettingsPanel()), classNameOf);

// The extra steps that move scene nodes: markers parked and buttons hidden while the panel is open.
class SettingsRolesTest : public KitTest {};

TEST_F(SettingsRolesTest, MarkersParkAndButtonsHideWhileOpen) {
    LevelScene* l = start(DressupView::description());
    eng::Sprite* marker = l->addChild(centredSolid(10, 10, kControlColour));
    eng::Sprite* category = l->addChild(centredSolid(10, 10, kControlColour));
    marker->setPosition(100, 100);
    // Runs for five seconds, far longer than the panel takes to open, so a count of zero later
    // means the action was stopped and had not simply ended.
    category->runAction(eng::act::moveTo(5, {300, 300}));
    l->parkWhileSettingsOpen(marker);
    l->hideWhileSettingsOpen(category);
    openSettings();
    EXPECT_EQ(marker->position(), l->at(1396, 504));
    EXPECT_EQ(category->scaleX(), 0);
    EXPECT_EQ(category->runningActionCount(), 0u) << "its actions stop";
    tapOn(l->settingsButton);
    advance(0.4f);
    // The button is still hidden 0.4 seconds after the closing tap and is back at full scale by
    // 0.6.
    EXPECT_EQ(category->scaleX(), 0);
    advance(0.2f);
    EXPECT_FLOAT_EQ(category->scaleX(), l->sx);
    EXPECT_FLOAT_EQ(marker->scaleY(), l->sy);
}

TEST_F(SettingsRolesTest, MailMoreGamesHasNoLockAndCardsLocksForOnePointOneSeconds) {
    LevelScene* mail = start(MailView::description());
    tapOn(mail->moreGamesButton);
    tapOn(mail->moreGamesButton);
    EXPECT_EQ(hostCalls.calls.size(), 2u);
    // Starts the count afresh, so the figures below belong to the card level alone.
    hostCalls.calls.clear();
    LevelScene* card = start(CardDecoration::description());
    tapOn(card->moreGamesButton);
    // The second tap, at 1.0 seconds, still meets the 1.1 second lock. The third, at about 1.2, is
    // past it and makes the second call.
    advance(1.0f);
    tapOn(card->moreGamesButton);
    EXPECT_EQ(hostCalls.calls.size(), 1u);
    advance(0.2f);
    tapOn(card->moreGamesButton);
    EXPECT_EQ(hostCalls.calls.size(), 2u);
}

}  // namespace
}  // namespace vn::test
