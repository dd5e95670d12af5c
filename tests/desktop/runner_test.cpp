// The real executable, end to end: exit codes, trace lines, captures and dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/scene_registry.h"
#include "tests/desktop/script_run.h"

namespace vn::test {
namespace {

// The scene a fresh launch runs.
const std::string kFirstScene = "LoadingScreen";

// Width and height from a PNG's header, or {0, 0} when it is not a PNG.
std::pair<int, int> pngSize(const std::filesystem::path& path) {
    const std::string bytes = readText(path);
    // Width and height end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
    // then two 4-byte numbers. Shorter input is turned away first, so the reads below stay inside
    // the string.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    auto word = [&](std::size_t at) {
        // PNG numbers have the highest byte first: 00 00 03 00 is 3 x 256 = 768. The casts to
        // unsigned keep a byte above 127 from turning negative and spoiling the higher bits.
        return int((std::uint8_t(bytes[at]) << 24) | (std::uint8_t(bytes[at + 1]) << 16) |
                   (std::uint8_t(bytes[at + 2]) << 8) | std::uint8_t(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

TEST(Runner, AScriptThatEndsExitsZeroAndTracesTheLaunch) {
    // The closing expect-scene also guards the input before it: had a touch or the key led to
    // another scene, the exit code would not be 0.
    const ScriptRun run = runScriptText(
        "# every command once\nwait 0.5\ntap 384 512\ndown 10 10\nmove 20 20\nup 30 30\n"
        "drag 100 100 200 200 0.2 3\nkey 82\nexpect-scene " +
        kFirstScene + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_FALSE(run.trace.empty());
    // With the whole asset pack, the only log line is the native entry point's start-up line.
    const auto logs = run.ofType("log");
    // The count is asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].rfind(R"({"t":0.000,"type":"log","text":"main: )", 0), 0u) << logs[0];
    const auto scenes = run.ofType("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0], R"({"t":0.000,"type":"scene","name":")" + kFirstScene + R"("})");
}

TEST(Runner, EveryTraceLineHasTheTimeWithThreeDecimalsAndAKnownType) {
    const ScriptRun run = runScriptText("wait 1\ntap 384 512\nkey back\nwait 1\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The named delimiter is needed because the pattern itself contains a bracket followed by a
    // quote, which would end a plain raw string.
    const std::regex line(
        R"re(^\{"t":[0-9]+\.[0-9]{3},"type":"(scene|music|sound|host|file|log)"(,"[a-z]+":.*)?\}$)re");
    double last = 0;
    for (const std::string& l : run.trace) {
        EXPECT_TRUE(std::regex_match(l, line)) << l;
        // Skips the five characters before the number; the conversion then stops at the comma
        // after it.
        const double t = std::stod(l.substr(5));
        // Equal times are allowed, since several events can fall in one frame.
        EXPECT_GE(t, last) << l;
        last = t;
    }
}

TEST(Runner, WarningsOfTheEngineAreTracedAsLogLines) {
    // The folder exists but holds nothing, so the run gets past the check for a missing asset
    // folder and then warns about textures. Such warnings don't change the exit code.
    const auto empty = freshRunFolder();
    const ScriptRun run = runScriptText("wait 0.1\n", {"--assets", empty.string()});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const auto logs = run.ofType("log");
    ASSERT_FALSE(logs.empty());
    // The whole list is searched because the start-up line is logged as well, so the warning need
    // not come first.
    EXPECT_NE(std::find_if(logs.begin(), logs.end(),
                           [](const std::string& l) {
                               return l.rfind(R"({"t":0.000,"type":"log","text":"texture: )", 0) ==
                                      0;
                           }),
              logs.end())
        << logs[0];
}

TEST(Runner, AFailingExpectExitsOneNamingTheLine) {
    const ScriptRun run = runScriptText("wait 0.1\n\nexpect-scene NoSuchScene\nwait 100\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(
        run.errors.find("script.txt:3: expect-scene NoSuchScene failed: the running scene is " +
                        kFirstScene),
        std::string::npos)
        << run.errors;
}

TEST(Runner, AScriptThatCannotBeReadExitsTwoNamingTheLine) {
    const ScriptRun bad = runScriptText("wait 1\n# fine so far\nhop 1 2\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.errors.find("script.txt:3: unknown command \"hop\""), std::string::npos)
        << bad.errors;
    EXPECT_TRUE(bad.trace.empty()) << "nothing runs before the whole script is read";

    const ScriptRun missing = runScriptFile("/nonexistent-folder/script.txt");
    // Exit code 2 stands for a run that could not begin, as opposed to 1 for a script that failed
    // while playing.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.errors.find("cannot read the script /nonexistent-folder/script.txt"),
              std::string::npos)
        << missing.errors;
}

TEST(Runner, ATraceThatCannotBeWrittenExitsTwoInOneLineBeforeAnythingRuns) {
    const auto folder = freshRunFolder();
    std::ofstream(folder / "script.txt") << "wait 0.1\n";
    // The parent folder is never created, so opening the file fails with the system's "No such
    // file or directory".
    const std::string trace = (folder / "no-such-folder" / "trace.jsonl").string();
    const std::vector<std::string> writable{"--writable", (folder / "w").string()};
    struct Case {
        std::string_view runner;
        std::vector<std::string> args;
    };
    // Both ways of running must refuse alike; without --headless the executable takes the window
    // path.
    for (const Case& c :
         {Case{"headless", {"--headless", "--script", (folder / "script.txt").string()}},
          Case{"window", {}}}) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--trace", trace});
        args.insert(args.end(), writable.begin(), writable.end());
        // SDL's dummy drivers let the window runner start on a machine without a screen or sound
        // device, so a missing display can't be the cause of the failure.
        const ScriptRun run =
            runExecutable(args, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        EXPECT_EQ(run.exitCode, 2) << c.runner;
        // Compares the whole error output, so an extra line of usage or warnings would fail the
        // test too.
        EXPECT_EQ(run.errors, "velvet-notebook: cannot write the trace " + trace +
                                  " (No such file or directory)\n")
            << c.runner;
    }
}

// A mistyped --assets would play blank frames and pass a scripted run; both runners refuse it.
TEST(Runner, AMissingAssetFolderExitsTwoInOneLineBeforeAnythingRuns) {
    const auto folder = freshRunFolder();
    std::ofstream(folder / "script.txt") << "wait 0.1\n";
    const std::string missing = (folder / "no-such-pack").string();
    // The empty list stands for the window runner, which needs no option to select it.
    for (const std::vector<std::string>& runner :
         {std::vector<std::string>{"--headless", "--script", (folder / "script.txt").string()},
          std::vector<std::string>{}}) {
        std::vector<std::string> args = runner;
        args.insert(args.end(), {"--assets", missing, "--writable", (folder / "w").string(),
                                 "--trace", (folder / "trace.jsonl").string()});
        const ScriptRun run =
            runExecutable(args, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        const std::string which = runner.empty() ? "window" : "headless";
        EXPECT_EQ(run.exitCode, 2) << which;
        // One line break means one line of output, so the message must come without the usage
        // text.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_NE(run.errors.find("the asset folder " + missing + " does not exist"),
                  std::string::npos)
            << run.errors;
        // The trace path is writable here, so its absence shows that the asset folder is checked
        // before the trace is opened.
        EXPECT_FALSE(std::filesystem::exists(folder / "trace.jsonl")) << which;
    }
}

TEST(Runner, BadOptionsExitTwoWithTheUsage) {
    // One case each for a missing companion option, a value out of range and an unknown option.
    // Unlike a bad path, these print the usage.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless"}, std::vector<std::string>{"--visible", "0", "10"},
          std::vector<std::string>{"--colour"}}) {
        const ScriptRun run = runExecutable(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_NE(run.errors.find("usage: velvet-notebook"), std::string::npos) << run.errors;
    }
}

TEST(Runner, CaptureWritesTheFrameAsAPng) {
    const auto folder = freshRunFolder();
    const ScriptRun run =
        runScriptText("wait 0.2\ncapture " + (folder / "full.png").string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // No size or density is given, so this also fixes the headless defaults: 768 x 1024 at one
    // pixel per point.
    EXPECT_EQ(pngSize(folder / "full.png"), (std::pair{768, 1024}));
}

// A capture or dump named without a folder goes to the writable folder, whatever folder the
// runner was started in, so that a run from a checkout leaves nothing in it.
TEST(Runner, RelativeCapturesAndDumpsLandInTheWritableFolder) {
    const auto started = freshRunFolder();
    const auto here = std::filesystem::current_path();
    // The executable inherits this folder from the test process, so a file written relative to it
    // would show up here.
    std::filesystem::current_path(started);
    const ScriptRun run = runScriptText("wait 0.2\ncapture shot.png\ndump tree.json\n");
    // Restored before the first assertion, because a failed ASSERT leaves the test at once and
    // later tests would then run in the wrong folder.
    std::filesystem::current_path(here);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(pngSize(run.folder / "writable" / "shot.png"), (std::pair{768, 1024}));
    EXPECT_NE(readText(run.folder / "writable" / "tree.json").find(R"("children":[)"),
              std::string::npos);
    // Finding the files in the writable folder isn't enough; this shows that no copy was left
    // where the run started.
    EXPECT_TRUE(std::filesystem::is_empty(started));
}

TEST(Runner, ACaptureIntoAMissingFolderFailsInOneLine) {
    const ScriptRun run = runScriptText("wait 0.1\ncapture /nonexistent-folder/frame.png\n");
    EXPECT_EQ(run.exitCode, 1);
    // The error output may hold other lines, so only those that name the picture are collected.
    // Comparing the list with a single entry then catches both a missing message and a repeated
    // one.
    std::istringstream errors(run.errors);
    std::vector<std::string> aboutTheCapture;
    for (std::string line; std::getline(errors, line);)
        if (line.find("frame.png") != std::string::npos) aboutTheCapture.push_back(line);
    EXPECT_EQ(
        aboutTheCapture,
        std::vector<std::string>{(run.folder / "script.txt").string() +
                                 ":2: cannot write the capture /nonexistent-folder/frame.png"})
        << run.errors;
}

TEST(Runner, TheVisibleSizeSetsTheFrameSize) {
    const auto folder = freshRunFolder();
    const ScriptRun run = runScriptText(
        "wait 0.2\ncapture " + (folder / "half.png").string() + "\n", {"--visible", "384", "512"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The frame follows the visible size directly: half of 768 x 1024 gives 384 x 512, not a
    // scaled full-size picture.
    EXPECT_EQ(pngSize(folder / "half.png"), (std::pair{384, 512}));
}

TEST(Runner, DumpWritesTheRunningScenesTree) {
    const auto folder = freshRunFolder();
    const ScriptRun run = runScriptText("wait 0.2\ndump " + (folder / "tree.json").string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string tree = readText(folder / "tree.json");
    // Matching from position 0 fixes the order of the fields as well: the scene's name, then the
    // root node, which starts with its kind.
    EXPECT_EQ(tree.rfind(R"({"scene":")" + kFirstScene + R"(","root":{"kind":")", 0), 0u)
        << tree.substr(0, 200);
    EXPECT_NE(tree.find(R"("children":[)"), std::string::npos);
}

TEST(Runner, WithoutADisplayTheWindowRunnerSaysSoInOneLine) {
    // SDL either fails (x11 asked for) or falls back to a driver that shows nothing (none asked
    // for).
    for (const std::optional<std::string>& driver :
         {std::optional<std::string>{}, std::optional<std::string>{"x11"}}) {
        // The variables without a value keep the test independent of the desktop it is started
        // from; otherwise an inherited display would let a real window open.
        const ScriptRun run = runExecutable({"--writable", (freshRunFolder() / "w").string()},
                                            {{"DISPLAY", std::nullopt},
                                             {"WAYLAND_DISPLAY", std::nullopt},
                                             {"SDL_VIDEODRIVER", driver}});
        // The options are valid and only the window can't be shown, hence 1 and not 2.
        EXPECT_EQ(run.exitCode, 1) << driver.value_or("no driver asked for");
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        // The message must also point to the way of running that works without a display.
        EXPECT_NE(run.errors.find("--headless --script FILE"), std::string::npos) << run.errors;
    }
}

}  // namespace
}  // namespace vn::test
