// Scripts for the headless runner: one command a line, `#` starts a comment, blank lines are
// skipped. parseScript turns the text into commands or stops at the first malformed line, naming it
// by its number (1-based). Pure functions of the text; nothing here touches the engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace vn::desktop {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, Key, Capture, Dump, ExpectScene };
    Kind kind = Kind::Wait;
    int line = 0;          // where it stands in the script, 1-based
    float seconds = 0;     // Wait, Drag
    eng::Vec2 from;        // Tap, Down, Move, Up, Drag
    eng::Vec2 to;          // Drag
    int moves = 10;        // Drag
    int keyCode = 0;       // Key
    std::string argument;  // Capture and Dump: the file; ExpectScene: the scene name
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;  // the first malformed line; commands is empty then
};

[[nodiscard]] Script parseScript(std::string_view text);
// Reads and parses a file; a file that cannot be read is an error at line 0.
[[nodiscard]] Script loadScript(const std::string& path);

}  // namespace vn::desktop
