// PngSuite through the decoder: every valid file loads at its header's size, sample pixels match an
// independent decoding (straight RGBA, compared after premultiplication), interlaced files equal
// their progressive twins, and every corrupt x*.png is refused with a log line naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/texture.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using eng::Texture;

// The folder comes from the VN_PNGSUITE macro, which must be defined when this test is compiled.
// Files are addressed as kSuite / name, so the helpers below pass bare file names around.
const fs::path kSuite = VN_PNGSUITE;

// A failed read comes back as an empty vector rather than an error, so callers get no separate
// sign that the file was missing.
std::vector<std::uint8_t> bytesOf(const std::string& name) {
    auto bytes = eng::files::readFile(kSuite / name);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// Picks one half of the suite: the corrupt files have names starting with x, and comparing that
// test with the flag keeps either those or all the others.
std::vector<std::string> suiteFiles(bool corrupt) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kSuite)) {
        const std::string name = entry.path().filename().string();
        // The extension is tested first, so name[0] is read only from a name known not to be
        // empty.
        if (entry.path().extension() == ".png" && (name[0] == 'x') == corrupt)
            names.push_back(name);
    }
    // Directory iteration has no specified order; sorting makes the files run, and failures
    // appear, in the same order everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

// Width and height from the IHDR chunk, read without libpng.
std::pair<int, int> headerSize(const std::vector<std::uint8_t>& b) {
    // PNG integers are big-endian: bytes 00 00 00 20 give 32.
    auto word = [&](std::size_t at) {
        return int(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
    };
    // The 8-byte signature, the chunk length and the chunk type take 16 bytes, so the width is at
    // 16 and the height at 20. The buffer must hold at least 24 bytes; nothing here checks it.
    return {word(16), word(20)};
}

// Turns straight RGBA, alpha in the low byte, into premultiplied ARGB, alpha in the high byte, the
// layout Texture::pixel() is compared in. For example 0x7b7b7b83 has alpha 131, each colour
// becomes (123 * 131 + 127) / 255 = 63, and the result is 0x833f3f3f. With alpha 0 the result is
// 0, so the colour hidden under a transparent pixel does not matter.
std::uint32_t premultiply(std::uint32_t rgba) {
    const std::uint32_t a = rgba & 0xff;
    // Adding 127 before dividing rounds to the nearest value instead of down.
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(rgba >> 24) << 16 | mul((rgba >> 16) & 0xff) << 8 |
           mul((rgba >> 8) & 0xff);
}

// Compares channel by channel, allowing a difference of 1 for rounding. Comparing whole words
// would not do: 0x0100 and 0x00ff are 1 apart as numbers, yet one channel differs by 255.
bool closeTo(std::uint32_t got, std::uint32_t want) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int g = int((got >> shift) & 0xff), w = int((want >> shift) & 0xff);
        if (std::abs(g - w) > 1) return false;
    }
    return true;
}

class PngSuite : public vn::test::EngineTest {};

TEST_F(PngSuite, EveryValidFileLoadsAtItsHeaderSize) {
    const auto names = suiteFiles(false);
    // The exact count matters because the loop would pass without checking anything if the folder
    // were empty, and would not notice a file that is absent.
    ASSERT_EQ(names.size(), 161u);
    for (const std::string& name : names) {
        const auto bytes = bytesOf(name);
        const auto [width, height] = headerSize(bytes);
        const eng::Ref<Texture> texture = eng::decodePng(bytes, name);
        // This must be fatal, since the lines after it dereference the texture.
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->width(), width) << name;
        EXPECT_EQ(texture->height(), height) << name;
        EXPECT_EQ(texture->name(), name);
    }
}

struct Sample {
    int x, y;
    std::uint32_t rgba;  // straight, as an independent decoder reads it
};
// All three samples have to be filled in: one left out would be zeroed and expect a transparent
// pixel at 0,0. That is why the 1 x 1 picture s01n3p01.png repeats its only pixel.
struct SampledFile {
    const char* name;
    Sample samples[3];
};

