// What the suites that play one of the game's scripts share: the run, played once per test process
// in a work folder of its own, and readers for its trace lines. ctest starts one process per test,
// so several runs of the same script go at once; each writes its captures and dumps into its own
// folder, and only whole files are then published to the build's frames folder for people to look
// at, so no run ever reads or writes another's files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/build_constants.h"
#include "tests/desktop/script_run.h"

namespace vn::test {

// The t field of a trace line, in virtual seconds.
[[nodiscard]] inline double timeOf(const std::string& line) {
    return std::strtod(line.c_str() + line.find(':') + 1, nullptr);
}

// A text field of a trace line ("type", "name", "file", ...); empty when the line has none.
[[nodiscard]] inline std::string field(const std::string& line, const std::string& name) {
    const std::string mark = "\"" + name + "\":\"";
    const auto at = line.find(mark);
    if (at == std::string::npos) return {};
    const auto start = at + mark.size();
    return line.substr(start, line.find('"', start) - start);
}

// The trace lines of `type` from the moment `scene` was handed over until the next scene.
[[nodiscard]] inline std::vector<std::string> linesDuring(const ScriptRun& run,
                                                          const std::string& scene,
                                                          const std::string& type) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : run.trace) {
        if (field(line, "type") == "scene")
            inside = field(line, "name") == scene;
        else if (inside && field(line, "type") == type)
            lines.push_back(line);
    }
    return lines;
}

// The sound files played while `scene` ran, in order.
[[nodiscard]] inline std::vector<std::string> soundsDuring(const ScriptRun& run,
                                                           const std::string& scene) {
    std::vector<std::string> files;
    for (const std::string& line : linesDuring(run, scene, "sound"))
        files.push_back(field(line, "file"));
    return files;
}

// The run saved one snapshot, screenshot1.png, and while `scene` ran the host was asked to share
// it (when `shared`) and then for the advert behind the next-level button, and for nothing else.
inline void expectSnapshotThenAdvert(const ScriptRun& run, const std::string& scene, bool shared) {
    SCOPED_TRACE(scene);
    const auto files = run.ofType("file");
    ASSERT_EQ(files.size(), 1u);
    const std::string path = field(files[0], "path");
    EXPECT_EQ(std::filesystem::path(path).filename(), "screenshot1.png");
    EXPECT_TRUE(std::filesystem::exists(path)) << path;

    std::vector<std::string> expected;
    if (shared)
        expected.push_back(R"({"type":"host","call":"Share","args":[")" +
                           std::string(vn::build::kTitle) + R"(",")" +
                           std::string(vn::build::kStoreLink) + R"(","","",")" + path + R"("]})");
    expected.push_back(R"({"type":"host","call":"openURL","args":[")" +
                       std::string(vn::build::kAdUnitId) + R"("]})");
    std::vector<std::string> host;
    for (const std::string& line : linesDuring(run, scene, "host"))
        host.push_back(ScriptRun::withoutTime(line));
    EXPECT_EQ(host, expected);
}

// The files a script writes by its capture and dump lines, in order.
[[nodiscard]] inline std::vector<std::string> scriptOutputs(const std::filesystem::path& script) {
    std::vector<std::string> files;
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) {
        for (std::string_view command : {"capture ", "dump "}) {
            if (line.rfind(command, 0) == 0) files.push_back(line.substr(command.size()));
        }
    }
    return files;
}

// Plays the script headless with seed 7 (and `extraArgs`) in a fresh work folder (its captures and
// dumps land in the run's writable folder), then copies each of those files into `frames` under a
// name of this process and renames it into place.
[[nodiscard]] inline ScriptRun playIntoOwnFolder(const std::filesystem::path& script,
                                                 const std::filesystem::path& frames,
                                                 const std::vector<std::string>& extraArgs = {}) {
    const std::filesystem::path folder = freshRunFolder();
    if (folder.empty()) {
        ScriptRun none;
        none.errors =
            "cannot make a work folder in " + std::filesystem::temp_directory_path().string();
        return none;
    }
    std::vector<std::string> args{"--seed", "7"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    ScriptRun run = runScriptFile(script, args, folder);

    std::error_code ec;
    std::filesystem::create_directories(frames, ec);
    for (const std::string& name : scriptOutputs(script)) {
        const std::filesystem::path part = frames / (name + ".part" + std::to_string(::getpid()));
        if (std::filesystem::copy_file(folder / "writable" / name, part,
                                       std::filesystem::copy_options::overwrite_existing, ec))
            std::filesystem::rename(part, frames / name, ec);
    }
    return run;
}

// The fixture of a suite about one script of tests/scripts: the run is played once per test
// process, before the suite's first test, and its work folder goes with the suite. A visible size
// other than the design size is given to the runner, and the frames go to a folder named after it.
template <const char* kScriptName, int kVisibleWidth = 768, int kVisibleHeight = 1024>
class ScriptSuite : public ::testing::Test {
  protected:
    [[nodiscard]] static std::filesystem::path script() {
        return std::filesystem::path(VN_TEST_SCRIPTS) / kScriptName;
    }
    static void SetUpTestSuite() {
        const bool design = kVisibleWidth == 768 && kVisibleHeight == 1024;
        const std::string width = std::to_string(kVisibleWidth);
        const std::string height = std::to_string(kVisibleHeight);
        const std::filesystem::path frames = std::filesystem::path(VN_TEST_FRAMES);
        run = new ScriptRun(design ? playIntoOwnFolder(script(), frames)
                                   : playIntoOwnFolder(script(), frames / (width + "x" + height),
                                                       {"--visible", width, height}));
    }
    // Where the run's captures and dumps are: its writable folder.
    [[nodiscard]] static std::filesystem::path outputs() { return run->folder / "writable"; }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(run->folder, ec);
        delete run;
        run = nullptr;
    }
    static inline ScriptRun* run = nullptr;
};

}  // namespace vn::test
