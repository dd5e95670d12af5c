// Numbers written as their shortest text and read back, as libstdc++'s std::to_chars and
// std::from_chars do: fixed cases everywhere, and where the library has them (the native build),
// the library's own answers over a wide sweep of values.
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace vn::test {
namespace {

// Builds the string from the two pointers, so the text needs no terminator. A failed write is
// recorded by EXPECT without stopping, and the text is still returned.
std::string written(double value) {
    // Ample room: a long case such as -1.7976931348623157e+308 takes 24 characters.
    char buffer[64];
    const auto [end, ec] = eng::writeShortest(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

TEST(NumberTextTest, FloatsAreWrittenAsTheirShortestText) {
    // This is 2^-149, about 1.4e-45. One digit is enough to name it, because 1e-45 lies nearer to
    // it than to zero or to the next float, about 2.8e-45.
    const float denormalMin = std::numeric_limits<float>::denorm_min();
    // Length decides the form, and an exponent takes at least two digits: 0.0001 has six
    // characters against five for 1e-04, so it goes scientific, while 0.001 ties with 1e-03 and
    // stays plain.
    const struct {
        // The type matters: as a float 0.3 needs one digit, but the same value widened to double
        // would need many more to read back.
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {0.3f, "0.3"},
        {-45.25f, "-45.25"},
        {100.0f, "100"},
        {123456.0f, "123456"},
        {0.001f, "0.001"},
        // Scientific where it is shorter, plain on a tie.
        {0.0001f, "1e-04"},
        {1e-05f, "1e-05"},
        {1234567.0f, "1234567"},
        {1e+20f, "1e+20"},
        {3.4028235e+38f, "3.4028235e+38"},
        {1.1754944e-38f, "1.1754944e-38"},
        {denormalMin, "1e-45"},
        // Where the nearest decimal of a length does not read back but its neighbour does.
        {std::ldexp(1.0f, -96), "1.2621775e-29"},
        {std::ldexp(1.0f, 87), "1.5474251e+26"},
        {std::ldexp(1.0f, 90), "1.2379401e+27"},
        // A whole number beyond its shortest digits is written exactly, not padded with zeros.
        {33584488.0f, "33584488"},
        {16777216.0f, "16777216"},
        {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::shortestText(c.value), c.text) << c.text;
}

TEST(NumberTextTest, DoublesAreWrittenAsTheirShortestText) {
    // 9007199254740993 is 2^53 + 1, which no double holds, so the literal itself becomes 2^53. The
    // 21-digit whole number is written plain because 1.2345678901234568e+20 takes 22 characters.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e23, "1e+23"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992"},
        {123456789012345680000.0, "123456789012345683968"},
        {2.0 / 3.0, "0.6666666666666666"},
    };
    for (const auto& c : cases) EXPECT_EQ(written(c.value), c.text) << c.text;
}

TEST(NumberTextTest, ATooSmallBufferIsRefused) {
    // Four bytes cannot hold the ten characters of 0.33333334.
    char buffer[4];
    const auto result = eng::writeShortest(buffer, buffer + sizeof buffer, 0.33333334f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    // On failure the pointer is the end of the buffer, as with std::to_chars, and not the place
    // where writing stopped.
    EXPECT_EQ(result.ptr, buffer + sizeof buffer);
}

TEST(NumberTextTest, TextIsReadAsFromChars) {
    const struct {
        std::string_view text;
        std::errc error;
        // Characters consumed. An exponent without digits is given back, so 2e+ uses one
        // character, while a number out of range is still consumed whole: 1e400 uses five.
        std::size_t used;
        double value;
    } cases[] = {
        {"0.3", std::errc(), 3, 0.3},
        {"-12.5e1", std::errc(), 7, -125},
        {"7.", std::errc(), 2, 7},
        {".5", std::errc(), 2, 0.5},
        {"2e", std::errc(), 1, 2},
        {"2e+", std::errc(), 1, 2},
        {"1E3x", std::errc(), 3, 1000},
        {"12abc", std::errc(), 2, 12},
        {"inf", std::errc(), 3, HUGE_VAL},
        {"-Infinity", std::errc(), 9, -HUGE_VAL},
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {".", std::errc::invalid_argument, 0, 0},
        {"0x10", std::errc(), 1, 0},
        {"1e400", std::errc::result_out_of_range, 5, 0},
        {"-1e400", std::errc::result_out_of_range, 6, 0},
        {"1e-400", std::errc::result_out_of_range, 6, 0},
    };
    for (const auto& c : cases) {
        // Rows that fail expect this starting zero to be still there.
        double value = 0;
        const auto [end, error] =
            eng::readNumber(c.text.data(), c.text.data() + c.text.size(), value);
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(std::size_t(end - c.text.data()), c.used) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // Starts from 7 because a read that underflowed and stored zero would look untouched if the
    // target began at zero.
    float tiny = 7;
    // Well within a double's range but below half the smallest float, so the range has to be
    // judged by the type being read.
    const std::string_view belowFloats = "1e-50";
    EXPECT_EQ(eng::readNumber(belowFloats.data(), belowFloats.data() + belowFloats.size(), tiny).ec,
              std::errc::result_out_of_range);
    EXPECT_EQ(tiny, 7);
    float nan = 0;
    const std::string_view notANumber = "nan(box)";
    EXPECT_EQ(eng::readNumber(notANumber.data(), notANumber.data() + notANumber.size(), nan).ptr,
              notANumber.data() + notANumber.size());
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(nan));
}

#if defined(__GLIBCXX__)
// Every 8209th float by its bits (half a million, every exponent, both signs), random doubles,
// and the decimals near powers of two and ten, written by both and read back by both.
TEST(NumberTextTest, AgreesWithTheStandardLibrary) {
    char ours[64];
    char theirs[64];
    // Generic, so float and double each go through their own overloads. It stops at the first
    // difference, so a value counts as one failure at most.
    auto compare = [&](auto value) {
        const auto mine = eng::writeShortest(ours, ours + sizeof ours, value);
        const auto library = std::to_chars(theirs, theirs + sizeof theirs, value);
        // A view into the shared buffer, valid only until the next call overwrites it.
        const std::string_view text(theirs, std::size_t(library.ptr - theirs));
        if (std::string_view(ours, std::size_t(mine.ptr - ours)) != text) {
            ADD_FAILURE() << "wrote " << std::string_view(ours, std::size_t(mine.ptr - ours))
                          << " for " << text;
            return false;
        }
        decltype(value) back{}, libraryBack{};
        const auto read = eng::readNumber(text.data(), text.data() + text.size(), back);
        const auto libraryRead =
            std::from_chars(text.data(), text.data() + text.size(), libraryBack);
        // Comparing bits tells -0 from 0, and widening a float to double loses nothing.
        if (read.ptr != libraryRead.ptr || read.ec != libraryRead.ec ||
            std::bit_cast<std::uint64_t>(double(back)) !=
                std::bit_cast<std::uint64_t>(double(libraryBack))) {
            ADD_FAILURE() << "read " << text << " differently";
            return false;
        }
        return true;
    };
    int failures = 0;
    // The counter is 64 bits wide because a 32-bit one would wrap and never pass the limit. The
    // step is odd, so the low mantissa bits vary too; a step of 8192 would leave the low 13 always
    // zero.
    for (std::uint64_t bits = 0; bits <= 0xffffffffu && failures < 10; bits += 8209) {
        const float value = std::bit_cast<float>(std::uint32_t(bits));
        if (!std::isnan(value) && !compare(value)) ++failures;
    }
    std::mt19937_64 random(20270105);
    for (int i = 0; i < 50000 && failures < 10; ++i) {
        // Random bits spread the values over all exponents, where a uniform range would give
        // almost only large ones.
        const double value = std::bit_cast<double>(random());
        if (!std::isnan(value) && !compare(value)) ++failures;
    }
    // From the smallest subnormal float, 2^-149, to the largest power of two a float holds. At a
    // normal power of two the gap below is half the gap above, so the range of decimals that read
    // back is lopsided.
    for (int exponent = -149; exponent <= 127 && failures < 10; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        for (const float value :
             {power, std::nextafter(power, 0.0f), std::nextafter(power, HUGE_VALF)})
            if (!compare(value)) ++failures;
    }
    // Narrowed to float, the far ends of this range become zero and infinity, so those are
    // compared as well.
    for (int exponent = -300; exponent <= 300 && failures < 10; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (const double value :
             {power, std::nextafter(power, 0.0), std::nextafter(power, HUGE_VAL)})
            if (!compare(value) || !compare(float(value))) ++failures;
    }
    EXPECT_EQ(failures, 0);
}

TEST(NumberTextTest, ReadsTheTextsTheStandardLibraryReads) {
    // Several sit at the edges of float: 7e-46 is just under half the smallest subnormal, about
    // 7.006e-46, and 3.4028236e38 is just past the point where rounding reaches infinity.
    const char* texts[] = {"1e39",  "3.4028236e38", "-1e-46",    "1e-45",  "7e-46", "1e-40",
                           "nan",   "-nan",         "infinityx", "nan(1",  "1.5e",  "0.0001",
                           "00012", "-0",           "2e-308",    "1e-320", "1e309", "9.999999e-39"};
    for (const std::string_view text : texts) {
        // Both start from the same nonzero value, so a reader that stores something on failure
        // differs from one that leaves its target alone.
        float ours = 1, theirs = 1;
        const auto mine = eng::readNumber(text.data(), text.data() + text.size(), ours);
        const auto library = std::from_chars(text.data(), text.data() + text.size(), theirs);
        EXPECT_EQ(mine.ptr, library.ptr) << text;
        EXPECT_EQ(mine.ec, library.ec) << text;
        // Bits again, so that NaN can match NaN and the sign of -0 counts.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ours), std::bit_cast<std::uint32_t>(theirs)) << text;
        // The same texts meet other limits as doubles: 1e39 now fits, while 1e309 is still too
        // large.
        double oursWide = 1, theirsWide = 1;
        const auto mineWide = eng::readNumber(text.data(), text.data() + text.size(), oursWide);
        const auto libraryWide =
            std::from_chars(text.data(), text.data() + text.size(), theirsWide);
        EXPECT_EQ(mineWide.ec, libraryWide.ec) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(oursWide), std::bit_cast<std::uint64_t>(theirsWide))
            << text;
    }
}
#endif

}  // namespace
}  // namespace vn::test
