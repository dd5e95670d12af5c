// The session in process: what reaches the trace from the director, the canvas saves and the log.
#include "platform/common/session.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/canvas.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "platform/common/tracing.h"
#include "tests/desktop/script_run.h"

namespace vn::platform {
namespace {

// Holds everything a GameSession is given by reference. Each test makes its session as a local, so
// the session is gone before these members are destroyed.
class Session : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the parent folder exists at this point; the fixture creates no assets folder, and
        // launch() is still expected to succeed.
        options.assets = freshFolder / "assets";
        options.writable = freshFolder / "writable";
        options.seed = 7;
        options.visible = {384, 512};
    }
    std::string traced() const { return out.str(); }

    std::filesystem::path freshFolder = vn::test::freshRunFolder();
    RunOptions options;
    std::ostringstream out;
    // Members are built in the order declared: the stream before the trace that writes to it, and
    // the recorders before the tracing wrappers around them.
    Trace trace{out, directorClock};
    eng::RecordingAudio recordedAudio;
    vn::RecordingHost recordedHost;
    TracingAudio audio{recordedAudio, trace};
    TracingHost host{recordedHost, trace};
};

TEST_F(Session, SetsTheDirectorUpAndTracesTheFirstScene) {
    GameSession session(
        {.options = options, .audio = audio, .host = host, .trace = trace, .echoLog = false});
    // Checked before launch(), so the constructor alone must have set these.
    EXPECT_EQ(eng::director().visibleSize(), (eng::Size{384, 512}));
    EXPECT_EQ(eng::files::writableFolder(), options.writable);
    ASSERT_TRUE(session.launch());
    ASSERT_NE(eng::director().runningScene(), nullptr);
    const std::string name = eng::director().runningScene()->name();
    // No tick has run yet, hence the time 0.000. The name is taken from the running scene, so the
    // test does not depend on which scene comes first.
    EXPECT_NE(traced().find(R"({"t":0.000,"type":"scene","name":")" + name + R"("})"),
              std::string::npos)
        << traced();
    // Addresses are compared because the game must reach the wrappers; calls going straight to the
    // recorders would leave no trace.
    EXPECT_EQ(&eng::audio(), &audio);
    EXPECT_EQ(&vn::host(), &host);
}

TEST_F(Session, ACompleteSnapshotFileIsTracedWithItsPath) {
    GameSession session({.options = options,
                         .audio = audio,
                         .host = host,
                         .trace = trace,
                         .repeatableSaves = true,
                         .echoLog = false});
    ASSERT_TRUE(session.launch());
    auto canvas = eng::Canvas::create(8, 8);
    canvas->clear({255, 0, 0, 255});
    ASSERT_TRUE(canvas->saveToFile("screenshot1.png"));
    // Scripted runs wait for the file at the next frame, so it is reported there.
    eng::director().tick(1.0f / 60);
    // The search uses the path unescaped, which matches as long as the temporary folder's name
    // holds nothing JSON has to escape.
    const std::string path = (options.writable / "screenshot1.png").string();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(traced().find(R"("type":"file","path":")" + path + R"("})"), std::string::npos)
        << traced();
}

TEST_F(Session, ASnapshotStillBeingWrittenWhenTheRunEndsIsFinishedAndTraced) {
    {
        GameSession session(
            {.options = options, .audio = audio, .host = host, .trace = trace, .echoLog = false});
        ASSERT_TRUE(session.launch());
        auto canvas = eng::Canvas::create(8, 8);
        canvas->clear({255, 0, 0, 255});
        // No tick follows, so ending the block must both finish the file and trace it. Locals are
        // destroyed in reverse order, so this canvas handle goes before the session does.
        ASSERT_TRUE(canvas->saveToFile("screenshot1.png"));
    }
    const std::string path = (options.writable / "screenshot1.png").string();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(traced().find(R"("type":"file","path":")" + path + R"("})"), std::string::npos)
        << traced();
}

TEST_F(Session, LeavingTakesItsBackendsAndLogOut) {
    {
        GameSession session(
            {.options = options, .audio = audio, .host = host, .trace = trace, .echoLog = false});
        ASSERT_TRUE(session.launch());
    }
    // The wrappers die with the fixture, so a global still pointing at one would dangle after the
    // test.
    EXPECT_NE(&eng::audio(), &audio);
    EXPECT_NE(&vn::host(), &host);
    EXPECT_EQ(eng::director().runningScene(), nullptr);
    // An unchanged length shows that log lines no longer reach this trace.
    const std::size_t before = traced().size();
    eng::logLine("test", "after the session");
    EXPECT_EQ(traced().size(), before);
}

}  // namespace
}  // namespace vn::platform
