// The frame every level scene shares: scale factors, the back key, the guarded sounds and the
// re-enable timers, for every class's description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_state.h"
#include "engine/director.h"
#include "engine/random.h"
#include "tests/kit/kit_fixture.h"

namespace vn::test {
namespace {

// Starts one level scene at a time and checks its scale factors, its back key, its touches, its
// sounds and its timed locks. FrameTest repeats its checks for each entry of kAllLevels, while
// CheerTest and TimerTest pick descriptions by hand. Sounds are checked against the recorded audio
// events, and a random cheer is predicted by seeding, drawing once and seeding again with the same
// number. Fades and timers are checked after the test moves time on with advance.
class FrameTest : public KitTest, public ::testing::WithParamInterface<const LevelDescription*> {};

TEST_P(FrameTest, ScaleFactorsFollowTheVisibleSize) {
    // The two axes scale differently here, 720 / 768 = 0.9375 across and 1280 / 1024 = 1.25 up, so
    // swapped factors would fail.
    setVisibleSize({720, 1280});
    LevelScene* l = start(*GetParam());
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->sx, 720.0f / 768);
    EXPECT_FLOAT_EQ(l->sy, 1.25f);

    setVisibleSize({768, 1024});
    // The scene is started again because the factors are checked on a scene begun at the new size.
    l = start(*GetParam());
    EXPECT_EQ(l->sx, 1);
    EXPECT_EQ(l->sy, 1);
}

TEST_P(FrameTest, BackKeyFadesToItsTargetAndKeepsLevelNo) {
    start(*GetParam());
    // Set after the scene has started, so the last check shows that leaving by the back key does
    // not change it.
    LevelNo = 4;
    key(5);
    frame();
    EXPECT_EQ(sceneName(), GetParam()->className) << "only the back key leaves";
    key(eng::kKeyBack);
    EXPECT_TRUE(eng::director().isFading());
    advance(0.6f);
    EXPECT_EQ(sceneName(), GetParam()->backKeyTarget);
    EXPECT_EQ(LevelNo, 4);
}

TEST_P(FrameTest, TouchOnEmptySpaceIsClaimedAndChangesNothing) {
    // A TestLevel rather than the real scene, because only it records the touches that reach the
    // scene's own checks.
    TestLevel* l = startTest(*GetParam());
    tap(384, 600);
    EXPECT_EQ(l->sceneTouches.size(), 1u) << "the scene's own checks see the touch";
    EXPECT_EQ(sceneName(), GetParam()->className);
    EXPECT_TRUE(audio.effects().empty());
    EXPECT_TRUE(hostCalls.calls.empty());
}

TEST_P(FrameTest, SoundFamilyPlaysItsFilesOnlyWithMusicOn) {
    const LevelDescription& d = *GetParam();
    LevelScene* l = start(d);
    MUSIC = 0;
    l->TapSound();
    l->tooltapSound();
    l->panelItemTapSound();
    l->nexttapSound();
    l->playCheer();
    // All events are counted, not just effects, so a muted call may not even stop the sounds
    // already playing.
    EXPECT_TRUE(audio.events().empty());

    MUSIC = 1;
    l->TapSound();
    l->tooltapSound();
    l->nexttapSound();
    // The item sound and the cheer are left out here because they draw a random name; CheerTest
    // covers them. A description with an empty tool or next sound expects no effect for that call.
    std::vector<std::string> expected = {"tapbutton.mp3"};
    if (!d.sounds.toolTap.empty()) expected.emplace_back(d.sounds.toolTap);
    if (!d.sounds.nextTap.empty()) expected.emplace_back(d.sounds.nextTap);
    EXPECT_EQ(audio.effects(), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, FrameTest, ::testing::ValuesIn(kAllLevels), classNameOf);

class CheerTest : public KitTest {};

TEST_F(CheerTest, CardItemSoundIsUseDressThenASeededCheer) {
    LevelScene* l = start(CardDecoration::description());
    // Seeded after the scene has started, so nothing drawn during its start shifts the sequence.
    // The second seeding makes the scene's first draw repeat the one predicted here.
    eng::seedRandom(99);
    const std::string expectedCheer(LevelScene::randomCheer());
    eng::seedRandom(99);
    l->panelItemTapSound();
    EXPECT_EQ(audio.effects(), (std::vector<std::string>{"UseDress.mp3", expectedCheer}));
    EXPECT_EQ(audio.events().size(), 2u) << "nothing is stopped in between";
}

TEST_F(CheerTest, PlayCheerStopsEffectsBeforeTheCheer) {
    LevelScene* l = start(DressupView::description());
    eng::seedRandom(7);
    const std::string expectedCheer(LevelScene::randomCheer());
    eng::seedRandom(7);
    l->playCheer();
    // The stop has to come before the cheer, or it would cut the cheer off as well.
    ASSERT_EQ(audio.events().size(), 3u);
    EXPECT_EQ(audio.events()[0].file, "UseDress.mp3");
    EXPECT_EQ(audio.events()[1].kind, eng::AudioEvent::Kind::StopAllEffects);
    EXPECT_EQ(audio.events()[2].file, expectedCheer);
}

TEST_F(CheerTest, CheersAreTheFourNamesUniformly) {
    eng::seedRandom(1);
    std::vector<int> seen(4, 0);
    const std::vector<std::string> names = {"awesome_01.mp3", "good.mp3", "great.mp3", "wow.mp3"};
    for (int i = 0; i < 400; ++i) {
        const std::string cheer(LevelScene::randomCheer());
        for (std::size_t n = 0; n < names.size(); ++n) {
            if (names[n] == cheer) ++seen[n];
        }
    }
    // An even pick gives about 100 of each in 400 draws, so 60 leaves room for chance, and the
    // fixed seed makes every run count the same.
    for (int count : seen) EXPECT_GT(count, 60);
    EXPECT_EQ(seen[0] + seen[1] + seen[2] + seen[3], 400) << "no other name is picked";
}

TEST_F(CheerTest, MutedCheersPlayNothing) {
    MUSIC = 0;
    for (const LevelDescription* d : {&CardDecoration::description(), &DressupView::description(),
                                      &MakeupView::description()}) {
        LevelScene* l = start(*d);
        l->panelItemTapSound();
        l->playCheer();
    }
    EXPECT_TRUE(audio.events().empty());
}

class TimerTest : public KitTest {};

TEST_F(TimerTest, EachReEnableTimerUndoesItsLockAfterItsDelay) {
    LevelScene* l = start(CardDecoration::description());
    // Each timer is scheduled through the part of the kit that declares it, as the kit does.
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing; the scene is
        // handed in when the case runs.
        void (*schedule)(LevelScene&);
        bool* flag;
        bool lockedValue;
    };
    // The locked value differs by flag: moreReady is false while locked, the three locks are true.
    const std::vector<Case> cases = {
        {[](LevelScene& s) { eng::scheduleOnce(s, &LevelFrame::moreEnable, 1.0f); }, &l->moreReady,
         false},
        {[](LevelScene& s) { eng::scheduleOnce(s, &LevelFrame::toolTouchEnabled, 1.0f); },
         &l->toolLock, true},
        {[](LevelScene& s) { eng::scheduleOnce(s, &LevelFrame::nextprevEnabled, 1.0f); },
         &l->nextPrevLock, true},
        {[](LevelScene& s) {
             s.scheduleOnce("settingTouchEnabled", 1.0f,
                            [&s](float e) { s.settingTouchEnabled(e); });
         },
         &l->settingsLock, true}};
    for (const Case& c : cases) {
        *c.flag = c.lockedValue;
        c.schedule(*l);
        // The two steps bracket the one-second delay: still locked at 0.9 s, released by 1.1 s.
        // Each timer has fired before the next case begins.
        advance(0.9f);
        EXPECT_EQ(*c.flag, c.lockedValue);
        advance(0.2f);
        EXPECT_EQ(*c.flag, !c.lockedValue);
    }
}

}  // namespace
}  // namespace vn::test
