#include "platform/desktop/headless.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>

#include "app/host/host.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/dump.h"
#include "platform/common/session.h"
#include "platform/common/tracing.h"
#include "platform/desktop/monkey.h"

namespace vn::desktop {
namespace {

using Kind = ScriptCommand::Kind;

// Whether the folder a file would be written into is there (a bare file name: the current one).
bool folderExists(const std::filesystem::path& file) {
    std::error_code ec;
    // For "shots/a.png" this checks "shots"; "a.png" has no parent and passes. With the error_code
    // overload, a folder that cannot be examined counts as absent instead of throwing.
    return !file.has_parent_path() || std::filesystem::is_directory(file.parent_path(), ec);
}

// Whole frames covering `seconds` (a hair under a whole number of frames counts as that number).
int framesFor(float seconds) { return std::max(0, int(std::ceil(double(seconds) * 60.0 - 1e-3))); }

class Player {
  public:
    Player(std::string_view name, std::filesystem::path outputs)
        : name_(name), outputs_(std::move(outputs)), scale_(scriptScale()) {}

    ScriptOutcome play(const Script& script) {
        for (const ScriptCommand& c : script.commands) {
            if (auto failure = run(c)) {
                return {platform::kExitExpectFailed,
                        name_ + ":" + std::to_string(c.line) + ": " + *failure};
            }
        }
        eng::director().finishPendingSaves();
        return {};
    }

  private:
    // The step is the constant kScriptFrame, not measured time, so the same commands give the same
    // frame times on a slow or a fast machine.
    static void frames(int count) {
        for (int i = 0; i < count; ++i) eng::director().tick(kScriptFrame);
    }

    [[nodiscard]] eng::Vec2 onScene(eng::Vec2 p) const { return {p.x * scale_.x, p.y * scale_.y}; }

    // A failure message, or nothing when the command did what it says.
    std::optional<std::string> run(const ScriptCommand& c) {
        eng::Director& d = eng::director();
        const eng::Vec2 at = onScene(c.from);
        switch (c.kind) {
            case Kind::Wait:
                frames(framesFor(c.seconds));
                break;
            case Kind::Tap:
                d.touchBegan(++touch_, at);
                frames(1);
                d.touchEnded(touch_, at);
                frames(1);
                break;
            case Kind::Down:
                d.touchBegan(++touch_, at);
                frames(1);
                break;
            case Kind::Move:
                d.touchMoved(touch_, at);
                frames(1);
                break;
            case Kind::Up:
                d.touchEnded(touch_, at);
                frames(1);
                break;
            case Kind::Drag:
                drag(c);
                break;
            case Kind::Key:
                d.keyReleased(c.keyCode);
                frames(1);
                break;
            case Kind::Capture:
                // A folder that is not there is this line's failure alone, not also an engine
                // warning.
                if (const std::filesystem::path file = output(c.argument);
                    !folderExists(file) || !d.frame().savePng(file))
                    return "cannot write the capture " + c.argument;
                break;
            case Kind::Dump:
                return dump(output(c.argument), c.argument);
            case Kind::ExpectScene: {
                const eng::Scene* scene = d.runningScene();
                const std::string running = scene ? scene->name() : std::string("no scene");
                if (running != c.argument)
                    return "expect-scene " + c.argument + " failed: the running scene is " +
                           running;
                break;
            }
        }
        return std::nullopt;
    }

    // The moves are spread over the frames of S seconds; each move gets at least one frame.
    void drag(const ScriptCommand& c) {
        eng::Director& d = eng::director();
        const eng::Vec2 from = onScene(c.from), to = onScene(c.to);
        d.touchBegan(++touch_, from);
        frames(1);
        const int total = framesFor(c.seconds);
        int done = 0;
        for (int i = 1; i <= c.moves; ++i) {
            const float f = float(i) / float(c.moves);
            d.touchMoved(touch_, from + (to - from) * f);
            const int target = std::max(done + 1, int(std::lround(double(total) * i / c.moves)));
            frames(target - done);
            done = target;
        }
        d.touchEnded(touch_, to);
        frames(1);
    }

    // Where a capture or dump line's file goes.
    [[nodiscard]] std::filesystem::path output(const std::string& file) const {
        const std::filesystem::path path(file);
        return outputs_.empty() || path.is_absolute() ? path : outputs_ / path;
    }

