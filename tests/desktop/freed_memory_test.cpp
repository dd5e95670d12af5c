// The runner's process gives a freed frame-sized buffer back to the system, however large the
// blocks freed before it.
#include "platform/desktop/freed_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstring>

namespace {

// Keeps the compiler from leaving out an allocation whose block nothing reads.
void used(void* block) { asm volatile("" : : "g"(block) : "memory"); }

TEST(FreedMemory, AFrameSizedBufferHasItsOwnMappingAfterALargerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator stands in for glibc's, which has the threshold";
#endif
    vn::desktop::returnFreedBlocksToTheSystem();
    constexpr std::size_t kFrame = std::size_t(1536) * 2048 * 4;
    // A freed picture larger than a frame would raise glibc's own threshold past a frame's size.
    void* picture = std::malloc(2 * kFrame);
    ASSERT_NE(picture, nullptr);
    std::memset(picture, 1, 2 * kFrame);
    used(picture);
    std::free(picture);

    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void* frame = std::malloc(kFrame);
    ASSERT_NE(frame, nullptr);
    used(frame);
    const std::size_t mappedWith = mallinfo2().hblkhd;
    std::free(frame);
    EXPECT_GE(mappedWith - mappedBefore, kFrame) << "the frame came from the heap";
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "its pages were not given back";
}

}  // namespace
#endif
