// Level1Kneeting: the stroke rule, the hundred steps, the completion, the colour list and the way
// on.
#include <string>

#include "app/build_constants.h"
#include "app/game_state.h"
#include "engine/button.h"
#include "tests/knitting/knitting_fixture.h"

namespace vn::test {
namespace {

// Plays strokes and taps on the knitting scene and checks the gauge, the knitted piece, its
// pattern and the recorded sounds. SetUp fixes cloth 2 and pattern 3, the numbers in the picture
// names by which the helpers find their nodes, so it has to run before start(). A stroke knits one
// step, a hundred strokes fill the piece, and one more sideways move completes it. Choosing a
// colour starts the piece over under a new picture name, which the helpers follow through
// knitPicture. The last suite repeats a single stroke at three screen sizes.
constexpr float kStartY = 1100;
// Design points the piece sinks with each step: from 1100, a hundred steps of 5 end at 600, where
// the full piece is expected.
constexpr float kStepDown = 5;

class Level1KneetingTest : public KnittingTest {
  protected:
    void SetUp() override {
        KnittingTest::SetUp();
        ClothNo = 2;
        PatternNo = 3;
    }
    void start() { runNamed("Level1Kneeting"); }

    // The helpers look their node up on each call and keep no pointer, so they stay right after a
    // new start() or a change of colour. A bar lookup gives null if the node found is not a
    // progress bar.
    eng::ProgressBar* gauge() const { return barShowing("front.png"); }
    eng::ProgressBar* knitted() const { return barShowing(knitPicture); }
    eng::ProgressBar* pattern() const { return barShowing("Pattern_2_3.png"); }
    eng::Node* leftHand() const { return nodeShowing("leftHand.png"); }
    eng::Node* colourButton(int k) const {
        return nodeShowing("SideColor_2_3_" + std::to_string(k) + ".png");
    }

    // One stroke: the finger goes down, rubs sideways and lifts after a short pause.
    void stroke(float x = 300, float y = 500) {
        down(x, y);
        move(x + 30, y);
        move(x, y);
        // The pause is what turns the rub into a step. Its 0.15 s outlast the 0.12 s that other
        // tests here find sufficient.
        advance(0.15f);
        up(x, y);
    }
    void knit(int strokes) {
        for (int i = 0; i < strokes; ++i) stroke();
    }
    // A sideways move of a fresh touch, the move that completes a full piece.
    void sidewaysMove(float x = 300, float y = 500) {
        down(x, y);
        move(x + 10, y);
        up(x + 10, y);
    }
    // knitPicture has to change with the colour, or knitted() would look for the old picture. A
    // failed ASSERT_NE leaves only this helper, so the calling test goes on with the old name.
    void chooseColour(int k) {
        eng::Node* button = colourButton(k);
        ASSERT_NE(button, nullptr);
        tapOn(button);
        knitPicture = "UseKnitting_2_3_" + std::to_string(k) + ".png";
    }

