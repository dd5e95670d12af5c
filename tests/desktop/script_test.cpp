/*
 * Feeds script text to parseScript, and files to loadScript, and checks the Script that comes
 * back: either commands numbered by line, or an error with a line and a message. Two tables drive
 * parameterised suites, one of lines that must be accepted and one of lines that must be refused,
 * and a row in either becomes a test of its own. The plain tests after them cover what a single
 * row cannot show, such as line counting across comments, odd bytes and file access.
 */
#include "platform/desktop/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

namespace vn::desktop {
namespace {

using Kind = ScriptCommand::Kind;

// Rows fill this by position, so a new field belongs at the end. The defaults are expectations
// too: the test compares them all, so a row such as "wait 0" also demands both points at zero, 10
// moves, key code 0 and no argument.
struct GoodLine {
    std::string_view text;
    Kind kind;
    eng::Vec2 from{};
    eng::Vec2 to{};
    float seconds = 0;
    // The count expected when a drag leaves it out, and also on commands that have no moves.
    int moves = 10;
    int keyCode = 0;
    std::string_view argument{};
};

// Test names and failures show the line itself.
void PrintTo(const GoodLine& line, std::ostream* os) { *os << '"' << line.text << '"'; }

class GoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLines, ReadAsTheirCommand) {
    const GoodLine& want = GetParam();
    const Script script = parseScript(want.text);
    // The message is evaluated only when the assertion fails, which is when there is an error to
    // read. Stopping here and at the size check keeps commands[0] from being read out of an empty
    // list.
    ASSERT_FALSE(script.error) << script.error->message;
    ASSERT_EQ(script.commands.size(), 1u);
    const ScriptCommand& c = script.commands[0];
    EXPECT_EQ(c.kind, want.kind);
    EXPECT_EQ(c.line, 1);
    EXPECT_EQ(c.from, want.from);
    EXPECT_EQ(c.to, want.to);
    EXPECT_FLOAT_EQ(c.seconds, want.seconds);
    EXPECT_EQ(c.moves, want.moves);
    EXPECT_EQ(c.keyCode, want.keyCode);
    EXPECT_EQ(c.argument, want.argument);
}

// Several rows differ from a neighbour in one respect: a drag without its last number expects 10
// moves and with "4" expects 4; "back" becomes key code 6 while 82 passes through as given. Others
// pin down the splitting: tabs and repeated spaces separate words, a trailing carriage return is
// dropped, and a comment after the argument is not part of it.
INSTANTIATE_TEST_SUITE_P(
    Commands, GoodLines,
    ::testing::Values(
        GoodLine{"wait 2.5", Kind::Wait, {}, {}, 2.5f}, GoodLine{"wait 0", Kind::Wait},
        GoodLine{"tap 384 512", Kind::Tap, {384, 512}},
        GoodLine{"  tap\t-10.5   20  ", Kind::Tap, {-10.5f, 20}},
        GoodLine{"down 1 2", Kind::Down, {1, 2}}, GoodLine{"move 3 4", Kind::Move, {3, 4}},
        GoodLine{"up 5 6", Kind::Up, {5, 6}},
        GoodLine{"drag 100 200 300 400 1.5", Kind::Drag, {100, 200}, {300, 400}, 1.5f},
        GoodLine{"drag 100 200 300 400 1.5 4", Kind::Drag, {100, 200}, {300, 400}, 1.5f, 4},
        GoodLine{"key back", Kind::Key, {}, {}, 0, 10, 6},
        GoodLine{"key 82", Kind::Key, {}, {}, 0, 10, 82},
        GoodLine{"capture frames/menu.png", Kind::Capture, {}, {}, 0, 10, 0, "frames/menu.png"},
        GoodLine{"dump tree.json  # the menu", Kind::Dump, {}, {}, 0, 10, 0, "tree.json"},
        GoodLine{"expect-scene HelloWorld", Kind::ExpectScene, {}, {}, 0, 10, 0, "HelloWorld"},
        GoodLine{"wait 1\r", Kind::Wait, {}, {}, 1},
        // Below the smallest float: as good as 0.
        GoodLine{"wait 1e-50", Kind::Wait},
        GoodLine{"wait 0.000000000000000000000000000000000000000000000000001", Kind::Wait},
        GoodLine{"tap 1e-60 -1e-60", Kind::Tap, {0, 0}}));

struct BadLine {
    std::string_view text;
    std::string_view reason;  // a part of the message
};

void PrintTo(const BadLine& line, std::ostream* os) { *os << '"' << line.text << '"'; }

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, StopTheScriptAtTheirLine) {
    const BadLine& bad = GetParam();
    const std::string text = "# a comment\nwait 1\n\n" + std::string(bad.text) + "\ntap 1 1\n";
    const Script script = parseScript(text);
    ASSERT_TRUE(script.error);
    EXPECT_EQ(script.error->line, 4);
    EXPECT_NE(script.error->message.find(bad.reason), std::string::npos) << script.error->message;
    // One mistake discards the whole script: even the valid "wait 1" before it is not handed back.
    EXPECT_TRUE(script.commands.empty());
}

