// MailView: opening the box, dragging the mail into the slot, posting it once, and the lips print
// the mail carries.
#include "scenes/letters/mail_view.h"

#include <string>
#include <vector>

#include "app/build_constants.h"
#include "app/game_state.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "tests/letters/letters_fixture.h"

namespace vn::test {
namespace {

// Plays the mail box scene with simulated touches and a stepped clock, then reads back places,
// scales, layers, pictures, sounds and pixels. A MailViewTest begins with the scene newly run and
// the box closed. openBox has to come before carryMail, because the mail ignores touches until the
// box is open, and carryMail leaves the finger down so that posting can be watched before the
// release. The mail's opacity tells the stages apart: 255 while the box is closed, 254 once it is
// open, 255 again after posting.
constexpr eng::Vec2 kBox{552, 452};  // the tap area over the slot
constexpr eng::Vec2 kMail{161, 544};
constexpr eng::Vec2 kAside{300, 700};  // neither on the slot nor on a button
constexpr eng::Vec2 kNextIn{710, 770};

// The helpers keep no node: each looks its picture up again on every call, so they also serve
// after a restart has built the scene anew.
class MailViewTest : public LettersTest {
  protected:
    void SetUp() override {
        LettersTest::SetUp();
        runNamed("MailView");
    }
    eng::Node* mail() const { return nodeShowing("Mail.png"); }
    // The lid changes its picture when it opens, so both names are tried, the closed one first.
    // With neither on show, at(0) throws instead of handing back a null node.
    eng::Node* lid() const {
        auto found = nodesShowing("Box_close.png");
        if (found.empty()) found = nodesShowing("Box_Open.png");
        return found.at(0);
    }
    eng::Node* box() const { return nodeShowing("Box.png"); }
    eng::Node* hand() const { return nodeShowing("HandHint.png"); }
    // The order matters to the tests: [0] is the tap area that opens the box, [1] the one that
    // comes to the slot when the mail is picked up. Both are fully transparent, and one out of use
    // is parked at (10000, 10000), where no touch lands.
    std::vector<eng::Node*> targets() const { return nodesShowing("CloseNormal.png"); }
    eng::Node* next() const { return nodeShowing("nextlevelButton.png"); }
    // The 0.1 s spent here counts towards times measured after it.
    void openBox() {
        tapAt(kBox);
        advance(0.1f);
    }
    // Picks the mail up and drags it to `to` in a few moves, keeping the finger down.
    void carryMail(eng::Vec2 from, eng::Vec2 to) {
        down(from.x, from.y);
        // From kMail (161, 544) to kBox (552, 452) each move adds (97.75, -23): the first is at
        // (258.75, 521) and the fourth lands on the target. The float cast matters, as 1 / 4 in
        // whole numbers would be 0.
        for (int i = 1; i <= 4; ++i) {
            const eng::Vec2 p = from + (to - from) * (float(i) / 4);
            move(p.x, p.y);
        }
    }
};

TEST_F(MailViewTest, StartsClosedWithTheMailOnTheLeftAndTheHandBobbingOverTheBox) {
    EXPECT_AT(box(), 598, 390);
    EXPECT_AT(lid(), 598, 390);
    EXPECT_EQ(lid()->picture(), "Box_close.png");
    EXPECT_AT(mail(), 161, 544);
    EXPECT_NEAR(mail()->scaleX(), 1.2f, 1e-4f);
    EXPECT_EQ(mail()->opacity(), 255);
    ASSERT_EQ(targets().size(), 2u);
    EXPECT_AT(targets()[0], 552, 452);
    EXPECT_AT(targets()[1], 10000, 10000);
    for (eng::Node* t : targets()) {
        EXPECT_EQ(t->opacity(), 0);
        EXPECT_NEAR(t->scaleX(), 1.6f, 1e-4f);
        EXPECT_NEAR(t->scaleY(), 1.2f, 1e-4f);
    }
    EXPECT_AT(next(), 1100, 750);
    EXPECT_AT(hand(), 591, 376);
    advance(2);
    EXPECT_AT(hand(), 591, 356);
    // The same height two seconds later shows a bob that returns; one that only kept climbing
    // would be at 336 by now.
    advance(2);
    EXPECT_AT(hand(), 591, 356);  // and round again
}

// The lowest opaque point of the hand's picture, the fingertip, in design points where the hand
// stands now.
eng::Vec2 fingertipOf(const eng::Node& hand) {
    const auto bytes = eng::files::readAsset("HandHint.png");
    const auto picture = bytes ? eng::decodePng(*bytes, "HandHint.png") : nullptr;
    if (!picture) return {};
    for (int v = picture->height() - 1; v >= 0; --v) {
        float sum = 0;
        int count = 0;
        for (int u = 0; u < picture->width(); ++u) {
            if ((picture->pixel(u, v) >> 24) < 128) continue;
            sum += float(u);
            ++count;
        }
        if (count == 0) continue;
        const eng::Rect box = hand.worldBoundingBox();
        return {box.minX() + (sum / float(count) + 0.5f) * box.size.width / float(picture->width()),
                box.maxY() - (float(v) + 0.5f) * box.size.height / float(picture->height())};
    }
    return {};
}

// The hint hand points at the box's tap area, and once the mail is picked up at the slot's, at
// both ends of its bob.
TEST_F(MailViewTest, TheHintHandsFingertipIsOnTheTapAreaAsItBobs) {
    const eng::Rect tapArea = targets()[0]->worldBoundingBox();
    for (int end = 0; end < 2; ++end) {
        EXPECT_TRUE(tapArea.contains(fingertipOf(*hand()))) << "box, bob end " << end;
        advance(2);  // 1 s held at the top, 1 s down to the bottom
    }
    openBox();
    down(kMail.x, kMail.y);
    const eng::Rect slot = targets()[1]->worldBoundingBox();
    for (int end = 0; end < 2; ++end) {
        EXPECT_TRUE(slot.contains(fingertipOf(*hand()))) << "slot, bob end " << end;
        advance(2);
    }
}

struct LipsCase {
    int mailLips;
    std::string print;
};

void PrintTo(const LipsCase& c, std::ostream* os) { *os << "MAILLIPS " << c.mailLips; }

// Built on LettersTest, not MailViewTest, whose SetUp would run the scene before the test could
// set MAILLIPS.
class MailLips : public LettersTest, public ::testing::WithParamInterface<LipsCase> {};

TEST_P(MailLips, TheMailCarriesTheCardsLipsPrintOrTheFirstWhenNoneWasChosen) {
    MAILLIPS = GetParam().mailLips;
    runNamed("MailView");
    eng::Node* print = nodeShowing(GetParam().print);
    ASSERT_NE(print, nullptr);
    // The print is a child of the mail, so its place (63, 40) is measured within the mail, not on
    // the screen.
    EXPECT_EQ(print->parent(), nodeShowing("Mail.png"));
    EXPECT_AT(print, 63, 40);
    EXPECT_NEAR(print->scaleX(), 0.3f, 1e-4f);
    EXPECT_EQ(MAILLIPS, GetParam().mailLips);  // read, never written here
}

// 1, 4 and 6 have prints of their own; 0 (none chosen) and values outside the range on either
// side, 7 and -3, fall back to the first.
INSTANTIATE_TEST_SUITE_P(
    Prints, MailLips,
    ::testing::Values(LipsCase{0, "Use_MailLips_1.png"}, LipsCase{1, "Use_MailLips_1.png"},
                      LipsCase{4, "Use_MailLips_4.png"}, LipsCase{6, "Use_MailLips_6.png"},
                      LipsCase{7, "Use_MailLips_1.png"}, LipsCase{-3, "Use_MailLips_1.png"}));

// The print is a child of the mail, which carries the screen's scale already: at any visible size
// it covers the same part of the mail as at 768 x 1024.
TEST_F(LettersTest, TheLipsPrintKeepsItsPlaceOnTheMailAtAnyVisibleSize) {
    const auto printOnMail = [this](eng::Size visible) {
        setVisibleSize(visible);
        runNamed("MailView");
        const eng::Rect mailBox = nodeShowing("Mail.png")->worldBoundingBox();
        const eng::Rect print = nodeShowing("Use_MailLips_1.png")->worldBoundingBox();
        // The print's box in shares of the mail's box.
        return eng::Rect{
            {(print.minX() - mailBox.minX()) / mailBox.size.width,
             (print.minY() - mailBox.minY()) / mailBox.size.height},
            {print.size.width / mailBox.size.width, print.size.height / mailBox.size.height}};
    };
    const eng::Rect usual = printOnMail({768, 1024});
    EXPECT_GT(usual.minX(), 0);
    EXPECT_LT(usual.maxX(), 1);
    for (const eng::Size visible : {eng::Size{1536, 2048}, eng::Size{720, 1280}}) {
        const eng::Rect other = printOnMail(visible);
        EXPECT_NEAR(other.minX(), usual.minX(), 1e-3f) << visible.width;
        EXPECT_NEAR(other.minY(), usual.minY(), 1e-3f) << visible.width;
        EXPECT_NEAR(other.size.width, usual.size.width, 1e-3f) << visible.width;
        EXPECT_NEAR(other.size.height, usual.size.height, 1e-3f) << visible.width;
    }
}

TEST_F(MailViewTest, TheMailTappedOrDraggedBeforeTheBoxIsOpenDoesNothing) {
    advance(0.5f);
    tapAt(kMail);
    // The drag runs all the way to the slot, so even a complete posting gesture must count for
    // nothing while the box is closed.
    drag(kMail, kBox, 0.5f, 5);
    EXPECT_TRUE(audio.effects().empty());
    EXPECT_AT(mail(), 161, 544);
    EXPECT_EQ(mail()->opacity(), 255);
    EXPECT_EQ(lid()->picture(), "Box_close.png");
}

TEST_F(MailViewTest, TappingTheBoxOpensTheLidParksTheHandAndSetsTheMailPulsing) {
    openBox();
    EXPECT_EQ(lid()->picture(), "Box_Open.png");
    EXPECT_EQ(mail()->opacity(), 254);
    EXPECT_AT(hand(), 10000, 10000);
    EXPECT_AT(targets()[0], 10000, 10000);
    // A bob still running would carry the hand away from its parking place.
    EXPECT_EQ(hand()->runningActionCount(), 0u);
    // With the 0.1 s from openBox this is 1.0 s after opening, when the scale has gone from 1.2 to
    // 1.1; one second more brings it to 1.0.
    advance(0.9f);
    EXPECT_NEAR(mail()->scaleX(), 1.1f, 0.01f);
    advance(1.0f);
    EXPECT_NEAR(mail()->scaleX(), 1.0f, 0.01f);
    // A second tap where the box was does nothing more.
    tapAt(kBox);
    EXPECT_TRUE(audio.effects().empty());
}

TEST_F(MailViewTest, PickingTheMailUpStopsItsPulseAndBringsTheHandBackOverTheSlot) {
    openBox();
    advance(0.5f);
    down(kMail.x, kMail.y);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    EXPECT_EQ(mail()->zOrder(), 100);
    EXPECT_NEAR(mail()->scaleX(), 1.0f, 1e-4f);
    EXPECT_AT(targets()[1], 552, 452);
    EXPECT_AT(hand(), 591, 376);
    // The wait serves two checks: the hand bobs again, and the mail's scale stays at 1, which a
    // pulse still running would change.
    advance(2);
    EXPECT_AT(hand(), 591, 356);
    EXPECT_NEAR(mail()->scaleX(), 1.0f, 1e-4f);
}

TEST_F(MailViewTest, TheMailLetGoOffTheSlotStaysThereAndCanBePostedLater) {
    openBox();
    carryMail(kMail, kAside);
    up(kAside.x, kAside.y);
    advance(1);
    EXPECT_AT(mail(), kAside.x, kAside.y);
    // Still 254, not 255: the mail is not posted and can be picked up again, from where it was
    // dropped.
    EXPECT_EQ(mail()->opacity(), 254);
    carryMail(kAside, kBox);
    EXPECT_EQ(mail()->opacity(), 255);
    advance(0.7f);
    EXPECT_EQ(lid()->picture(), "Box_close.png");
}

TEST_F(MailViewTest, PostingSendsTheMailBehindTheLidShrinksItAndClosesTheBox) {
    openBox();
    carryMail(kMail, kBox);
    // The finger is still down: reaching the slot posts the mail, not letting go.
    EXPECT_EQ(mail()->opacity(), 255);
    // The mail must lie between box and lid, 4 < 5 < 6, to seem to drop inside.
    EXPECT_EQ(box()->zOrder(), 4);
    EXPECT_EQ(mail()->zOrder(), 5);
    EXPECT_EQ(lid()->zOrder(), 6);
    EXPECT_AT(targets()[0], 10000, 10000);
    EXPECT_AT(targets()[1], 10000, 10000);
    EXPECT_AT(hand(), 10000, 10000);
    // Drops the sound of the pick-up, so that the check below hears only the posting.
    audio.clear();
    advance(0.5f);
    EXPECT_AT(mail(), 552, 452);
    EXPECT_NEAR(mail()->scaleX(), 0, 1e-4f);
    // Shrinking takes the first 0.5 s; the lid, the sound and the burst follow within the next 0.1
    // s.
    EXPECT_EQ(lid()->picture(), "Box_Open.png");
    EXPECT_TRUE(particleSystems().empty());
    advance(0.1f);
    EXPECT_EQ(lid()->picture(), "Box_close.png");
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"UseDress.mp3"});
    ASSERT_EQ(particleSystems().size(), 1u);
    EXPECT_AT(particleSystems()[0], 384, 512);
    EXPECT_EQ(particleSystems()[0]->zOrder(), 150);
    advance(1.0f);
    EXPECT_AT(next(), kNextIn.x, kNextIn.y);
}

