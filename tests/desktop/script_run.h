// Runs the real velvet-notebook executable on a script and hands back what it did: the exit code,
// the trace lines and standard error. For suites that play the game end to end; link the CMake
// target vn_script_run, which builds the executable first and tells this header where it is.
// Each run gets a fresh work folder (script, trace and the writable folder live there).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace vn::test {

struct ScriptRun {
    int exitCode = -1;               // the process's exit status; -1 when it did not exit normally
    std::vector<std::string> trace;  // one JSON object a line
    std::string errors;              // standard error
    std::filesystem::path folder;    // the run's work folder (writable folder is folder/"writable")

    // The trace lines whose "type" is `type`.
    [[nodiscard]] std::vector<std::string> ofType(std::string_view type) const {
        std::vector<std::string> lines;
        const std::string mark = "\"type\":\"" + std::string(type) + "\"";
        for (const auto& line : trace)
            if (line.find(mark) != std::string::npos) lines.push_back(line);
        return lines;
    }
    // The line with every field but "t", for comparing lines without their times.
    [[nodiscard]] static std::string withoutTime(const std::string& line) {
        const auto comma = line.find(',');
        return line.rfind("{\"t\":", 0) == 0 && comma != std::string::npos
                   ? "{" + line.substr(comma + 1)
                   : line;
    }
};

// The whole file as text; empty when it cannot be read.
[[nodiscard]] inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

[[nodiscard]] inline std::filesystem::path runnerExecutable() {
#ifdef VN_RUNNER_EXECUTABLE
    return VN_RUNNER_EXECUTABLE;
#else
    const char* path = std::getenv("VN_RUNNER_EXECUTABLE");
    return path ? path : "velvet-notebook";
#endif
}

[[nodiscard]] inline std::filesystem::path freshRunFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vn-script-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Runs the executable with `args` (the program name is added) and environment changes: a value
// sets a variable, nothing unsets it. Standard error is collected into run.errors.
[[nodiscard]] inline ScriptRun runExecutable(
    const std::vector<std::string>& args,
    const std::map<std::string, std::optional<std::string>>& env = {},
    std::filesystem::path folder = {}) {
    ScriptRun run;
    run.folder = folder.empty() ? freshRunFolder() : folder;
    const std::filesystem::path errors = run.folder / "stderr.txt";

    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (!env.count(entry.substr(0, entry.find('=')))) environment.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (value) environment.push_back(name + "=" + *value);

    const std::string program = runnerExecutable().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.errors = "cannot start " + program;
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    run.errors = readText(errors);
    return run;
}

// Plays the script file headless with a trace and a fresh writable folder; extra arguments follow.
[[nodiscard]] inline ScriptRun runScriptFile(const std::filesystem::path& script,
                                             const std::vector<std::string>& extraArgs = {},
                                             std::filesystem::path folder = {}) {
    if (folder.empty()) folder = freshRunFolder();
    const std::filesystem::path trace = folder / "trace.jsonl";
    std::vector<std::string> args{"--headless",
                                  "--script",
                                  script.string(),
                                  "--trace",
                                  trace.string(),
                                  "--writable",
                                  (folder / "writable").string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    ScriptRun run = runExecutable(args, {}, folder);
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    return run;
}

// The same with the script given as text; it is written to the run's folder as script.txt.
[[nodiscard]] inline ScriptRun runScriptText(std::string_view text,
                                             const std::vector<std::string>& extraArgs = {}) {
    const std::filesystem::path folder = freshRunFolder();
    const std::filesystem::path script = folder / "script.txt";
    std::ofstream(script) << text;
    return runScriptFile(script, extraArgs, folder);
}

}  // namespace vn::test
