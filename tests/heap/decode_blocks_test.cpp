// A picture file of a few dozen bytes never has the decoder ask for a block of gigabytes: on a
// phone that is the end of the game, not a refused picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "tests/support/engine_test.h"
#include "tools/heap_count/heap_count.h"

namespace {

class DecodeBlocksTest : public vn::test::EngineTest {};

TEST_F(DecodeBlocksTest, ATextChunkDeclaringGigabytesIsRefusedWithoutAllocatingThem) {
    // A 32 x 32 grey picture's header, then an international text chunk that declares about
    // 2 GB and holds a dozen bytes (the decoder reads a text chunk whole before its checksum).
    const std::vector<std::uint8_t> bytes = {
        0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n',                     // signature
        0x00, 0x00, 0x00, 0x0d, 'I',  'H',  'D',  'R',                      // header chunk
        0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x04, 0x00, 0x00,   // 32 x 32, grey+alpha
        0x00, 0x00, 0x93, 0xe1, 0xc8, 0x29,                                 // ... and its checksum
        0x7a, 0x00, 0x00, 0x1b, 'i',  'T',  'X',  't',                      // 2 046 820 379 bytes
        'T',  'i',  't',  'l',  'e',  0x00, 0x00, 0x00, 'f',  'i',  0x00};  // of which these
    (void)vn::heap_count::takeLargestBlock();
    EXPECT_FALSE(eng::decodePng(bytes, "huge-text.png"));
    EXPECT_LT(vn::heap_count::takeLargestBlock(), std::size_t(64) << 20);
    EXPECT_EQ(std::count_if(logs().begin(), logs().end(),
                            [](const std::string& line) {
                                return line.find("huge-text.png") != std::string::npos;
                            }),
              1);
}

}  // namespace
