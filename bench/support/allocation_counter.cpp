// The C allocator replaced by counting functions that forward to glibc's own, so that allocations
// made inside the libraries (pixman images, libpng buffers) count as well as operator new, which
// allocates through malloc.
#include "bench/support/allocation_counter.h"

#include <atomic>
#include <cstddef>

#include "engine/director.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::uint64_t> allocations{0};

void count() { allocations.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

namespace vn::bench {
std::uint64_t heapAllocations() { return allocations.load(std::memory_order_relaxed); }

void tickDirectorFrames(benchmark::State& state) {
    const std::uint64_t before = heapAllocations();
    for (auto _ : state) {
        eng::director().tick(1.0f / 60);
        benchmark::DoNotOptimize(eng::director().frame().data());
    }
    state.counters["allocs_per_frame"] =
        double(heapAllocations() - before) / double(state.iterations());
}
}  // namespace vn::bench

extern "C" {

void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    count();
    return __libc_realloc(p, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}

}  // extern "C"
