// An effect with numbered variants among the assets plays each of them in turn, in a shuffled
// order; an effect without variants is always itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/files.h"
#include "tests/support/engine_test.h"

namespace {

class EffectVariantsTest : public vn::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // "gap_3.mp3" without a "gap_2.mp3" is not a variant: numbers count up from 2 unbroken.
        for (const char* name : {"tick.mp3", "tick_2.mp3", "tick_3.mp3", "tick_4.mp3", "tap.mp3",
                                 "gap.mp3", "gap_3.mp3"})
            std::ofstream(writable / name) << "sound";
        eng::files::setSearchPaths({writable});
    }
    std::vector<std::string> play(std::string_view file, int times) {
        std::vector<std::string> played;
        for (int i = 0; i < times; ++i) played.push_back(variants.next(file));
        return played;
    }
    eng::EffectVariants variants;
};

TEST_F(EffectVariantsTest, EveryRoundPlaysEachVariantOnceAndNeverOneTwiceInARow) {
    const std::vector<std::string> played = play("tick.mp3", 40);
    const std::vector<std::string> all = {"tick.mp3", "tick_2.mp3", "tick_3.mp3", "tick_4.mp3"};
    for (std::size_t round = 0; round < 10; ++round) {
        std::vector<std::string> heard(played.begin() + std::ptrdiff_t(round * 4),
                                       played.begin() + std::ptrdiff_t(round * 4 + 4));
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, all) << "round " << round;
    }
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_NE(played[i], played[i - 1]) << "play " << i;
    // Shuffled: the rounds do not all come in one order.
    EXPECT_NE(std::vector(played.begin(), played.begin() + 4),
              std::vector(played.begin() + 4, played.begin() + 8));
}

TEST_F(EffectVariantsTest, TheShuffledOrderIsTheSameOnEveryPlatform) {
    // The generator's fixed seed gives this order whichever standard library the game is built
    // with (their std::shuffle and distributions differ).
    const std::vector<std::string> expected = {
        "tick_2.mp3", "tick.mp3",   "tick_3.mp3", "tick_4.mp3", "tick.mp3",   "tick_4.mp3",
        "tick_3.mp3", "tick_2.mp3", "tick_3.mp3", "tick.mp3",   "tick_4.mp3", "tick_2.mp3"};
    EXPECT_EQ(play("tick.mp3", 12), expected);
}

TEST_F(EffectVariantsTest, AnEffectWithoutVariantsIsAlwaysItself) {
    const struct {
        const char* file;
        const char* why;
    } cases[] = {{"tap.mp3", "no numbered file beside it"},
                 {"gap.mp3", "its numbers do not start at 2"},
                 {"missing.mp3", "not among the assets at all (the backend logs it)"}};
    for (const auto& c : cases)
        EXPECT_EQ(play(c.file, 5), std::vector<std::string>(5, c.file)) << c.why;
}

}  // namespace