    std::string knitPicture = "UseKnitting_2_3_1.png";
};

TEST_F(Level1KneetingTest, StartsEmptyWithThePieceAboveTheScreen) {
    start();
    EXPECT_EQ(gauge()->percentage(), 0);
    EXPECT_EQ(knitted()->percentage(), 0);
    EXPECT_EQ(pattern()->percentage(), 0);
    EXPECT_AT(knitted(), 345, kStartY);
    EXPECT_AT(pattern(), 345, kStartY);
    EXPECT_NEAR(knitted()->scaleX(), 0.9f, 1e-4f);
    EXPECT_EQ(knitted()->opacity(), 255);
    // Six slider arrows and six hint arrows share one picture, which makes twelve.
    EXPECT_EQ(nodesShowing("Sliderarrow.png").size(), 12u);
}

TEST_F(Level1KneetingTest, HintArrowsBlinkInnerFirst) {
    start();
    // Relies on the order of the list: indices 0 to 5 are slider arrows, so hint 3 is arrows[8]
    // and hint 6 is arrows[11].
    const auto arrows = nodesShowing("Sliderarrow.png");
    // Hint arrows follow the six slider arrows; 3 and 6 are the inner ones.
    auto shown = [&](int hint) { return arrows[5 + hint]->scaleX() > 0.5f; };
    // The checks fall at 0.3, 0.8 and 1.5 s after the start, one for each pair from the inside
    // out.
    advance(0.3f);
    EXPECT_TRUE(shown(3));
    EXPECT_TRUE(shown(6));
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(shown(1));
    advance(0.5f);
    EXPECT_FALSE(shown(3));
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(5));
    advance(0.7f);
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(shown(4));
}

TEST_F(Level1KneetingTest, AStrokeThenAPauseKnitsOneStep) {
    start();
    stroke();
    EXPECT_EQ(gauge()->percentage(), 1);
    EXPECT_EQ(knitted()->percentage(), 3);  // the piece runs two steps ahead of the gauge
    EXPECT_EQ(pattern()->percentage(), 3);
    EXPECT_AT(knitted(), 345, kStartY - kStepDown);
    EXPECT_AT(pattern(), 345, kStartY - kStepDown);
    EXPECT_EQ(effectCount("Steaching.mp3"), 1);
}

TEST_F(Level1KneetingTest, ContinuousRubbingKnitsNothingUntilItPausesThenOneStep) {
    start();
    down(300, 500);
    // Alternating between 300 and 340 makes these moves sideways, and they follow each other too
    // closely for a pause to end the stroke before the loop does.
    for (int i = 0; i < 120; ++i) move(i % 2 ? 300 : 340, 500);  // two seconds, a move every frame
    EXPECT_EQ(gauge()->percentage(), 0);
    advance(0.12f);
    EXPECT_EQ(gauge()->percentage(), 1);
    // A further second of rest must add nothing: one rub is worth one step, however long the pause
    // after it.
    advance(1.0f);
    EXPECT_EQ(gauge()->percentage(), 1);
    up(300, 500);
}

TEST_F(Level1KneetingTest, LiftingTheFingerEndsTheStrokeToo) {
    start();
    down(300, 500);
    move(340, 500);
    // Lifts straight after the move, with no pause while the finger is down, unlike stroke(); the
    // step must still come.
    up(340, 500);
    advance(0.12f);
    EXPECT_EQ(gauge()->percentage(), 1);
}

TEST_F(Level1KneetingTest, UpAndDownMovesKnitNothingButMoveTheHands) {
    start();
    const eng::Vec2 before = leftHand()->position();
    down(300, 500);
    // x shifts by half a point once and then stays, while y runs from 400 to 690, so the hands
    // have a path to follow but no sideways rub takes place.
    for (int i = 0; i < 30; ++i) move(300.5f, 400 + 10.0f * i);  // under one point sideways
    advance(0.3f);
    EXPECT_EQ(gauge()->percentage(), 0);
    EXPECT_GT(eng::distance(leftHand()->position(), before), 1.0f);
    up(300, 700);
    const eng::Vec2 stopped = leftHand()->position();
    advance(0.5f);
    EXPECT_EQ(leftHand()->position(), stopped);  // the hands stay where they stopped
}

TEST_F(Level1KneetingTest, AHundredStrokesFillThePieceWhichCompletesOnlyOnTheNextSidewaysMove) {
    start();
    knit(100);
    EXPECT_EQ(gauge()->percentage(), 100);
    // The lead of two steps would make 102 here, but a full piece stays at 100.
    EXPECT_EQ(knitted()->percentage(), 100);
    EXPECT_AT(knitted(), 345, 600);
    EXPECT_AT(pattern(), 345, 600);
    EXPECT_EQ(effectCount("Steaching.mp3"), 100);
    advance(0.5f);
    EXPECT_EQ(knitted()->opacity(), 255);  // lifting the finger does not complete it

    sidewaysMove();
    // Opacity 254 stands for a finished piece; choosing a colour sets it back to 255.
    EXPECT_EQ(knitted()->opacity(), 254);
    EXPECT_EQ(effectCount("well_done.mp3"), 1);
    EXPECT_EQ(effectCount("UseDress.mp3"), 1);
    EXPECT_EQ(countOfKind("ParticleSystem"), 1);
    advance(1.3f);
    EXPECT_AT(knitted(), 384, 512);
    EXPECT_AT(pattern(), 384, 512);
    EXPECT_NEAR(knitted()->scaleX(), 1.0f, 1e-4f);
    EXPECT_AT(nodeShowing("nextlevelButton.png"), 710, 850);

    audio.clear();
    knit(3);  // a finished piece takes no more steps and does not complete again
    EXPECT_TRUE(audio.effects().empty());
    EXPECT_AT(knitted(), 384, 512);
}

// On its way to the middle the finished piece shrinks to 0.8 of its size on the screen, whatever
// the screen's size, before it grows back.
TEST_F(Level1KneetingTest, TheFinishedPieceShrinksToTheSameShareOfItsSizeOnAnyScreen) {
    for (const eng::Size visible : {eng::Size{768, 1024}, eng::Size{1536, 2048}}) {
        setVisibleSize(visible);
        start();
        knit(100);
        sidewaysMove();
        advance(0.2f - 2 * kFrame);  // the sideways move took two of the flight's frames
        const float sx = visible.width / 768;
        // Dividing by sx removes the screen's own factor. At 1536 x 2048 sx is 2, so a raw scale
        // of about 1.6 is expected.
        EXPECT_NEAR(knitted()->scaleX() / sx, 0.8f, 0.02f) << visible.width;
        // sx serves for the height too, because both sizes keep the design's proportions.
        EXPECT_NEAR(pattern()->scaleY() / sx, 0.8f, 0.02f) << visible.width;
    }
}

TEST_F(Level1KneetingTest, WithoutSoundKnittingAndCompletionWorkSilently) {
    MUSIC = 0;
    start();
    knit(100);
    sidewaysMove();
    advance(1.3f);
    EXPECT_EQ(knitted()->opacity(), 254);
    EXPECT_AT(knitted(), 384, 512);
    EXPECT_TRUE(audio.effects().empty());
}

TEST_F(Level1KneetingTest, AColourAfterCompletionPutsThePieceBackAtFullScaleAndItCompletesAgain) {
    start();
    knit(100);
    sidewaysMove();
    advance(1.3f);
    // Clears the sounds of the first completion, so the single well_done.mp3 counted at the end
    // belongs to the second.
    audio.clear();
    chooseColour(3);
    EXPECT_EQ(audio.effects(), std::vector<std::string>{"tapbutton.mp3"});
    EXPECT_EQ(knitted()->opacity(), 255);
    EXPECT_EQ(gauge()->percentage(), 0);
    EXPECT_EQ(knitted()->percentage(), 0);
    EXPECT_EQ(pattern()->percentage(), 0);
    EXPECT_AT(knitted(), 345, kStartY);
    EXPECT_AT(pattern(), 345, kStartY);
    EXPECT_NEAR(knitted()->scaleX(), 1.0f, 1e-4f);  // not back to 0.9
    EXPECT_AT(nodeShowing("nextlevelButton.png"), 710, 850);

    knit(100);
    EXPECT_AT(knitted(), 345, 600);
    sidewaysMove();
    EXPECT_EQ(knitted()->opacity(), 254);
    EXPECT_EQ(effectCount("well_done.mp3"), 1);
}

TEST_F(Level1KneetingTest, AColourWhileTheFinishedPieceFliesInStillPutsItBackAtTheTop) {
    start();
    knit(100);
    sidewaysMove();
    advance(0.1f);  // halfway to the middle, shrinking towards 0.8
    chooseColour(2);
    // Outlasts the flight, so a movement left running after the change of colour would have
    // carried the piece to the middle by now.
    advance(1.5f);
    EXPECT_AT(knitted(), 345, kStartY);
    EXPECT_AT(pattern(), 345, kStartY);
    for (const eng::ProgressBar* piece : {knitted(), pattern()}) {
        EXPECT_NEAR(piece->scaleX(), 1.0f, 1e-4f) << "not frozen at its mid-flight scale";
        EXPECT_NEAR(piece->scaleY(), 1.0f, 1e-4f);
    }
    stroke();
    EXPECT_AT(knitted(), 345, kStartY - kStepDown);
}

TEST_F(Level1KneetingTest, AColourMidwayStartsThePieceOver) {
    start();
    knit(10);
    chooseColour(5);
    EXPECT_EQ(gauge()->percentage(), 0);
    EXPECT_AT(knitted(), 345, kStartY);
    // Without a completion the starting scale of 0.9 remains; after one, the piece starts over at
    // 1.0.
    EXPECT_NEAR(knitted()->scaleX(), 0.9f, 1e-4f);
    stroke();
    EXPECT_EQ(gauge()->percentage(), 1);
}

TEST_F(Level1KneetingTest, ARubThatStartsOnAKitButtonStillKnits) {
    start();
    stroke(55, 880);  // the settings button
    EXPECT_EQ(gauge()->percentage(), 1);
}

TEST_F(Level1KneetingTest, ATouchThatStartsOnTheColourListDoesNotKnit) {
    start();
    // The touch begins on a colour button but keeps the rhythm of stroke(), rub and pause
    // included, so the starting point alone accounts for the missing step.
    const eng::Vec2 at = colourButton(2)->worldBoundingBox().center();
    down(at.x, at.y);
    move(at.x - 30, at.y);
    move(at.x, at.y);
    advance(0.15f);
    up(at.x, at.y);
    EXPECT_EQ(gauge()->percentage(), 0);
    EXPECT_EQ(effectCount("Steaching.mp3"), 0);
}

TEST_F(Level1KneetingTest, TheColourPanelStaysHiddenWhileThePreviewIsUpAndTheRubStillKnits) {
    start();
    advance(1.5f);  // the camera has popped in
    tap(55, 780);
    advance(0.8f);  // the capture, then the preview
    eng::Node* panel = nodeShowing("SideColorPanel.png");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(leftHand()->isVisible());
    EXPECT_TRUE(gauge()->isVisible());
    stroke();
    EXPECT_EQ(gauge()->percentage(), 1);
    // This is the picture of the preview's close button; the panel must return with that tap.
    tapOn(nodeShowing("cancle.png"));
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(Level1KneetingTest, TheNextButtonLeadsToMakeupThroughTheLoadingScreenWithTheAdvert) {
    start();
    knit(100);
    sidewaysMove();
    advance(1.3f);
    tapOn(nodeShowing("nextlevelButton.png"));
    // The level number and the advert call are checked right after the tap, the scene only 0.6 s
    // later, once the change has gone through.
    EXPECT_EQ(LevelNo, 2);
    ASSERT_EQ(hostCalls.calls.size(), 1u);
    EXPECT_EQ(hostCalls.calls[0].method, "openURL");
    EXPECT_EQ(hostCalls.calls[0].args.at(0), std::string(vn::build::kAdUnitId));
    advance(0.6f);
    EXPECT_EQ(sceneName(), "LoadingScreen");
}

TEST_F(Level1KneetingTest, BackKeyLeadsToTheMainMenu) {
    start();
    key(eng::kKeyBack);
    advance(0.6f);
    EXPECT_EQ(sceneName(), "HelloWorld");
}

// On a screen of another size every step sinks the piece by 5 design points, scaled.
class Level1KneetingScaled : public Level1KneetingTest,
                             public ::testing::WithParamInterface<eng::Size> {};

TEST_P(Level1KneetingScaled, AStepSinksThePieceFivePointsOfTheDesign) {
    const eng::Size visible = GetParam();
    setVisibleSize(visible);
    start();
    // Each axis gets its own factor. At 384 x 512 both are 0.5, so the piece starts at y 550 and
    // one step takes it to 547.5.
    const float sy = visible.height / 1024;
    const float sx = visible.width / 768;
    EXPECT_AT(knitted(), 345 * sx, kStartY * sy);
    stroke(300 * sx, 500 * sy);
    EXPECT_EQ(gauge()->percentage(), 1);
    EXPECT_AT(knitted(), 345 * sx, (kStartY - kStepDown) * sy);
}

// All three sizes keep the design's 3:4 shape, with factors of 1, 0.5 and 1.171875; the last shows
// that uneven factors work too.
INSTANTIATE_TEST_SUITE_P(Screens, Level1KneetingScaled,
                         ::testing::Values(eng::Size{768, 1024}, eng::Size{384, 512},
                                           eng::Size{900, 1200}));

}  // namespace
}  // namespace vn::test
