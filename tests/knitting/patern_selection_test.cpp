// PaternSelection: the chosen thing's thumbnails, the big picture and PatternNo, and the next-level
// button that only comes in with the first pattern.
#include <algorithm>
#include <string>

#include "app/game_state.h"
#include "tests/knitting/knitting_fixture.h"

namespace vn::test {
namespace {

// Indexed by column minus one. The same points serve as tap targets and as the expected node
// positions, so moving a thumbnail in the scene means changing them here once.
constexpr eng::Vec2 kThumbPlaces[3] = {{159, 126}, {407, 124}, {618, 132}};
constexpr eng::Vec2 kNextIn{710, 850};

std::string thumbPicture(int row, int column) {
    return "pnl_Pattern_" + std::to_string(row) + "_" + std::to_string(column) + ".png";
}
std::string patternPicture(int row, int column) {
    return "Pattern_" + std::to_string(row) + "_" + std::to_string(column) + ".png";
}

// The parameter is the value given to ClothNo, which also picks the row in the picture names: 2
// stands for Pattern_2_1 to Pattern_2_3.
class PaternSelectionTest : public KnittingTest, public ::testing::WithParamInterface<int> {
  protected:
    // ClothNo has to be set before the scene runs, because the row on the panel is expected to
    // match it from the start.
    void start(int cloth) {
        ClothNo = cloth;
        runNamed("PaternSelection");
    }
    // Looked up afresh on each call, since a tap changes the picture by which the node is found.
    // Returns null when none of the nine pictures is on show.
    eng::Node* bigPattern() const {
        // The big picture is the only node that shows a "Pattern_r_c" picture.
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                if (auto found = nodesShowing(patternPicture(r, c)); !found.empty())
                    return found.front();
        return nullptr;
    }
    eng::Node* nextButton() const { return nodeShowing("nextlevelButton.png"); }
    // Columns count from 1, so column 3 taps at 618,132.
    void tapThumb(int column) { tap(kThumbPlaces[column - 1].x, kThumbPlaces[column - 1].y); }
};

TEST_P(PaternSelectionTest, OnlyTheChosenThingsRowIsOnThePanel) {
    const int cloth = GetParam();
    start(cloth);
    ASSERT_NE(bigPattern(), nullptr);
    // Column 2 is on show before any tap.
    EXPECT_EQ(bigPattern()->picture(), patternPicture(cloth, 2));
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            eng::Node* thumb = nodeShowing(thumbPicture(r, c));
            if (r == cloth) {
                EXPECT_AT(thumb, kThumbPlaces[c - 1].x, kThumbPlaces[c - 1].y);
            } else {
                // The other rows' thumbnails exist too, but are parked far off the screen. With
                // cloth 2, row 2 column 1 stands at 159,126 and row 1 column 1 at 10000,111.
                EXPECT_AT(thumb, 10000, 111);
            }
        }
    }
}

TEST_P(PaternSelectionTest, EachThumbnailPutsItsPatternOnTheBigPictureAndWritesPatternNo) {
    const int cloth = GetParam();
    start(cloth);
    // Starts with 3 because 2 is already shown: each tap in this order has to change the picture.
    for (int column : {3, 1, 2}) {
        tapThumb(column);
        EXPECT_EQ(PatternNo, column);
        EXPECT_EQ(bigPattern()->picture(), patternPicture(cloth, column));
    }
}

INSTANTIATE_TEST_SUITE_P(Things, PaternSelectionTest, ::testing::Values(1, 2, 3));

// Fixes the cloth at 2 for tests written with TEST_F. They have no parameter, so GetParam must not
// be called in them.
class PaternSelectionTap : public PaternSelectionTest {
  protected:
    void SetUp() override {
        PaternSelectionTest::SetUp();
        start(2);
    }
};

TEST_F(PaternSelectionTap, ATapPlaysTheTapTheDressSoundAndOneCheerAndBurstsParticles) {
    tapThumb(3);
    const auto effects = audio.effects();
    // Stops the test before the indexing below can run past a shorter list.
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0], "tapbutton.mp3");
    EXPECT_EQ(effects[1], "UseDress.mp3");
    const std::string cheers[] = {"awesome_01.mp3", "good.mp3", "great.mp3", "wow.mp3"};
    EXPECT_NE(std::find(std::begin(cheers), std::end(cheers), effects[2]), std::end(cheers));
    EXPECT_EQ(countOfKind("ParticleSystem"), 1);
}

TEST_F(PaternSelectionTap, TheSameThumbnailTwiceActsTwiceAndKeepsPatternNo) {
    tapThumb(1);
    tapThumb(1);
    EXPECT_EQ(PatternNo, 1);
    EXPECT_EQ(effectCount("tapbutton.mp3"), 2);
    EXPECT_EQ(effectCount("UseDress.mp3"), 2);
    EXPECT_EQ(countOfKind("ParticleSystem"), 2);
}

TEST_F(PaternSelectionTap, WithoutSoundTheTapStillChangesThePattern) {
    // Switched off after the scene has started, so the setting has to take effect at the tap.
    MUSIC = 0;
    tapThumb(3);
    EXPECT_EQ(PatternNo, 3);
    EXPECT_EQ(bigPattern()->picture(), patternPicture(2, 3));
    EXPECT_TRUE(audio.effects().empty());
}

TEST_F(PaternSelectionTap, TheNextButtonIsOutOfReachUntilTheFirstPattern) {
    // The screen is 768 wide; a left edge beyond that leaves no part of the button in reach.
    EXPECT_GT(nextButton()->worldBoundingBox().minX(), 768);
    tap(kNextIn.x, kNextIn.y);
    advance(1.0f);
    EXPECT_EQ(sceneName(), "PaternSelection");
    EXPECT_EQ(LevelNo, 0);
}

TEST_F(PaternSelectionTap, TheFirstPatternBringsTheNextButtonInAndItLeadsToTheKnitting) {
    tapThumb(1);
    advance(1.0f);
    EXPECT_AT(nextButton(), kNextIn.x, kNextIn.y);
    tapThumb(2);  // a later pattern leaves the button where it is
    advance(1.0f);
    EXPECT_AT(nextButton(), kNextIn.x, kNextIn.y);
    tap(kNextIn.x, kNextIn.y);
    // LevelNo changes with the tap itself, while the new scene is checked 0.6 s later.
    EXPECT_EQ(LevelNo, 3);
    advance(0.6f);
    EXPECT_EQ(sceneName(), "Level1Kneeting");
    EXPECT_TRUE(hostCalls.calls.empty());  // no advert on the way to the knitting
}

TEST_F(PaternSelectionTap, BackKeyLeadsToTheLevelMap) {
    key(eng::kKeyBack);
    advance(0.6f);
    EXPECT_EQ(sceneName(), "LevelScreen");
}

}  // namespace
}  // namespace vn::test
