// The script player in process, on a probe layer that records what reaches it and when.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/director.h"
#include "platform/desktop/headless.h"
#include "tests/desktop/probe.h"
#include "tests/desktop/script_run.h"
#include "tests/support/engine_test.h"

namespace vn::desktop {
namespace {

using vn::test::Probe;

// Runs a fresh Probe scene for each test and plays script text against it. The scene owns the
// layer; the fixture keeps a plain pointer that is good only while that scene lives.
class Player : public vn::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto layer = eng::make<Probe>();
        // The pointer has to be taken before the layer is moved into the scene, since the local
        // owner is empty afterwards.
        probe = layer.get();
        run(eng::Scene::create(std::move(layer), "Probe"));
        // Read after the scene is started, so that frames spent on the set-up don't count.
        start = eng::director().frames();
    }
    ScriptOutcome play(std::string_view text) {
        const Script script = parseScript(text);
        EXPECT_FALSE(script.error);
        // The second argument is the script's name in failure messages, which is why the tests
        // below expect texts such as "probe.txt:4:".
        return playScript(script, "probe.txt");
    }
    std::uint64_t framesSinceStart() const { return eng::director().frames() - start; }

    Probe* probe = nullptr;
    std::uint64_t start = 0;
};

TEST_F(Player, WaitRunsWholeFramesOfASixtiethCoveringTheTime) {
    struct Case {
        std::string_view script;
        std::uint64_t frames;
    };
    // A wait is rounded up to whole frames: 0.01 s is 0.6 of a frame and takes 1. A time that fits
    // exactly gets no extra frame, so 0.1 s takes 6, although 0.1 has no exact binary form.
    for (const Case& c : {Case{"wait 1", 60}, Case{"wait 0.1", 6}, Case{"wait 0.01", 1},
                          Case{"wait 0", 0}, Case{"wait 0.5\nwait 0.5", 60}}) {
        // The cases share one director whose frame count keeps growing, so each is measured from
        // its own start.
        const std::uint64_t before = eng::director().frames();
        EXPECT_EQ(play(c.script).exitCode, platform::kExitDone);
        EXPECT_EQ(eng::director().frames() - before, c.frames) << c.script;
    }
}

TEST_F(Player, TapIsBeganAndEndedAtThePointOneFrameApart) {
    EXPECT_EQ(play("tap 100 200").exitCode, platform::kExitDone);
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0].phase, 'b');
    EXPECT_EQ(probe->seen[1].phase, 'e');
    EXPECT_EQ(probe->seen[0].at, (eng::Vec2{100, 200}));
    EXPECT_EQ(probe->seen[1].at, (eng::Vec2{100, 200}));
    EXPECT_EQ(probe->seen[1].frame - probe->seen[0].frame, 1u);
    // The end takes a frame of its own too, so a following command starts after the touch is over.
    EXPECT_EQ(framesSinceStart(), 2u);
}

TEST_F(Player, DownMoveUpAreOneTouchAndEachTakesAFrame) {
    EXPECT_EQ(play("down 10 10\nmove 20 30\nmove 40 50\nup 60 70\ntap 1 1").exitCode,
              platform::kExitDone);
    ASSERT_EQ(probe->seen.size(), 6u);
    EXPECT_EQ(probe->phases(), "bmmebe");
    EXPECT_EQ(probe->seen[3].at, (eng::Vec2{60, 70}));
    // For touches, detail holds the touch id, so equal values show that the four events belong to
    // one press.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(probe->seen[i].detail, probe->seen[0].detail);
    EXPECT_NE(probe->seen[4].detail, probe->seen[0].detail) << "a new press is a new touch";
    EXPECT_EQ(framesSinceStart(), 6u);
}

TEST_F(Player, DragMovesInEvenStepsOverItsSeconds) {
    // The arguments are the start, the end, the seconds and the number of moves. Four moves from
    // (0, 0) to (100, 200) advance by (25, 50) each, and the last one lands on the end point.
    EXPECT_EQ(play("drag 0 0 100 200 1 4").exitCode, platform::kExitDone);
    ASSERT_EQ(probe->seen.size(), 6u);
    EXPECT_EQ(probe->seen.front().phase, 'b');
    EXPECT_EQ(probe->seen.back().phase, 'e');
    EXPECT_EQ(probe->seen.back().at, (eng::Vec2{100, 200}));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(probe->seen[i].phase, 'm');
        EXPECT_EQ(probe->seen[i].at, (eng::Vec2{25.0f * i, 50.0f * i}));
    }
    // Began, then the moves spread over 60 frames, then the end.
    EXPECT_EQ(probe->seen[5].frame - probe->seen[1].frame, 60u);
    // One frame for the press, 60 for the second of moves and one for the release make 62.
    EXPECT_EQ(framesSinceStart(), 1u + 60u + 1u);
}

