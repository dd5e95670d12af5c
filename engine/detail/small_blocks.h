// Small heap blocks recycled by size (a pool allocator with a free list per size class): objects
// made and dropped on every tap (actions, their lists, timer call-backs) take a block freed earlier
// instead of asking the heap, so once a gesture has run its frames allocate nothing. Each thread
// keeps its own free lists. Under AddressSanitizer every block goes straight to the heap, so that a
// use after free is still caught.
#pragma once

#include <cstddef>
#include <type_traits>

namespace eng::small_blocks {

// Blocks up to this size are recycled; larger ones come from the heap each time.
inline constexpr std::size_t kLargestRecycled = 256;

[[nodiscard]] void* take(std::size_t bytes);
// `bytes` is the size the block was taken with.
void give(void* block, std::size_t bytes) noexcept;

// The allocator of containers whose storage is made and dropped as often as the objects above.
template <class T>
struct Allocator {
    using value_type = T;
    // Every block can go back through any of these allocators, so containers move storage freely.
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    // One element's size; the element may itself be a pointer (a list of nodes, say).
    static constexpr std::size_t kElementBytes =
        sizeof(value_type);  // NOLINT(bugprone-sizeof-expression): a pointer element is meant
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    // Containers keep n within max_size(), so the byte count cannot overflow.
    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(take(n * kElementBytes)); }
    void deallocate(T* p, std::size_t n) noexcept { give(p, n * kElementBytes); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

// Class-level allocation through the recycled blocks for a hierarchy with a virtual destructor
// (the deleting destructor passes the size of the object's own class).
struct Recycled {
    static void* operator new(std::size_t bytes) { return take(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { give(block, bytes); }
};

}  // namespace eng::small_blocks