TEST_F(MailViewTest, TheSlotTargetLiesOverTheSlotAndThePostedMailShowsOnlyThroughIt) {
    openBox();
    const std::uint32_t slotDark = screenColour(kBox);
    // Points 28 to either side of the target's centre show the same dark colour, so the centre is
    // well inside the slot and not on its rim.
    for (eng::Vec2 p : {eng::Vec2{524, 452}, eng::Vec2{580, 452}})
        EXPECT_TRUE(sameColour(screenColour(p), slotDark)) << p.x << "," << p.y;
    const eng::Vec2 belowSlot{552, 430};
    const std::uint32_t front = screenColour(belowSlot);
    // Without this difference the later comparison of colours could not tell the front from the
    // slot.
    EXPECT_FALSE(sameColour(front, slotDark));
    carryMail(kMail, kBox);
    advance(0.25f);  // half shrunk
    // The half-shrunk mail must still reach this point, or an unchanged colour there would prove
    // nothing.
    ASSERT_TRUE(mail()->boundingBox().contains(belowSlot));
    EXPECT_TRUE(sameColour(screenColour(belowSlot), front)) << "the mail shows on the box's front";
    EXPECT_FALSE(sameColour(screenColour(kBox), slotDark)) << "the mail does not show in the slot";
}

// The mail follows the finger that picked it up: a second finger, tapping the camera and moving on
// to the slot, neither moves the mail nor posts it, and lifting it does not drop the mail.
TEST_F(MailViewTest, TheDragBelongsToTheFingerThatPickedTheMailUp) {
    constexpr int kHolding = 900, kOther = 901;
    openBox();
    advance(2.5f);  // the camera button has popped in
    eng::Director& d = eng::director();
    d.touchBegan(kHolding, kMail);
    frame();
    d.touchMoved(kHolding, kAside);
    frame();
    d.touchBegan(kOther, {708, 64});  // the camera
    frame();
    for (const eng::Vec2 p : {eng::Vec2{650, 300}, kBox}) {
        d.touchMoved(kOther, p);
        frame();
    }
    EXPECT_AT(mail(), kAside.x, kAside.y);
    EXPECT_EQ(mail()->opacity(), 254) << "not posted by the other finger";
    d.touchEnded(kOther, kBox);
    frame();
    advance(1.5f);  // the snapshot's preview comes and goes on its own time; close it
    tap(625, 842);
    advance(0.6f);
    d.touchMoved(kHolding, kBox);
    frame();
    EXPECT_EQ(mail()->opacity(), 255) << "the holding finger still posts it";
    d.touchEnded(kHolding, kBox);
    frame();
}

