// The C allocator replaced by counting functions that forward to glibc's own, so that allocations
// made inside the libraries (pixman images, libpng buffers) count as well as operator new, which
// allocates through malloc.
#include "tools/heap_count/heap_count.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::uint64_t> counted{0};
std::atomic<std::size_t> largest{0};

void count(std::size_t size) {
    counted.fetch_add(1, std::memory_order_relaxed);
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

}  // namespace

namespace vn::heap_count {
std::uint64_t allocations() { return counted.load(std::memory_order_relaxed); }
std::size_t takeLargestBlock() { return largest.exchange(0, std::memory_order_relaxed); }
}  // namespace vn::heap_count

extern "C" {

void* malloc(std::size_t size) {
    count(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    std::size_t total = 0;
    count(__builtin_mul_overflow(n, size, &total) ? SIZE_MAX : total);
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    count(size);
    return __libc_realloc(p, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    count(size);
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}

}  // extern "C"
