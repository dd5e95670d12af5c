// The benchmarks' view of the heap counter (tools/heap_count replaces malloc in these programs).
#include "bench/support/allocation_counter.h"

#include "engine/director.h"
#include "tools/heap_count/heap_count.h"

namespace vn::bench {
std::uint64_t heapAllocations() { return heap_count::allocations(); }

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