TEST_F(MailViewTest, MovesAfterPostingDoNotMoveTheShrinkingMail) {
    openBox();
    carryMail(kMail, kBox);
    // The finger was never lifted, so a drag still in force would pull the mail along with these
    // moves.
    move(200, 200);
    move(300, 250);
    advance(0.5f);
    EXPECT_AT(mail(), 552, 452);
    up(300, 250);
}

TEST_F(MailViewTest, PostingHappensOnce) {
    openBox();
    carryMail(kMail, kBox);
    up(kBox.x, kBox.y);
    advance(2);
    audio.clear();
    // The box and the mail's last place take no more taps or drags.
    tapAt(kBox);
    drag({552, 452}, {552, 460}, 0.2f, 4);
    drag({300, 300}, kBox, 0.3f, 4);
    advance(1);
    EXPECT_TRUE(audio.effects().empty());
    EXPECT_EQ(particleSystems().size(), 1u);
    EXPECT_EQ(lid()->picture(), "Box_close.png");
    EXPECT_AT(targets()[0], 10000, 10000);
    EXPECT_AT(targets()[1], 10000, 10000);
}

TEST_F(MailViewTest, WithoutSoundTheMailIsPostedSilently) {
    // SetUp has already run the scene with the sound on, so it is run again after the change.
    MUSIC = 0;
    runNamed("MailView");
    openBox();
    carryMail(kMail, kBox);
    advance(0.7f);
    EXPECT_TRUE(audio.effects().empty());
    EXPECT_EQ(lid()->picture(), "Box_close.png");
    EXPECT_EQ(particleSystems().size(), 1u);
}

