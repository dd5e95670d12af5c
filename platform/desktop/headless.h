// The headless runner: plays a script against the running game in virtual time, 1/60 s a frame,
// with recording audio and a recording host whose calls go to the trace. Exit codes (options.h): 0
// the script ran to its end, 1 an expect, a capture or a dump failed or the game did not launch, 2
// the script, an option or the trace file could not be read or written. Messages about a command
// name the script and the line.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/common/options.h"
#include "platform/desktop/script.h"

namespace vn::desktop {

inline constexpr float kScriptFrame = 1.0f / 60.0f;

// Script points are design points; the scenes place their nodes at design points times the scale
// factors (visible size over design size), so a touch goes to the scene at (x·sx, y·sy).
[[nodiscard]] eng::Vec2 scriptScale();

struct ScriptOutcome {
    int exitCode = platform::kExitDone;
    std::string message;  // empty when the script ran to its end
};

// Plays the commands on the game the director runs now, each point mapped by scriptScale();
// `name` prefixes the messages. A relative capture or dump path is taken under `outputs` (the
// headless run gives its writable folder); with none given it stays as written.
[[nodiscard]] ScriptOutcome playScript(const Script& script, std::string_view name,
                                       const std::filesystem::path& outputs = {});

// The whole headless run: reads the script, sets the session up, launches, plays; messages go to
// `err`.
[[nodiscard]] int runHeadless(const platform::RunOptions& options, std::ostream& err);

}  // namespace vn::desktop