// Grey, palette, RGB and alpha at 1 to 16 bits, interlaced, tRNS (grey, RGB, palette), odd sizes.
const SampledFile kSampled[] = {
    {"basn0g01.png", {{0, 0, 0xffffffff}, {16, 16, 0x000000ff}, {10, 21, 0x000000ff}}},
    {"basn0g02.png", {{0, 0, 0x000000ff}, {16, 16, 0x000000ff}, {10, 21, 0xffffffff}}},
    {"basn0g04.png", {{0, 0, 0x000000ff}, {16, 16, 0x888888ff}, {10, 21, 0x777777ff}}},
    {"basn0g08.png", {{0, 0, 0x000000ff}, {16, 16, 0x121212ff}, {10, 21, 0xacacacff}}},
    {"basn0g16.png", {{0, 0, 0x000000ff}, {16, 16, 0xafafafff}, {10, 21, 0x838383ff}}},
    {"basn2c08.png", {{0, 0, 0xffffffff}, {16, 16, 0xefffffff}, {10, 21, 0x55ffffff}}},
    {"basn2c16.png", {{0, 0, 0xffff00ff}, {16, 16, 0x7b7b08ff}, {10, 21, 0xad5200ff}}},
    {"basn3p01.png", {{0, 0, 0xeeff22ff}, {16, 16, 0xeeff22ff}, {10, 21, 0x2266ffff}}},
    {"basn3p02.png", {{0, 0, 0x0000ffff}, {16, 16, 0x0000ffff}, {10, 21, 0xff0000ff}}},
    {"basn3p04.png", {{0, 0, 0xff0000ff}, {16, 16, 0x00ffffff}, {10, 21, 0x00ff99ff}}},
    {"basn3p08.png", {{0, 0, 0x010000ff}, {16, 16, 0x01ff01ff}, {10, 21, 0xffff55ff}}},
    {"basn4a08.png", {{0, 0, 0xffffff00}, {16, 16, 0x7b7b7b83}, {10, 21, 0x52525252}}},
    {"basn4a16.png", {{0, 0, 0x00000000}, {16, 16, 0x000000f7}, {10, 21, 0x000000a5}}},
    {"basn6a08.png", {{0, 0, 0xff000800}, {16, 16, 0x04ff0083}, {10, 21, 0x03ff9f52}}},
    {"basn6a16.png", {{0, 0, 0xffff0000}, {16, 16, 0x0000fff7}, {10, 21, 0xff0000a5}}},
    {"basi3p02.png", {{0, 0, 0x0000ffff}, {16, 16, 0x0000ffff}, {10, 21, 0xff0000ff}}},
    {"basi6a16.png", {{0, 0, 0xffff0000}, {16, 16, 0x0000fff7}, {10, 21, 0xff0000a5}}},
    {"tbbn0g04.png", {{0, 0, 0xffffff00}, {16, 16, 0x999999ff}, {10, 21, 0x555555ff}}},
    {"tbbn2c16.png", {{0, 0, 0xffffff00}, {16, 16, 0x9e9e9eff}, {10, 21, 0x009700ff}}},
    {"tbrn2c08.png", {{0, 0, 0xffffff00}, {16, 16, 0x9e9e9eff}, {10, 21, 0x009700ff}}},
    {"tbbn3p08.png", {{0, 0, 0xffffff00}, {16, 16, 0x9e9e9eff}, {10, 21, 0x009700ff}}},
    {"tp1n3p08.png", {{0, 0, 0xffffff00}, {16, 16, 0x9e9e9eff}, {10, 21, 0x009700ff}}},
    {"tm3n3p02.png", {{0, 0, 0x0000ff00}, {16, 16, 0x0000ffff}, {10, 21, 0x0000ffaa}}},
    {"s01n3p01.png", {{0, 0, 0x0000ffff}, {0, 0, 0x0000ffff}, {0, 0, 0x0000ffff}}},
    {"s07i3p02.png", {{0, 0, 0x0000ffff}, {3, 3, 0xff0077ff}, {2, 4, 0xffff00ff}}},
    {"s35i3p04.png", {{0, 0, 0x000000ff}, {17, 17, 0x00ff77ff}, {11, 23, 0xff0077ff}}},
    {"cdfn2c08.png", {{0, 0, 0xff0000ff}, {4, 16, 0x8822ccff}, {2, 21, 0x00ff66ff}}},
    {"oi9n2c16.png", {{0, 0, 0xffff00ff}, {16, 16, 0x7b7b08ff}, {10, 21, 0xad5200ff}}},
};

