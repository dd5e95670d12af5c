// The main menu: dragging the key and the unlock timeline, the more-games lock, the sound switch
// and its pictures, and the back key leaving through the host.
#include <gtest/gtest.h>

#include "app/build_constants.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "tests/support/game_test.h"
#include "tests/support/scene_probe.h"

namespace {

using vn::test::expectAt;
using vn::test::GameTest;

// The key's resting position, which also serves as the point where the finger takes hold of it.
constexpr eng::Vec2 kKey{253, 275};
constexpr eng::Vec2 kMoreGames{691, 77};
constexpr eng::Vec2 kSound{704, 852};
// Where the finger must be for the key's tip to reach the keyhole at (625, 510).
constexpr eng::Vec2 kFingerOnLock{625 - 140, 510 - 160};

class MainMenuTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        runNamed("HelloWorld");
    }
    eng::Node* showing(std::string_view picture) { return vn::test::nodeShowing(scene(), picture); }
    // Advances to `seconds` after `since` (a director time).
    void advanceTo(double since, double seconds) {
        // The remainder is measured against the director's clock, not summed from earlier steps,
        // so frames spent on input in between do not shift the later checks. A time already past
        // advances nothing.
        const double left = since + seconds - eng::director().time();
        if (left > 0) advance(float(left));
    }
    std::vector<vn::HostCall> moreShows() const {
        std::vector<vn::HostCall> found;
        for (const vn::HostCall& c : hostCalls.calls) {
            if (c.method == "openURL" && c.args == std::vector<std::string>{"moreshow"})
                found.push_back(c);
        }
        return found;
    }
};

TEST_F(MainMenuTest, TheKeyFollowsTheFingerAtItsOffsetAndStaysWhereItIsDropped) {
    eng::Node* key = showing("main_Key.png");
    eng::Node* hand = showing("Indication Hand.png");
    down(kKey.x, kKey.y);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    // The hint hand is parked far outside the scene as soon as the key is taken.
    expectAt(hand, {10000, 10000});
    move(300, 300);
    expectAt(key, {370, 380});
    up(300, 300);
    // After the release the key no longer listens to the finger.
    move(100, 100);
    expectAt(key, {370, 380});

    // Picked up again where it lies, with the same offset.
    down(370, 380);
    // The finger took the key at its middle this time, yet the key lands at 320 + 70, 310 + 80.
    // The offset is fixed and does not depend on where the key was grabbed.
    move(320, 310);
    expectAt(key, {390, 390});
    up(320, 310);
    // An unlock would have changed the scene after about 3.3 s, so four seconds show that a drop
    // short of the lock starts nothing.
    advance(4);
    expectAt(hand, {10000, 10000});
    EXPECT_EQ(hand->runningActionCount(), 0u);
    EXPECT_EQ(sceneName(), "HelloWorld");
}

// The tip of a pointing picture: the middle of its lowest row drawn at least half opaque, in the
// scene.
eng::Vec2 lowestPoint(const eng::Node& node) {
    const eng::Ref<eng::Texture> picture = eng::textures::get(node.picture());
    // Rows count from the top, so the search starts at the last one and climbs. The picture must
    // have at least one pixel that passes the test below, or first and last stay at -1 and the
    // result means nothing.
    int row = picture->height() - 1, first = -1, last = -1;
    for (; row >= 0 && first < 0; --row) {
        for (int x = 0; x < picture->width(); ++x) {
            // The top byte of a pixel is its opacity, and 128 of 255 is the half.
            if ((picture->pixel(x, row) >> 24) < 128) continue;
            if (first < 0) first = x;
            last = x;
        }
    }
    // The loop steps once more after the row it found; this takes that step back.
    ++row;
    const float ppp = picture->pixelsPerPoint();
    // The added 1 gives the middle of the span: for pixels 10 to 14 it is 25 / 2 = 12.5, the
    // centre of pixel 12. Node heights grow upwards, so the row's lower edge is subtracted from
    // the picture's height.
    return node.convertToWorldSpace(
        {float(first + last + 1) / 2 / ppp, picture->size().height - float(row + 1) / ppp});
}

// The hint shows the drag: its fingertip starts on the key's bow, which hangs below the key's
// middle where the finger takes the key, and ends on the lock's body, below the shackle.
TEST_F(MainMenuTest, TheHintHandsFingerGoesFromTheKeysBowToTheLocksBody) {
    const eng::Node* hand = showing("Indication Hand.png");
    const eng::Node* key = showing("main_Key.png");
    const eng::Node* lock = showing("Lock_Close.png");
    const eng::Vec2 start = lowestPoint(*hand);
    EXPECT_TRUE(key->boundingBox().contains(start) && start.y < key->position().y)
        << "starts at " << start.x << ", " << start.y;
    advance(2.95f);
    const eng::Vec2 end = lowestPoint(*hand);
    EXPECT_TRUE(lock->boundingBox().contains(end) && end.y < lock->position().y)
        << "ends at " << end.x << ", " << end.y;
}

