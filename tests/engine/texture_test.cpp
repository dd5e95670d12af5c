// Pictures: refusal of bad files, PNG save and reload with alpha, failing writes, the texture cache
// and sprites built from pictures that cannot be loaded.
#include "engine/texture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>

#include "engine/files.h"
#include "engine/sprite.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using eng::Ref;
using eng::Texture;

std::vector<std::uint8_t> suiteFile(const char* name) {
    return *eng::files::readFile(fs::path(VN_PNGSUITE) / name);
}

void putWord(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

// A valid file whose header claims another size (with a correct header checksum).
std::vector<std::uint8_t> withHeaderSize(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> b = suiteFile("basn2c08.png");
    putWord(b, 16, width);
    putWord(b, 20, height);
    putWord(b, 29, std::uint32_t(crc32(0, b.data() + 12, 17)));
    return b;
}

std::size_t linesMentioning(const std::vector<std::string>& logs, const std::string& fragment) {
    return std::size_t(std::count_if(logs.begin(), logs.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

class Pictures : public vn::test::EngineTest {};

TEST_F(Pictures, BadFilesAreRefusedWithOneLineNamingThem) {
    const std::vector<std::uint8_t> good = suiteFile("basn6a08.png");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty.png", {}},
        {"text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"signature-only.png", std::vector<std::uint8_t>(good.begin(), good.begin() + 8)},
        {"cut-in-header.png", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
        {"cut-in-data.png",
         std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"cut-before-end.png", std::vector<std::uint8_t>(good.begin(), good.end() - 6)},
        {"wide.png", withHeaderSize(eng::kMaxTextureSide + 1, 32)},
        {"tall.png", withHeaderSize(32, eng::kMaxTextureSide + 1)},
        {"absurd.png", withHeaderSize(1u << 30, 1u << 30)},
        {"zero.png", withHeaderSize(0, 32)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(eng::decodePng(c.bytes, c.name)) << c.name;
        EXPECT_EQ(linesMentioning(logs(), c.name), 1u) << c.name;
    }
    EXPECT_TRUE(logged("larger than 8192"));
}

// A file of a kilobyte cannot hold 8192 x 8192 pixels: it is refused from its header, before a
// quarter of a gigabyte is allocated for rows it could never fill. A large picture of one colour,
// which packs as tightly as deflate allows, still loads.
TEST_F(Pictures, AHeaderDeclaringMorePixelsThanTheFileCanHoldIsRefusedFirst) {
    const std::vector<std::uint8_t> small = withHeaderSize(8192, 8192);
    ASSERT_LT(small.size(), 2048u);
    EXPECT_FALSE(eng::decodePng(small, "declares-8192.png"));
    EXPECT_TRUE(logged("declares-8192.png: it declares 8192 x 8192 pixels, more than its " +
                       std::to_string(small.size()) + " bytes can hold"))
        << (logs().empty() ? "no log" : logs().back());

    const int side = 2048;
    const std::vector<std::uint32_t> plain(std::size_t(side) * side, 0xff336699);
    const fs::path file = writable / "plain.png";
    ASSERT_TRUE(eng::writePng(file, side, side, plain.data()));
    const Ref<Texture> loaded = eng::decodePng(*eng::files::readFile(file), "plain.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), side);
    EXPECT_EQ(loaded->pixel(side - 1, side - 1), 0xff336699u);
}

TEST_F(Pictures, SaveAndReloadKeepsColourAndAlpha) {
    // Straight colours at several alphas, stored premultiplied.
    const std::uint32_t straight[] = {0xffff0000, 0x8000ff00, 0x400000ff,
                                      0x00000000, 0xc0804020, 0x01ffffff};
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t s : straight) {
        const std::uint32_t a = s >> 24;
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        pixels.push_back(a << 24 | mul((s >> 16) & 0xff) << 16 | mul((s >> 8) & 0xff) << 8 |
                         mul(s & 0xff));
    }
    const fs::path path = writable / "saved.png";
    ASSERT_TRUE(eng::writePng(path, 3, 2, pixels.data()));
    const auto bytes = eng::files::readFile(path);
    ASSERT_TRUE(bytes);
    const Ref<Texture> back = eng::decodePng(*bytes, "saved.png");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back->pixel(i % 3, i / 3), pixels[std::size_t(i)]) << i;
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(writable), fs::directory_iterator()), 1);
}

TEST_F(Pictures, AFailedWriteIsReportedAndLeavesNoFile) {
    const std::uint32_t pixel = 0xffffffff;
    const fs::path missing = writable / "gone" / "x.png";
    EXPECT_FALSE(eng::writePng(missing, 1, 1, &pixel));
    EXPECT_TRUE(logged("x.png"));
    // A folder standing where the file should go: the rename fails and the temporary file goes.
    fs::create_directory(writable / "taken.png");
    fs::create_directory(writable / "taken.png" / "inside");
    EXPECT_FALSE(eng::writePng(writable / "taken.png", 1, 1, &pixel));
    EXPECT_TRUE(logged("taken.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(writable), fs::directory_iterator()), 1);
}

TEST_F(Pictures, CacheSharesTexturesAndPurgeDropsOnlyUnheldOnes) {
    EXPECT_EQ(eng::textures::count(), 0u);
    ASSERT_TRUE(eng::textures::preload("pngsuite/basn0g08.png"));
    Ref<Texture> held = eng::textures::get("pngsuite/basn2c08.png");
    ASSERT_TRUE(held);
    EXPECT_EQ(eng::textures::get("pngsuite/basn2c08.png"), held);
    Ref<eng::Sprite> sprite = eng::Sprite::create("pngsuite/basn3p08.png");
    EXPECT_EQ(eng::textures::count(), 3u);
    // The suite's pictures are 32 x 32 pixels of 4 bytes.
    constexpr std::size_t kPictureBytes = 32 * 32 * 4;
    EXPECT_EQ(eng::textures::bytesInUse(), 3 * kPictureBytes);

    eng::textures::purgeUnused();
    EXPECT_FALSE(eng::textures::contains("pngsuite/basn0g08.png"));
    EXPECT_TRUE(eng::textures::contains("pngsuite/basn2c08.png"));
    EXPECT_TRUE(eng::textures::contains("pngsuite/basn3p08.png"));
    EXPECT_EQ(eng::textures::bytesInUse(), 2 * kPictureBytes);

    sprite = nullptr;
    held = nullptr;
    eng::textures::purgeUnused();
    EXPECT_EQ(eng::textures::count(), 0u);
    EXPECT_EQ(eng::textures::bytesInUse(), 0u);
}

TEST_F(Pictures, MissingOrBrokenPicturesLeaveEmptySpritesAndLogOnce) {
    for (const char* name : {"no-such-picture.png", "pngsuite/xs1n0g01.png"}) {
        Ref<eng::Sprite> first = eng::Sprite::create(name);
        Ref<eng::Sprite> second = eng::Sprite::create(name);
        EXPECT_FALSE(first->texture()) << name;
        EXPECT_EQ(first->contentSize(), (eng::Size{0, 0})) << name;
        EXPECT_EQ(first->picture(), "") << name;
        EXPECT_EQ(linesMentioning(logs(), name), 1u) << name;
        EXPECT_FALSE(eng::textures::contains(name));
    }
    // A sprite that fails to change picture becomes empty rather than keeping a stale one.
    Ref<eng::Sprite> sprite = eng::Sprite::create("pngsuite/basn2c08.png");
    EXPECT_EQ(sprite->contentSize(), (eng::Size{32, 32}));
    EXPECT_EQ(sprite->picture(), "pngsuite/basn2c08.png");
    EXPECT_FALSE(sprite->setPicture("no-such-picture.png"));
    EXPECT_EQ(sprite->contentSize(), (eng::Size{0, 0}));
    EXPECT_EQ(sprite->picture(), "");
}

}  // namespace
