// Counts heap allocations made in this benchmark binary (malloc and everything built on it, the
// libraries' own included), so benchmarks can report how many allocations a steady-state frame
// makes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace vn::bench {

[[nodiscard]] std::uint64_t heapAllocations();

// The benchmark loop of a running director: one 1/60 s tick per iteration, reported with the
// heap allocations per frame as the counter "allocs_per_frame".
void tickDirectorFrames(benchmark::State& state);

}  // namespace vn::bench
