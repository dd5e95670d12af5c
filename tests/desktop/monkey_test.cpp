// The monkey player through the real executable: minutes of random play from a fixed seed, under
// whichever sanitizers the build has. It fails on a sanitizer report, on a scene whose nodes grow
// from visit to visit, on a texture cache larger than the pack, and when the ways on stop leading
// through the shell into the levels. Longer runs: velvet-notebook --headless --monkey SECONDS.
#include "platform/desktop/monkey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/scene_registry.h"
#include "scenes/register.h"
#include "tests/desktop/script_run.h"

namespace vn::test {
namespace {

using desktop::MonkeyRun;
using desktop::MonkeyVisit;

constexpr const char* kGameSeconds = "150";

// Script points are design points at any visible size, so the monkey finds its way on a screen
// of another shape as well.
TEST(Monkey, MinutesOfRandomPlayReachTheLevelsAndNothingGrows) {
    for (const auto& [width, height] : {std::pair{"768", "1024"}, std::pair{"1024", "768"}}) {
        SCOPED_TRACE(std::string("--visible ") + width + " " + height);
        const auto folder = freshRunFolder();
        const ScriptRun run = runExecutable(
            {"--headless", "--monkey", kGameSeconds, "--seed", "11", "--visible", width, height,
             "--writable", (folder / "w").string(), "--trace", (folder / "trace.jsonl").string()},
            {}, folder);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        for (const char* report : {"runtime error", "Sanitizer", "LeakSanitizer"})
            EXPECT_EQ(run.errors.find(report), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("grow from visit to visit"), std::string::npos) << run.errors;

        // The nodes counted at each arrival, one line per scene class: "LevelScreen: 11 11 11".
        const auto visits = [&](const std::string& scene) {
            const auto at = run.errors.find("\n" + scene + ":");
            if (at == std::string::npos) return 0;
            const std::string line =
                run.errors.substr(at + 1, run.errors.find('\n', at + 1) - at - 1);
            return int(std::count(line.begin(), line.end(), ' '));
        };
        for (const char* shell : {"LoadingScreen", "HelloWorld", "WrittingPage", "LevelScreen"})
            EXPECT_GE(visits(shell), 2) << shell << "\n" << run.errors;
        EXPECT_GE(visits("KneetingSelection") + visits("PaternSelection"), 1) << run.errors;

        // What it played is a script that the runner reads back.
        std::ifstream script(folder / "w" / "monkey-script.txt");
        ASSERT_TRUE(script) << run.errors;
        std::string first;
        std::getline(script, first);
        EXPECT_EQ(first, "wait 1");
    }
}

// Ten minutes of play from the seed that first missed the mail box, at both shapes of the window:
// every scene is reached, the mail box too, which lies behind the card's last tool on its second
// page and the next-level button that tool brings in.
TEST(Monkey, TenMinutesOfPlayReachEveryScene) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "ten minutes of play take minutes under AddressSanitizer; the default build "
                    "plays the same script";
#endif
    const std::string seconds = std::to_string(int(desktop::kSecondsToReachEveryScene));
    for (const auto& [width, height] : {std::pair{"768", "1024"}, std::pair{"1024", "768"}}) {
        SCOPED_TRACE(std::string("--visible ") + width + " " + height);
        const auto folder = freshRunFolder();
        const ScriptRun run =
            runExecutable({"--headless", "--monkey", seconds, "--seed", "33", "--visible", width,
                           height, "--writable", (folder / "w").string()},
                          {}, folder);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors.find("did not reach"), std::string::npos) << run.errors;
    }
}

// A seed plays one script whichever compiler built the runner: the monkey draws its numbers in
// an order of its own, not in the order a compiler evaluates a call's arguments. These are the
// first drags of seed 11 (the menu's key, then a level's pieces dragged to random places).
TEST(Monkey, ASeedPlaysTheScriptOfItsDrawsInTheirOrder) {
    const auto folder = freshRunFolder();
    const ScriptRun run = runExecutable(
        {"--headless", "--monkey", "60", "--seed", "11", "--writable", (folder / "w").string()}, {},
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::ifstream script(folder / "w" / "monkey-script.txt");
    std::vector<std::string> drags;
    for (std::string line; std::getline(script, line) && drags.size() < 4;)
        if (line.starts_with("drag ")) drags.push_back(line);
    EXPECT_EQ(drags,
              (std::vector<std::string>{
                  "drag 253.0 275.0 485.0 350.0 0.6 4", "drag 70.1 844.6 130.0 752.0 0.7 9",
                  "drag 658.6 88.0 424.0 519.0 1.0 7", "drag 253.0 275.0 439.0 812.0 0.8 6"}));
}

// Ten minutes of play reach every scene; a shorter run may well not.
TEST(MonkeyFindings, ALongRunThatMissesAScene) {
    vn::registerGameScenes();
    MonkeyRun everywhere;
    for (const SceneEntry& entry : registeredScenes()) everywhere.visits.push_back({entry.name});
    MonkeyRun missesTwo = everywhere;
    std::erase_if(missesTwo.visits, [](const MonkeyVisit& v) {
        return v.scene == "MailView" || v.scene == "Level3Hair";
    });
    struct Case {
        const MonkeyRun& run;
        double seconds;
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        {missesTwo, 600, {"a run of 600.0 s did not reach Level3Hair MailView"}},
        {missesTwo, 3600, {"a run of 3600.0 s did not reach Level3Hair MailView"}},
        {missesTwo, 599, {}},
        {everywhere, 3600, {}},
    };
    for (const Case& c : cases) {
        MonkeyRun run = c.run;
        run.seconds = c.seconds;
        EXPECT_EQ(monkeyFindings(run, 1000), c.findings) << c.seconds;
    }
}

}  // namespace
}  // namespace vn::test