// How many of the top picture's drawn pixels lie on drawn pixels of the one under it.
int pixelsOver(const eng::Node& top, const eng::Node& under) {
    const eng::Ref<eng::Texture> a = eng::textures::get(top.picture());
    const eng::Ref<eng::Texture> b = eng::textures::get(under.picture());
    const float appp = a->pixelsPerPoint(), bppp = b->pixelsPerPoint();
    int over = 0;
    for (int row = 0; row < a->height(); ++row) {
        for (int x = 0; x < a->width(); ++x) {
            if ((a->pixel(x, row) >> 24) < 128) continue;
            // The centre of each pixel goes through scene coordinates into the other node's space,
            // so the position, scale and rotation of both nodes count, and the two pictures may
            // differ in resolution. The result is a number of the top picture's pixels.
            const eng::Vec2 world = top.convertToWorldSpace(
                {(float(x) + 0.5f) / appp, a->size().height - (float(row) + 0.5f) / appp});
            const eng::Vec2 local = under.convertToNodeSpace(world);
            const int ux = int(local.x * bppp), urow = int((b->size().height - local.y) * bppp);
            if (ux < 0 || urow < 0 || ux >= b->width() || urow >= b->height()) continue;
            if ((b->pixel(ux, urow) >> 24) >= 128) ++over;
        }
    }
    return over;
}

// On its way from the key to the lock the hint hand passes beside the title, never over it.
TEST_F(MainMenuTest, TheHintHandGlidesPastTheTitle) {
    const eng::Node* hand = showing("Indication Hand.png");
    const eng::Node* title = showing("VelvetNoteTitle.png");
    // Checking before advancing covers the starting position too: 31 samples, from 0 to 3 s.
    for (int step = 0; step <= 30; ++step) {
        EXPECT_EQ(pixelsOver(*hand, *title), 0)
            << "at " << hand->position().x << ", " << hand->position().y;
        advance(0.1f);
    }
}

TEST_F(MainMenuTest, MovesWithoutTheKeyMoveNothing) {
    eng::Node* key = showing("main_Key.png");
    // The press lands away from the key. A drag has to begin on the key, so the moves that follow
    // have nothing to carry.
    down(384, 900);
    move(300, 300);
    up(300, 300);
    expectAt(key, kKey);
    EXPECT_TRUE(audio.effects().empty());
}

TEST_F(MainMenuTest, TheKeyOnTheLockRunsTheUnlockTimelineThenFadesToTheWritingPage) {
    eng::Node* key = showing("main_Key.png");
    eng::Node* lock = showing("Lock_Close.png");
    eng::Node* turn = showing("Lock_Button.png");
    down(kKey.x, kKey.y);
    move(kFingerOnLock.x, kFingerOnLock.y);
    // The timeline counts from the moment the key reaches the lock, not from the press or the
    // release.
    const double reached = eng::director().time();
    expectAt(key, {kFingerOnLock.x + 70, kFingerOnLock.y + 80});
    expectAt(showing("CloseNormal.png"), {10000, 10000});

    // The lock opens once: the key no longer follows.
    move(300, 300);
    expectAt(key, {kFingerOnLock.x + 70, kFingerOnLock.y + 80});
    up(300, 300);

    // Each pair of checks brackets a change by 0.05 s on both sides: the key vanishes around 0.3
    // s, the lock opens around 2 s and the scene changes around 3.3 s.
    advanceTo(reached, 0.25);
    EXPECT_GT(key->scaleX(), 0);
    advanceTo(reached, 0.35);
    EXPECT_EQ(key->scaleX(), 0);
    EXPECT_EQ(key->scaleY(), 0);
    EXPECT_FALSE(turn->isVisible());
    advanceTo(reached, 0.55);
    EXPECT_TRUE(turn->isVisible());
    advanceTo(reached, 1.95);
    EXPECT_EQ(turn->rotation(), 0);
    EXPECT_EQ(lock->picture(), "Lock_Close.png");
    advanceTo(reached, 2.05);
    EXPECT_EQ(turn->rotation(), 90);
    EXPECT_EQ(lock->picture(), "Lock_Open.png");
    expectAt(lock, {617, 488});
    advanceTo(reached, 3.25);
    EXPECT_EQ(sceneName(), "HelloWorld");
    // From here on only the director is asked, since the node pointers above belong to the scene
    // that is being left.
    advanceTo(reached, 3.35);
    EXPECT_EQ(sceneName(), "WrittingPage");
    EXPECT_TRUE(eng::director().isFading());
    advanceTo(reached, 4.35);
    EXPECT_FALSE(eng::director().isFading());
}