    // `written` is the file as the script names it, for the messages.
    static std::optional<std::string> dump(const std::filesystem::path& file,
                                           const std::string& written) {
        const eng::Scene* scene = eng::director().runningScene();
        if (!scene) return "dump " + written + ": no scene is running";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << eng::dumpScene(*scene) << '\n';
        out.close();
        if (!out) return "cannot write the dump " + written;
        return std::nullopt;
    }

    std::string name_;
    std::filesystem::path outputs_;
    eng::Vec2 scale_;
    // Id of the latest touch; the first one gets 1. Move and Up reuse it, so they refer to the
    // last touch begun by this same Player.
    int touch_ = 0;
};

}  // namespace

eng::Vec2 scriptScale() {
    const eng::Size visible = eng::director().visibleSize();
    const eng::Size design = eng::Director::designSize();
    return {visible.width / design.width, visible.height / design.height};
}

ScriptOutcome playScript(const Script& script, std::string_view name,
                         const std::filesystem::path& outputs) {
    return Player(name, outputs).play(script);
}

namespace {

// Sets a headless session up, launches the game and hands the run to `play`; its outcome's
// message goes to `err`.
int playInSession(const platform::RunOptions& options, std::ostream& err,
                  const std::function<ScriptOutcome()>& play) {
    if (const auto problem = platform::whyRunCannotStart(options)) {
        err << "velvet-notebook: " << *problem << '\n';
        return platform::kExitUnreadable;
    }
    platform::Trace trace;
    if (!platform::openRunTrace(trace, options.trace, err)) return platform::kExitUnreadable;
    eng::RecordingAudio recordingAudio;
    vn::RecordingHost recordingHost;
    platform::TracingAudio audio(recordingAudio, trace);
    platform::TracingHost host(recordingHost, trace);
    ScriptOutcome outcome;
    {
        platform::GameSession session({.options = options,
                                       .audio = audio,
                                       .host = host,
                                       .trace = trace,
                                       .repeatableSaves = true});
        if (!session.launch()) {
            err << "velvet-notebook: the game did not launch\n";
            return platform::kExitNotLaunched;
        }
        outcome = play();
    }
    if (!outcome.message.empty()) err << outcome.message << '\n';
    return outcome.exitCode;
}

// Counts files in subfolders too, matching ".png" in lower case exactly. A folder that cannot be
// read ends the loop without throwing, and the count so far is returned: 0 when the folder is
// missing.
std::size_t picturesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".png") ++count;
    return count;
}

// The monkey's run: what it played goes to monkey-script.txt in the writable folder, what it saw
// to `err`; a finding fails the run.
ScriptOutcome playMonkeyRun(const platform::RunOptions& options, std::ostream& err) {
    const std::uint32_t seed = options.seed.value_or(1);
    const std::filesystem::path script = options.writable / "monkey-script.txt";
    // The frames it captures go beside the script, under the same name.
    const MonkeyRun run =
        playMonkey(seed, *options.monkey, std::filesystem::path(script).replace_extension(".png"));
    std::ofstream(script, std::ios::binary | std::ios::trunc) << run.script;
    err << "monkey: " << *options.monkey << " s from seed " << seed << ", played as "
        << script.string() << "\nnodes a second after each arrival:\n"
        << describeVisits(run.visits);
    std::string notReached;
    for (const std::string& scene : scenesNotReached(run)) notReached += " " + scene;
    if (!notReached.empty()) err << "not reached:" << notReached << '\n';
    if (!run.outcome.message.empty()) return run.outcome;
    const std::vector<std::string> findings = monkeyFindings(run, picturesIn(options.assets));
    if (findings.empty()) return {};
    std::string message;
    for (const std::string& f : findings)
        message += (message.empty() ? "monkey: " : "\nmonkey: ") + f;
    return {platform::kExitExpectFailed, message};
}

}  // namespace

int runHeadless(const platform::RunOptions& options, std::ostream& err) {
    if (options.monkey)
        return playInSession(options, err, [&] { return playMonkeyRun(options, err); });
    const std::string name = options.script.string();
    const Script script = loadScript(name);
    if (script.error) {
        if (script.error->line > 0) err << name << ':' << script.error->line << ": ";
        err << script.error->message << '\n';
        return platform::kExitUnreadable;
    }
    // Captures and dumps named without a folder land in the writable folder, not wherever the
    // runner was started (a checkout, say).
    std::error_code ec;
    const std::filesystem::path outputs = std::filesystem::absolute(options.writable, ec);
    return playInSession(options, err,
                         [&] { return playScript(script, name, ec ? options.writable : outputs); });
}

}  // namespace vn::desktop
