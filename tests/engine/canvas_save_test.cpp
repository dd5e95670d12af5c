// Canvas saves: written off the main thread (or at once, in a build without threads), reported on
// the main thread inside a tick, complete files only, failures reported as failures. Every case
// runs both ways where the build has threads.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/canvas.h"
#include "engine/detail/background_saves.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using eng::Ref;

struct Outcome {
    int calls = 0;
    bool ok = false;
    fs::path path;
    std::thread::id thread;
};

eng::Canvas::SaveDone recordInto(Outcome& outcome) {
    return [&outcome](bool ok, const fs::path& path) {
        ++outcome.calls;
        outcome.ok = ok;
        outcome.path = path;
        outcome.thread = std::this_thread::get_id();
    };
}

class CanvasSave : public vn::test::EngineTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::saves::useWorkerThread(GetParam());
    }
    void TearDown() override {
        eng::saves::useWorkerThread(true);
        EngineTest::TearDown();
    }
};

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
INSTANTIATE_TEST_SUITE_P(InPlace, CanvasSave, ::testing::Values(false));
#else
INSTANTIATE_TEST_SUITE_P(Ways, CanvasSave, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Worker" : "InPlace"; });
#endif

TEST_P(CanvasSave, SavedFileReloadsWithAlphaAndIsReportedInsideATick) {
    std::vector<fs::path> reported;
    eng::director().setObserver(
        {.sceneHanded = {}, .fileSaved = [&](const fs::path& p) { reported.push_back(p); }});
    Ref<eng::Canvas> canvas = eng::Canvas::create(40, 30);
    canvas->clear({255, 128, 0, 128});
    Outcome outcome;
    ASSERT_TRUE(canvas->saveToFile("shot.png", recordInto(outcome)));
    // Drawing on after the call does not change what is saved: the pixels were copied.
    canvas->clear({0, 0, 255, 255});
    eng::saves::finishAll();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.path, writable / "shot.png");
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(reported, std::vector<fs::path>{writable / "shot.png"});

    const auto bytes = eng::files::readFile(writable / "shot.png");
    ASSERT_TRUE(bytes);
    const Ref<eng::Texture> back = eng::decodePng(*bytes, "shot.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 40);
    EXPECT_EQ(back->height(), 30);
    EXPECT_EQ(back->pixel(5, 5), 0x80804000u);
}

TEST_P(CanvasSave, CallBackRunsFromTheDirectorsFrame) {
    Ref<eng::Canvas> canvas = eng::Canvas::create(8, 8);
    Outcome outcome;
    ASSERT_TRUE(canvas->saveToFile("frame.png", recordInto(outcome)));
    EXPECT_EQ(outcome.calls, 0);  // never inside the call that started it
    if (!GetParam()) {
        // Written whole before the call returned; only the report waits for the frame.
        EXPECT_FALSE(eng::saves::pending());
        const auto bytes = eng::files::readFile(writable / "frame.png");
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(eng::decodePng(*bytes, "frame.png"));
    }
    frame();  // the fixture waits for saves at the start of each frame
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(eng::saves::pending());
}

TEST_P(CanvasSave, FailuresAreReportedAsFailures) {
    Ref<eng::Canvas> canvas = eng::Canvas::create(8, 8);
    std::vector<fs::path> reported;
    eng::director().setObserver(
        {.sceneHanded = {}, .fileSaved = [&](const fs::path& p) { reported.push_back(p); }});

    // The writable folder disappears after it was chosen. The failure is logged from the main
    // thread, because log sinks (the fixture's, the runners' trace) are not thread-safe.
    std::vector<std::pair<std::string, std::thread::id>> lines;
    eng::setLogSink([&](std::string_view, std::string_view text) {
        lines.emplace_back(text, std::this_thread::get_id());
    });
    fs::remove_all(writable);
    Outcome lost;
    ASSERT_TRUE(canvas->saveToFile("lost.png", recordInto(lost)));
    eng::saves::finishAll();
    EXPECT_EQ(lost.calls, 1);
    EXPECT_FALSE(lost.ok);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].first.find("lost.png"), std::string::npos);
    EXPECT_EQ(lines[0].second, std::this_thread::get_id());
    EXPECT_TRUE(reported.empty());
    fs::create_directories(writable);

    // Names that would leave the writable folder are refused at once.
    for (const char* name : {"", "../escape.png", "/tmp/absolute.png", "a/../../b.png"}) {
        Outcome refused;
        EXPECT_FALSE(canvas->saveToFile(name, recordInto(refused))) << name;
        eng::saves::finishAll();
        EXPECT_EQ(refused.calls, 0) << name;
    }
    EXPECT_FALSE(fs::exists(writable.parent_path() / "escape.png"));
}

TEST_P(CanvasSave, ManySavesOfOneNameLeaveOneCompleteFile) {
    Ref<eng::Canvas> canvas = eng::Canvas::create(64, 64);
    int finished = 0;
    for (int i = 0; i < 6; ++i) {
        canvas->clear({std::uint8_t(i * 40), 0, 0, 255});
        ASSERT_TRUE(
            canvas->saveToFile("same.png", [&](bool ok, const fs::path&) { finished += ok; }));
    }
    eng::saves::finishAll();
    EXPECT_EQ(finished, 6);
    EXPECT_EQ(std::distance(fs::directory_iterator(writable), fs::directory_iterator()), 1);
    const Ref<eng::Texture> back =
        eng::decodePng(*eng::files::readFile(writable / "same.png"), "same.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixel(3, 3), 0xffc80000u);  // the last one started
}

}  // namespace