TEST_F(MailViewTest, TheNextButtonLeadsThroughTheLoadingScreenToTheLevelMap) {
    openBox();
    carryMail(kMail, kBox);
    up(kBox.x, kBox.y);
    // Long enough for the posting and for the next button to slide in to kNextIn; the burst test
    // sees it there after 1.6 s.
    advance(1.7f);
    audio.clear();
    tapAt(kNextIn);
    EXPECT_EQ(LevelNo, 6);
    ASSERT_EQ(hostCalls.calls.size(), 1u);
    EXPECT_EQ(hostCalls.calls[0].method, "openURL");
    EXPECT_EQ(hostCalls.calls[0].args, std::vector<std::string>{std::string(build::kAdUnitId)});
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    frame();
    EXPECT_EQ(sceneName(), "LoadingScreen");
    advance(11);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

TEST_F(MailViewTest, RestartBuildsTheMailBoxAnewClosed) {
    openBox();
    tap(80, 850);  // settings
    advance(0.6f);
    tap(80, 490);  // restart
    frame();
    EXPECT_EQ(sceneName(), "MailView");
    EXPECT_EQ(lid()->picture(), "Box_close.png");
    // 254 here would mean that the opened state had outlived the restart.
    EXPECT_EQ(mail()->opacity(), 255);
}

TEST_F(MailViewTest, BackKeyLeadsToTheLevelMap) {
    key(eng::kKeyBack);
    advance(0.6f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

}  // namespace
}  // namespace vn::test