TEST_F(Player, DragHasTenMovesUnlessToldAndEachAFrameAtLeast) {
    // Zero seconds would leave the moves no frames, yet each still takes one: 1 + 10 + 1 = 12.
    EXPECT_EQ(play("drag 0 0 10 0 0").exitCode, platform::kExitDone);
    ASSERT_EQ(probe->seen.size(), 12u);
    EXPECT_EQ(probe->seen[10].at, (eng::Vec2{10, 0}));
    EXPECT_EQ(framesSinceStart(), 1u + 10u + 1u);
}

// Script points are design points: at another visible size every touch reaches the scene where the
// scenes put their nodes, at the point times the scale factors.
TEST_F(Player, PointsAreDesignPointsTimesTheScaleFactors) {
    struct Case {
        eng::Size visible;
        eng::Vec2 scale;
    };
    // The factors are the visible size over 768 x 1024: 720 / 768 = 0.9375 and 1280 / 1024 = 1.25,
    // so the point (100, 200) arrives at (93.75, 250). These values are exact in a float, so the
    // points can be compared for equality.
    for (const Case& c : {Case{{768, 1024}, {1, 1}}, Case{{1536, 2048}, {2, 2}},
                          Case{{720, 1280}, {0.9375f, 1.25f}}}) {
        // The size must be set before the Probe is made, because its constructor sizes the
        // background from it.
        setVisibleSize(c.visible);
        auto layer = eng::make<Probe>();
        // The fixture's pointer still names the previous scene's layer and must follow the new
        // one.
        probe = layer.get();
        run(eng::Scene::create(std::move(layer), "Probe"));
        const eng::Vec2 onScene{100 * c.scale.x, 200 * c.scale.y};
        EXPECT_EQ(play("tap 100 200\ndown 100 200\nmove 100 200\nup 100 200\n"
                       "drag 0 0 100 200 0.1 2")
                      .exitCode,
                  platform::kExitDone);
        ASSERT_EQ(probe->seen.size(), 9u) << c.visible.width;
        EXPECT_EQ(probe->phases(), "bebmebmme");
        // Entries 5 and 6 are left out because they are the drag's start and its halfway move,
        // checked below.
        for (int i : {0, 1, 2, 3, 4, 7, 8})
            EXPECT_EQ(probe->seen[i].at, onScene) << c.visible.width;
        EXPECT_EQ(probe->seen[5].at, (eng::Vec2{0, 0})) << c.visible.width;
        EXPECT_EQ(probe->seen[6].at, onScene * 0.5f) << c.visible.width;
    }
}

TEST_F(Player, KeysAreReleasedByCode) {
    // A key can be given by name or by number; a number arrives unchanged as the code.
    EXPECT_EQ(play("key back\nkey 82").exitCode, platform::kExitDone);
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0].detail, eng::kKeyBack);
    EXPECT_EQ(probe->seen[1].detail, 82);
}

TEST_F(Player, ExpectSceneFailsWithTheLineAndBothNames) {
    EXPECT_EQ(play("expect-scene Probe").exitCode, platform::kExitDone);
    const ScriptOutcome outcome =
        play("wait 1\nexpect-scene Probe\n\nexpect-scene HelloWorld\ntap 1 1");
    EXPECT_EQ(outcome.exitCode, platform::kExitExpectFailed);
    EXPECT_EQ(outcome.message,
              "probe.txt:4: expect-scene HelloWorld failed: the running scene is Probe");
    EXPECT_TRUE(probe->seen.empty()) << "nothing after the failing line is played";
}

TEST_F(Player, CaptureAndDumpWriteFilesAndFailWhenTheyCannot) {
    const auto png = writable / "frame.png";
    const auto json = writable / "tree.json";
    EXPECT_EQ(play("wait 0.1\ncapture " + png.string() + "\ndump " + json.string()).exitCode,
              platform::kExitDone);
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    const std::string tree = vn::test::readText(json);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the prefix.
    EXPECT_EQ(tree.rfind(R"({"scene":"Probe","root":{)", 0), 0u) << tree;

    const ScriptOutcome capture = play("wait 1\ncapture /nonexistent-folder/frame.png");
    // A file that can't be written ends the script with the same exit code as a failed
    // expectation; the message tells them apart.
    EXPECT_EQ(capture.exitCode, platform::kExitExpectFailed);
    EXPECT_EQ(capture.message,
              "probe.txt:2: cannot write the capture /nonexistent-folder/frame.png");
    const ScriptOutcome dump = play("dump /nonexistent-folder/tree.json");
    EXPECT_EQ(dump.exitCode, platform::kExitExpectFailed);
    EXPECT_EQ(dump.message, "probe.txt:1: cannot write the dump /nonexistent-folder/tree.json");
}

}  // namespace
}  // namespace vn::desktop
