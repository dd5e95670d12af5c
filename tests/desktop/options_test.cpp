/*
 * Checks how command-line words become run options. Good command lines must return no error and
 * carry the given values over the caller's defaults, while bad ones must return an error whose
 * text names the mistake. The bad ones form a table that runs one shared test body, once per row.
 * The last test covers how the writable folder is chosen from two base folders, either of which
 * may be missing.
 */
#include "platform/common/options.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vn::platform {
namespace {

RunOptions defaults() {
    RunOptions o;
    // Both folders get values of their own, so a test can tell a default that was kept from one
    // that an option replaced.
    o.assets = "/pack";
    o.writable = "/home/me/.local/share/velvet-notebook";
    return o;
}

TEST(Options, NoArgumentsOpenTheWindowWithTheDefaults) {
    const ParsedOptions p = parseOptions({}, defaults());
    ASSERT_FALSE(p.error);
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.assets, "/pack");
    EXPECT_EQ(p.options.writable, "/home/me/.local/share/velvet-notebook");
    EXPECT_FALSE(p.options.seed);
    EXPECT_EQ(p.options.visible, (eng::Size{768, 1024}));
    // Zero means that no density was asked for. It can't be confused with a request, because the
    // option takes only 1 or 2.
    EXPECT_EQ(p.options.density, 0) << "the runner chooses";
    EXPECT_TRUE(p.options.trace.empty());
}

TEST(Options, EveryOptionIsRead) {
    // The seed is the largest 32-bit unsigned value. The size has a fraction and still passes the
    // frame limit at density 2: 2048.5 x 2 = 4097 pixels, below 8192.
    const ParsedOptions p = parseOptions(
        {"--headless", "--script", "s.txt", "--assets", "a", "--writable", "w", "--seed",
         "4294967295", "--visible", "1536", "2048.5", "--density", "2", "--trace", "t.jsonl"},
        defaults());
    ASSERT_FALSE(p.error) << *p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.script, "s.txt");
    EXPECT_EQ(p.options.assets, "a");
    EXPECT_EQ(p.options.writable, "w");
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_EQ(p.options.visible, (eng::Size{1536, 2048.5f}));
    EXPECT_EQ(p.options.density, 2);
    EXPECT_EQ(p.options.trace, "t.jsonl");
}

struct BadArguments {
    // Views are enough here because the rows below are built from string literals, which live as
    // long as the program.
    std::vector<std::string_view> args;
    std::string_view reason;
};

// Test names and failures show the command line.
void PrintTo(const BadArguments& bad, std::ostream* os) {
    // GoogleTest finds this overload through the argument's namespace, so it must stay in the one
    // that holds BadArguments; otherwise a row would be printed as raw bytes.
    for (std::string_view arg : bad.args) *os << arg << ' ';
}

class BadOptions : public ::testing::TestWithParam<BadArguments> {};

TEST_P(BadOptions, AreRefusedWithAReason) {
    const ParsedOptions p = parseOptions(GetParam().args, defaults());
    ASSERT_TRUE(p.error);
    // The reason is only a fragment of the message, so wording around it may change without
    // breaking the row.
    EXPECT_NE(p.error->find(GetParam().reason), std::string::npos) << *p.error;
}

// Several rows sit just past a limit: 4294967296 is one more than 32 bits hold, and 8193 is one
// pixel too many. The limit applies to the frame, not the visible size alone: 4096.5 x 2 = 8193 is
// refused although 4096.5 by itself is allowed. That row also gives the density first, so the
// check can't depend on the order of the options.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadOptions,
    ::testing::Values(BadArguments{{"--fullscreen"}, "unknown option \"--fullscreen\""},
                      BadArguments{{"--headless"}, "--headless needs either --script"},
                      BadArguments{{"--headless", "--script", "s.txt", "--monkey", "60"},
                                   "either --script FILE or --monkey"},
                      BadArguments{{"--headless", "--monkey", "0"}, "--monkey needs"},
                      BadArguments{{"--monkey", "60"}, "only with --headless"},
                      BadArguments{{"--script", "s.txt"}, "only with --headless"},
                      BadArguments{{"--headless", "--script"}, "--script needs"},
                      BadArguments{{"--assets"}, "--assets needs"},
                      BadArguments{{"--seed", "-1"}, "--seed needs"},
                      BadArguments{{"--seed", "4294967296"}, "--seed needs"},
                      BadArguments{{"--seed"}, "--seed needs"},
                      BadArguments{{"--visible", "768"}, "--visible needs"},
                      BadArguments{{"--visible", "0", "1024"}, "--visible needs"},
                      BadArguments{{"--visible", "wide", "1024"}, "--visible needs"},
                      BadArguments{{"--density", "3"}, "--density needs 1 or 2"},
                      BadArguments{{"--density"}, "--density needs 1 or 2"},
                      BadArguments{{"--visible", "3e38", "3e38"}, "at most 8192"},
                      BadArguments{{"--visible", "768", "8193"}, "at most 8192"},
                      BadArguments{{"--visible", "8192", "8192", "--density", "2"},
                                   "--visible 8192 8192 at --density 2 makes a frame of 16384 x "
                                   "16384 pixels; a frame has at most 8192 pixels a side"},
                      BadArguments{{"--density", "2", "--visible", "4096.5", "100"},
                                   "frame of 8193 x 200 pixels"}));

TEST(Options, TheWritableFolderIsUnderTheUsersDataFolder) {
    EXPECT_EQ(defaultWritableFolder("/data", "/home/me"), "/data/velvet-notebook");
    EXPECT_EQ(defaultWritableFolder("", "/home/me"), "/home/me/.local/share/velvet-notebook");
    EXPECT_EQ(defaultWritableFolder(nullptr, "/home/me"), "/home/me/.local/share/velvet-notebook");
    // With neither base folder known, only the last part of the path is fixed.
    EXPECT_EQ(defaultWritableFolder(nullptr, nullptr).filename(), "velvet-notebook");
}

}  // namespace
}  // namespace vn::platform