TEST_F(PngSuite, SamplePixelsMatchAnIndependentDecoding) {
    for (const SampledFile& file : kSampled) {
        // The table holds straight colours while the texture holds premultiplied ones, so each
        // expected value goes through premultiply() before closeTo() compares the two.
        const eng::Ref<Texture> texture = eng::decodePng(bytesOf(file.name), file.name);
        ASSERT_TRUE(texture) << file.name;
        for (const Sample& s : file.samples)
            EXPECT_PRED2(closeTo, texture->pixel(s.x, s.y), premultiply(s.rgba))
                << file.name << " at " << s.x << "," << s.y << std::hex << " got "
                << texture->pixel(s.x, s.y);
    }
}

TEST_F(PngSuite, InterlacedFilesEqualTheirProgressiveTwins) {
    int pairs = 0;
    for (const std::string& name : suiteFiles(false)) {
        // The fourth character of a suite name tells interlaced (i) from progressive (n):
        // basi3p02.png is paired with basn3p02.png.
        if (name.size() < 4 || name[3] != 'i') continue;
        std::string twin = name;
        twin[3] = 'n';
        // An interlaced file with no progressive counterpart is skipped and not counted as a pair.
        if (!fs::exists(kSuite / twin)) continue;
        const eng::Ref<Texture> a = eng::decodePng(bytesOf(name), name);
        const eng::Ref<Texture> b = eng::decodePng(bytesOf(twin), twin);
        ASSERT_TRUE(a && b) << name;
        ASSERT_EQ(a->width(), b->width());
        ASSERT_EQ(a->height(), b->height());
        // No tolerance here, unlike the sample test: both files go through the same decoder, so
        // the pixels must be identical.
        EXPECT_EQ(a->wholePixels(), b->wholePixels()) << name;
        ++pairs;
    }
    // Guards against a pass in which the name matching found few or no pairs to compare.
    EXPECT_GE(pairs, 30);
}

TEST_F(PngSuite, TransparentBordersAreMeasured) {
    // tbbn3p08 is a picture on a fully transparent ground; basn2c08 has no transparency at all.
    const eng::Ref<Texture> keyed = eng::decodePng(bytesOf("tbbn3p08.png"), "tbbn3p08.png");
    const eng::Ref<Texture> opaque = eng::decodePng(bytesOf("basn2c08.png"), "basn2c08.png");
    ASSERT_TRUE(keyed && opaque);
    const eng::PixelRect k = keyed->opaqueBounds();
    // These four checks ask for at least one transparent row or column on every side of the 32 x
    // 32 picture. x + width is the first column past the bounds, so it must stay below 32.
    EXPECT_GT(k.x, 0);
    EXPECT_GT(k.y, 0);
    EXPECT_LT(k.x + k.width, 32);
    EXPECT_LT(k.y + k.height, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= k.x && x < k.x + k.width && y >= k.y && y < k.y + k.height;
            if (!inside) {
                // Alpha is the top byte of a pixel, so the shift leaves alpha alone. A pixel
                // outside the bounds with any alpha would mean the bounds cut off part of the
                // picture.
                EXPECT_EQ(keyed->pixel(x, y) >> 24, 0u) << x << "," << y;
            }
        }
    EXPECT_EQ(opaque->opaqueBounds().width, 32);
    EXPECT_EQ(opaque->opaqueBounds().height, 32);
}

TEST_F(PngSuite, EveryCorruptFileIsRefusedWithALogLine) {
    const auto names = suiteFiles(true);
    ASSERT_EQ(names.size(), 14u);
    for (const std::string& name : names) {
        // Not fatal, so one wrongly accepted file does not hide the results for the rest.
        EXPECT_FALSE(eng::decodePng(bytesOf(name), name)) << name;
        // The name given to decodePng() is the text looked for in the log, which ties the refusal
        // to its file.
        EXPECT_TRUE(logged(name)) << name;
    }
}

}  // namespace
