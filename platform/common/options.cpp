/*
 * Turns the command-line words into RunOptions, and supplies the usage text and the default
 * writable folder. parseOptions reads the words from left to right, each option taking its values
 * from the words behind it. Rules that join several options are checked only after the last word,
 * so the order of options does not matter, and a repeated option's last value wins. The first
 * problem ends the parse and is returned as text in the result's error.
 */
#include "platform/common/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/number_text.h"
#include "engine/texture.h"

namespace vn::platform {
namespace {

// The frame is one pixel a point, and no surface is larger than kMaxTextureSide a side.
constexpr float kMaxVisibleSide = float(eng::kMaxTextureSide);

// The number must fill the whole word, so "12s" is refused, as are infinity, NaN, zero and
// negative values.
std::optional<float> positiveNumber(std::string_view word) {
    float value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = eng::readNumber(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// Reading into an unsigned 32-bit value makes from_chars refuse a sign and anything past
// 4294967295; 0 is a valid seed.
std::optional<std::uint32_t> seedNumber(std::string_view word) {
    std::uint32_t value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// As the option was given: 768, or 2048.5.
std::string number(float value) { return eng::shortestText(value); }

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string_view>& args, RunOptions defaults) {
    ParsedOptions parsed{std::move(defaults), std::nullopt};
    RunOptions& o = parsed.options;
    // The returned copy still carries the options read before the failure, so callers must look at
    // error first.
    auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        // The values that follow the option; empty when there are not `count` of them.
        auto values = [&](std::size_t count) {
            std::vector<std::string_view> v;
            // i is below args.size(), so the subtraction cannot wrap: with 3 words and i = 1, one
            // is left. On success i moves past the values, so the loop does not read them as
            // options; they are taken whatever they look like, even if they start with dashes.
            if (args.size() - 1 - i >= count) {
                const auto first = args.begin() + std::ptrdiff_t(i) + 1;
                v.assign(first, first + std::ptrdiff_t(count));
                i += count;
            }
            return v;
        };
        if (option == "--headless") {
            o.headless = true;
        } else if (option == "--help" || option == "-h") {
            o.help = true;
        } else if (option == "--script" || option == "--assets" || option == "--writable" ||
                   option == "--trace") {
            auto v = values(1);
            // An empty path is refused too, because the checks after the loop read an empty script
            // as no script given.
            if (v.empty() || v[0].empty())
                return fail(std::string(option) + " needs a file or folder");
            std::filesystem::path path(v[0]);
            if (option == "--script") o.script = path;
            if (option == "--assets") o.assets = path;
            if (option == "--writable") o.writable = path;
            if (option == "--trace") o.trace = path;
        } else if (option == "--monkey") {
            auto v = values(1);
            auto seconds = v.empty() ? std::nullopt : positiveNumber(v[0]);
            if (!seconds) return fail("--monkey needs the seconds of play, above 0");
            o.monkey = *seconds;
        } else if (option == "--seed") {
            auto v = values(1);
            auto seed = v.empty() ? std::nullopt : seedNumber(v[0]);
            if (!seed) return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = *seed;
        } else if (option == "--visible") {
            auto v = values(2);
            // values(2) gives both words or none, so v[1] exists whenever v is not empty.
            auto w = v.empty() ? std::nullopt : positiveNumber(v[0]);
            auto h = v.empty() ? std::nullopt : positiveNumber(v[1]);
            if (!w || !h || *w > kMaxVisibleSide || *h > kMaxVisibleSide)
                return fail(
                    "--visible needs a width and a height in points, both above 0 and at "
                    "most " +
                    std::to_string(eng::kMaxTextureSide));
            o.visible = {*w, *h};
        } else if (option == "--density") {
            auto v = values(1);
            if (v.empty() || (v[0] != "1" && v[0] != "2")) return fail("--density needs 1 or 2");
            o.density = v[0] == "2" ? 2 : 1;
        } else {
            return fail("unknown option \"" + std::string(option) + "\"");
        }
    }
    // Help skips the checks across options, but a bad word anywhere on the line has already
    // returned its error.
    if (o.help) return parsed;
    // The frame has density pixels a point: the visible size alone may fit where the frame does
    // not.
    const int density = std::max(1, o.density);
    // Each side is rounded to whole pixels before the comparison: 5000 x 3000 points pass the
    // check in the loop, but at density 2 they make 10000 x 6000 pixels and are refused.
    const long frameWidth = std::lround(o.visible.width * float(density));
    const long frameHeight = std::lround(o.visible.height * float(density));
    if (frameWidth > eng::kMaxTextureSide || frameHeight > eng::kMaxTextureSide)
        return fail("--visible " + number(o.visible.width) + " " + number(o.visible.height) +
                    " at --density " + std::to_string(density) + " makes a frame of " +
                    std::to_string(frameWidth) + " x " + std::to_string(frameHeight) +
                    " pixels; a frame has at most " + std::to_string(eng::kMaxTextureSide) +
                    " pixels a side");
    // The two sides are equal when both or neither of script and monkey were given, so a headless
    // run needs exactly one of them.
    if (o.headless && o.script.empty() == !o.monkey)
        return fail("--headless needs either --script FILE or --monkey SECONDS");
    if (!o.headless && (!o.script.empty() || o.monkey))
        return fail("--script and --monkey play only with --headless");
    return parsed;
}

std::string usage() {
    return "usage: velvet-notebook [--headless --script FILE] [--assets DIR] [--writable DIR]\n"
           "                       [--seed N] [--visible W H] [--density 1|2] [--trace FILE]\n"
           "  without --headless the game opens a window (mouse = finger, Escape/Backspace = "
           "back)\n"
           "  --headless --script FILE  plays FILE in virtual time; exit 0 done, 1 an expect "
           "failed,\n"
           "                            2 the script (or an option) cannot be read\n"
           "  --headless --monkey SECONDS  plays at random from --seed, writes what it played to\n"
           "                            monkey-script.txt in the writable folder; exit 1 when a\n"
           "                            scene's nodes grow from visit to visit\n";
}

// A variable that is set but empty counts as unset. The last resort is the system's temporary
// folder; the error_code overload reports a failure there by an empty path instead of throwing,
// which leaves the result relative to the current folder. Only the path is built, no folder is
// created.
std::filesystem::path defaultWritableFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome) return std::filesystem::path(xdgDataHome) / "velvet-notebook";
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "velvet-notebook";
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec) / "velvet-notebook";
}

}  // namespace vn::platform
