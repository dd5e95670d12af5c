// The monkey player through the real executable: minutes of random play from a fixed seed, under
// whichever sanitizers the build has. It fails on a sanitizer report, on a scene whose nodes grow
// from visit to visit, on a texture cache larger than the pack, and when the ways on stop leading
// through the shell into the levels. Longer runs: velvet-notebook --headless --monkey SECONDS.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/desktop/script_run.h"

namespace vn::test {
namespace {

constexpr const char* kGameSeconds = "150";

TEST(Monkey, MinutesOfRandomPlayReachTheLevelsAndNothingGrows) {
    const auto folder = freshRunFolder();
    const ScriptRun run =
        runExecutable({"--headless", "--monkey", kGameSeconds, "--seed", "11", "--writable",
                       (folder / "w").string(), "--trace", (folder / "trace.jsonl").string()},
                      {}, folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (const char* report : {"runtime error", "Sanitizer", "LeakSanitizer"})
        EXPECT_EQ(run.errors.find(report), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("grow from visit to visit"), std::string::npos) << run.errors;

    // The nodes counted at each arrival, one line per scene class: "LevelScreen: 11 11 11".
    const auto visits = [&](const std::string& scene) {
        const auto at = run.errors.find("\n" + scene + ":");
        if (at == std::string::npos) return 0;
        const std::string line = run.errors.substr(at + 1, run.errors.find('\n', at + 1) - at - 1);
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

}  // namespace
}  // namespace vn::test
