// Free lists of 16-byte size classes, one set per thread. A block's first bytes link it into its
// list while it waits. The lists go back to the heap when the thread ends; blocks given after that
// (by objects destroyed later at exit) go straight to the heap.
#include "engine/detail/small_blocks.h"

#include <array>

namespace eng::small_blocks {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = kLargestRecycled / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

std::size_t classOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }
std::size_t classBytes(std::size_t index) { return (index + 1) * kGranule; }

thread_local bool listsGone = false;

struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    FreeLists() = default;
    FreeLists(const FreeLists&) = delete;
    FreeLists& operator=(const FreeLists&) = delete;
    ~FreeLists() {
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeBlock* block = heads[c]) {
                heads[c] = block->next;
                ::operator delete(block);
            }
        listsGone = true;
    }
};

thread_local FreeLists lists;

bool recycles(std::size_t bytes) {
    return kRecycle && bytes > 0 && bytes <= kLargestRecycled && !listsGone;
}

}  // namespace

void* take(std::size_t bytes) {
    if (!recycles(bytes)) return ::operator new(bytes);
    const std::size_t c = classOf(bytes);
    if (FreeBlock* block = lists.heads[c]) {
        lists.heads[c] = block->next;
        return block;
    }
    return ::operator new(classBytes(c));
}

void give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!recycles(bytes)) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = classOf(bytes);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = lists.heads[c];
    lists.heads[c] = free;
}

}  // namespace eng::small_blocks
