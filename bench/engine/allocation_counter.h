// Counts heap allocations made through operator new in this benchmark binary, so benchmarks can
// report how many allocations a steady-state frame makes.
#pragma once

#include <cstdint>

namespace vn::bench {

[[nodiscard]] std::uint64_t heapAllocations();

}  // namespace vn::bench