TEST_F(MainMenuTest, TheButtonsAndTheBackKeyStillWorkWhileTheLockOpens) {
    down(kKey.x, kKey.y);
    move(kFingerOnLock.x, kFingerOnLock.y);
    up(kFingerOnLock.x, kFingerOnLock.y);
    advance(1);
    tap(kSound.x, kSound.y);
    EXPECT_EQ(MUSIC, 0);
    tap(kMoreGames.x, kMoreGames.y);
    // This calls the fixture's method; a local node named key, as in other tests here, would hide
    // it.
    key(eng::kKeyBack);
    ASSERT_EQ(hostCalls.calls.size(), 2u);
    EXPECT_EQ(hostCalls.calls[0].method, "openURL");
    EXPECT_EQ(hostCalls.calls[1].method, "exitByBackKey");
    // With the second waited above this makes at least 3.4 s, just past the scene change.
    advance(2.4f);
    EXPECT_EQ(sceneName(), "WrittingPage");
}

TEST_F(MainMenuTest, MoreGamesIsLockedForOnePointOneSecondsAfterATap) {
    tap(kMoreGames.x, kMoreGames.y);
    ASSERT_EQ(moreShows().size(), 1u);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    advance(0.9f);
    tap(kMoreGames.x, kMoreGames.y);
    EXPECT_EQ(moreShows().size(), 1u);
    EXPECT_EQ(audio.effects().size(), 1u);
    // 0.9 + 0.3 = 1.2 s after the first tap the lock is over. The tap refused in between must not
    // have renewed it, or this one would be refused as well.
    advance(0.3f);
    tap(kMoreGames.x, kMoreGames.y);
    EXPECT_EQ(moreShows().size(), 2u);
}

TEST_F(MainMenuTest, TheSoundSwitchMutesWithATapAndUnmutesSilently) {
    // The node is looked up before the first tap, because switching gives it other pictures and
    // "sound.png" would no longer find it.
    eng::Node* sound = showing("sound.png");
    ASSERT_NE(sound, nullptr);
    tap(kSound.x, kSound.y);
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(audio.musicVolume(), 0);
    EXPECT_EQ(sound->picture(), "Main_mute.png");
    // The tap that mutes is still heard, while the one that unmutes is not: the effect follows the
    // flag as it stood before the switch.
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});

    advance(0.5f);
    tap(kSound.x, kSound.y);
    EXPECT_EQ(MUSIC, 1);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
    EXPECT_EQ(sound->picture(), "Main_sound.png");
    EXPECT_EQ(audio.effects().size(), 1u) << "turning the sound on plays no tap";
}

TEST_F(MainMenuTest, TheSoundButtonPulsesWhenPressed) {
    eng::Node* sound = showing("sound.png");
    tap(kSound.x, kSound.y);
    advance(0.18f);
    EXPECT_NEAR(sound->scaleX(), 0.9f, 0.02f);
    // The pulse is over by now, so the tolerance is tighter than at the low point, where the scale
    // is still moving.
    advance(0.25f);
    EXPECT_NEAR(sound->scaleX(), 1.0f, 0.001f);
}

TEST_F(MainMenuTest, AMenuBuiltWithTheSoundOffShowsTheMutePicture) {
    MUSIC = 0;
    // SetUp has already built a menu with the sound on. The picture is chosen at building time, so
    // the scene is run again after the flag has changed.
    runNamed("HelloWorld");
    EXPECT_EQ(vn::test::nodesShowing(scene(), "mute.png").size(), 1u);
    EXPECT_TRUE(vn::test::nodesShowing(scene(), "sound.png").empty());
    tap(kKey.x, kKey.y);
    EXPECT_TRUE(audio.effects().empty());
}

TEST_F(MainMenuTest, TheBackKeyLeavesThroughTheHostAndOtherKeysDoNothing) {
    key(5);
    key(eng::kKeyBack + 1);
    EXPECT_TRUE(hostCalls.calls.empty());
    key(eng::kKeyBack);
    ASSERT_EQ(hostCalls.calls.size(), 1u);
    EXPECT_EQ(hostCalls.calls[0].method, "exitByBackKey");
    EXPECT_TRUE(hostCalls.calls[0].args.empty());
    // The menu itself stays open; leaving is up to the host.
    EXPECT_EQ(sceneName(), "HelloWorld");
}

}  // namespace
