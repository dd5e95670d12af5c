// One run of the game, shared by both runners: resets the director to the run's visible size, sets
// the asset folder, the writable folder and the seed, installs the audio and host backends, sends
// scene hand-overs, finished files and log lines to the trace, fills the scene table and launches
// the application. The destructor takes the backends, observer and log sink out again. The session
// does not own the backends or the trace; they must outlive it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/host/host.h"
#include "engine/audio.h"
#include "platform/common/options.h"
#include "platform/common/trace.h"

namespace vn::platform {

struct SessionSetup {
    const RunOptions& options;
    eng::Audio& audio;
    vn::Host& host;
    Trace& trace;
    // Scripted runs wait for snapshot files at each frame, so their trace lines come at a
    // repeatable time.
    bool repeatableSaves = false;
    // Log lines also go to standard error.
    bool echoLog = true;
    // The pictures come from the pack that suits the frame's pixel scale as it changes (a window
    // may move to a screen of more pixels a point), not from the pack of the options' density.
    bool packFollowsTheFrame = false;
};

// Why no game can be played from this asset folder, in one line: it is not there (a mistyped
// folder would otherwise play blank frames). Nothing when it is.
[[nodiscard]] std::optional<std::string> whyAssetsAreMissing(const std::filesystem::path& folder);
// The same for a runner's options, with what to do about it. Both runners refuse such a run before
// they open anything; an empty folder they play from, every picture missing.
[[nodiscard]] std::optional<std::string> whyRunCannotStart(const RunOptions& options);

class GameSession {
  public:
    explicit GameSession(const SessionSetup& setup);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs the first scene through the application object; false if launching failed.
    [[nodiscard]] bool launch();
};

}  // namespace vn::platform