// A reason needs to match only part of the message. Limits are tried from just outside: 5184001
// moves is one more than 86400 s times 60 frames. A number too large for a float, 1e999, is
// refused, whereas the tiny ones in the table above are read as 0.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadLines,
    ::testing::Values(
        BadLine{"jump 1 2", "unknown command \"jump\""}, BadLine{"Wait 1", "unknown command"},
        BadLine{"wait", "too few arguments"}, BadLine{"wait -1", "seconds"},
        BadLine{"wait soon", "seconds"}, BadLine{"wait inf", "seconds"},
        BadLine{"wait 1e30", "seconds"}, BadLine{"drag 1 2 3 4 1e30", "seconds"},
        BadLine{"wait 1 2", "too many arguments"}, BadLine{"tap 10", "too few arguments"},
        BadLine{"tap 10 y", "not a number"}, BadLine{"tap 10 20 30", "too many arguments"},
        BadLine{"tap 1e999 2", "not a number"}, BadLine{"drag 1 2 3 4", "too few arguments"},
        BadLine{"drag 1 2 3 4 1 0", "moves"}, BadLine{"drag 1 2 3 4 1 2.5", "moves"},
        BadLine{"drag 1 2 3 4 1 5184001", "more than a day of frames (5184000)"},
        BadLine{"key home now", "in \"key home now\""}, BadLine{"key", "too few arguments"},
        BadLine{"key home", "neither \"back\" nor an integer"},
        BadLine{"capture", "too few arguments"},
        BadLine{"capture a.png b.png", "too many arguments"},
        BadLine{"expect-scene", "expected: expect-scene NAME"}));

// An editor may begin the file with a UTF-8 byte-order mark; only there is it skipped.
TEST(Script, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    // A hex escape takes every hex digit that follows it. "\xBFwait" ends at the w, but a command
    // beginning with a to f, such as drag, would need its literal split after the mark.
    const Script marked = parseScript("\xEF\xBB\xBFwait 1\ntap 2 3\n");
    ASSERT_FALSE(marked.error) << marked.error->message;
    ASSERT_EQ(marked.commands.size(), 2u);
    EXPECT_EQ(marked.commands[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(marked.commands[0].line, 1);

    const Script inside = parseScript("wait 1\n\xEF\xBB\xBFtap 2 3\n");
    ASSERT_TRUE(inside.error);
    EXPECT_EQ(inside.error->line, 2);
}

// Whatever bytes a bad line holds, its message is printable text a terminal shows as it is.
TEST(Script, MessagesAboutBadLinesHoldOnlyPrintableText) {
    EXPECT_EQ(parseScript("jump\x1b[2J\x07 1").error->message,
              "unknown command \"jump\\x1b[2J\\x07\"");
    // A backslash in the script is doubled in the message, so it cannot be mistaken for the start
    // of an escaped byte.
    EXPECT_EQ(parseScript("wait \xff\\").error->message,
              "the seconds are not a number from 0 to 86400 (expected: wait S) in "
              "\"wait \\xff\\\\\"");
    for (std::string_view line : {"\x1b]0;title\x07", "wait 1\x1b[31m", "tap \x01 2",
                                  "drag 1 2 3 4 1 \x7f", "\xc3\xa9t\xc3\xa9 1"}) {
        const Script script = parseScript(line);
        ASSERT_TRUE(script.error) << line;
        for (const char c : script.error->message) {
            const auto byte = static_cast<unsigned char>(c);
            // Printable ASCII runs from 0x20 to 0x7e. This rules out line breaks and DEL (0x7f) as
            // well as bytes of multi-byte characters.
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7f) << script.error->message;
        }
    }
}

TEST(Script, NumbersEveryCommandByItsLineAndSkipsCommentsAndBlanks) {
    const Script script =
        parseScript("# start\n\nwait 1\n   # indented comment\ntap 1 2 # inline\n\nkey back");
    ASSERT_FALSE(script.error);
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[1].line, 5);
    EXPECT_EQ(script.commands[2].line, 7);
}

TEST(Script, AnEmptyScriptHasNoCommandsAndNoError) {
    const Script script = parseScript("");
    EXPECT_FALSE(script.error);
    EXPECT_TRUE(script.commands.empty());
}

TEST(Script, AFileThatCannotBeReadIsAnErrorNamingIt) {
    const auto folder = std::filesystem::temp_directory_path();
    // The second path exists but is a folder. Some systems let a folder be opened and fail only at
    // the read, so a successful open is not proof enough.
    for (const std::string& path : {(folder / "vn-no-such-script.txt").string(), folder.string()}) {
        const Script script = loadScript(path);
        ASSERT_TRUE(script.error) << path;
        // Script lines count from 1, so 0 marks an error that belongs to no line.
        EXPECT_EQ(script.error->line, 0);
        EXPECT_NE(script.error->message.find(path), std::string::npos);
    }
}

TEST(Script, LoadsAFile) {
    const auto path = std::filesystem::temp_directory_path() / "vn-script-load-test.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << "wait 1\ntap 2 3\n";
    const Script script = loadScript(path.string());
    // Removed before the assertions, so a failing one does not leave the file behind.
    std::filesystem::remove(path);
    ASSERT_FALSE(script.error);
    EXPECT_EQ(script.commands.size(), 2u);
}

}  // namespace
}  // namespace vn::desktop
