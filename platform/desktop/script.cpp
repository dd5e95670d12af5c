#include "platform/desktop/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/number_text.h"
#include "engine/touch.h"

namespace vn::desktop {
namespace {

using Kind = ScriptCommand::Kind;

// A day of virtual time: far past any script, and small enough that its frame count fits an int.
constexpr float kMaxSeconds = 86400;
// A drag gives each move a frame of its own, so its moves are held to a day of frames as well.
constexpr int kMaxMoves = int(kMaxSeconds) * 60;
// An editor's UTF-8 byte-order mark before the first command.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How much of a bad line its error message repeats.
constexpr std::size_t kEchoedBytes = 80;

// What each command takes: 'p' a point (two numbers), 's' seconds (0 to kMaxSeconds), 'f' a file or
// name (one word), 'k' a key ("back" or a code), 'n' an optional count of moves (an integer >= 1).
struct CommandForm {
    std::string_view name;
    Kind kind;
    std::string_view arguments;
    std::string_view usage;
};

constexpr CommandForm kForms[] = {
    {"wait", Kind::Wait, "s", "wait S"},
    {"tap", Kind::Tap, "p", "tap X Y"},
    {"down", Kind::Down, "p", "down X Y"},
    {"move", Kind::Move, "p", "move X Y"},
    {"up", Kind::Up, "p", "up X Y"},
    {"drag", Kind::Drag, "ppsn", "drag X1 Y1 X2 Y2 S [N]"},
    {"key", Kind::Key, "k", "key back | key N"},
    {"capture", Kind::Capture, "f", "capture FILE"},
    {"dump", Kind::Dump, "f", "dump FILE"},
    {"expect-scene", Kind::ExpectScene, "f", "expect-scene NAME"},
};

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<float> parseNumber(std::string_view word) {
    float value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = eng::readNumber(word.data(), end, value);
    if (ptr != end) return std::nullopt;
    // Out of range either way: too large is refused, too small to tell from 0 (1e-50) is 0.
    if (ec == std::errc::result_out_of_range &&
        !std::isinf(std::strtof(std::string(word).c_str(), nullptr)))
        return 0.0f;
    if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> parseInteger(std::string_view word) {
    int value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Fills `command` from the words after the command name; an error message when they do not fit.
std::optional<std::string> readArguments(const CommandForm& form,
                                         const std::vector<std::string_view>& words,
                                         ScriptCommand& command) {
    std::size_t next = 1;
    int points = 0;
    for (char argument : form.arguments) {
        const bool optional = argument == 'n';
        const std::size_t needed = argument == 'p' ? 2 : 1;
        if (next + needed > words.size()) {
            if (optional) break;
            return "too few arguments";
        }
        std::string_view word = words[next];
        switch (argument) {
            case 'p': {
                auto x = parseNumber(words[next]);
                auto y = parseNumber(words[next + 1]);
                if (!x || !y) return "a coordinate is not a number";
                (points++ == 0 ? command.from : command.to) = {*x, *y};
                break;
            }
            case 's': {
                auto s = parseNumber(word);
                if (!s || *s < 0 || *s > kMaxSeconds)
                    return "the seconds are not a number from 0 to 86400";
                command.seconds = *s;
                break;
            }
            case 'n': {
                auto n = parseInteger(word);
                if (!n || *n < 1) return "the number of moves is not an integer >= 1";
                if (*n > kMaxMoves)
                    return "the number of moves is more than a day of frames (" +
                           std::to_string(kMaxMoves) + ")";
                command.moves = *n;
                break;
            }
            case 'k': {
                if (word == "back") {
                    command.keyCode = eng::kKeyBack;
                } else {
                    auto code = parseInteger(word);
                    if (!code) return "the key is neither \"back\" nor an integer code";
                    command.keyCode = *code;
                }
                break;
            }
            case 'f':
                command.argument = std::string(word);
                break;
        }
        next += needed;
    }
    if (next < words.size()) return "too many arguments";
    return std::nullopt;
}

// The text as a terminal shows it safely: bytes outside printable ASCII (control characters, an
// escape sequence, broken UTF-8) become \xNN, and a long text is cut.
std::string printable(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, kEchoedBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += c;
            continue;
        }
        constexpr std::string_view kHex = "0123456789abcdef";
        shown += byte == '\\' ? std::string("\\\\")
                              : std::string{'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    }
    if (text.size() > kEchoedBytes) shown += "...";
    return shown;
}

ScriptError lineError(int line, std::string_view text, const std::string& problem) {
    return {line, problem + " in \"" + printable(text) + "\""};
}

}  // namespace

Script parseScript(std::string_view text) {
    Script script;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view whole = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        const auto words = splitWords(whole.substr(0, whole.find('#')));
        if (words.empty()) continue;

        const CommandForm* form = nullptr;
        for (const auto& f : kForms)
            if (f.name == words[0]) form = &f;
        if (!form) {
            script.commands.clear();
            script.error =
                ScriptError{lineNumber, "unknown command \"" + printable(words[0]) + "\""};
            return script;
        }
        ScriptCommand command;
        command.kind = form->kind;
        command.line = lineNumber;
        if (auto problem = readArguments(*form, words, command)) {
            script.commands.clear();
            script.error = lineError(lineNumber, whole,
                                     *problem + " (expected: " + std::string(form->usage) + ")");
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

Script loadScript(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        Script script;
        script.error = ScriptError{0, "cannot read the script " + path};
        return script;
    }
    return parseScript(text.str());
}

}  // namespace vn::desktop
