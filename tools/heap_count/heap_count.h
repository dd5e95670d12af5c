// Counts heap allocations made in the program that links this library: malloc and everything
// built on it (operator new, the libraries' own buffers). Only for benchmarks and tests built
// without a sanitizer, whose allocator would replace this one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vn::heap_count {

[[nodiscard]] std::uint64_t allocations();
// The largest single block asked for since the last call (or since the start).
[[nodiscard]] std::size_t takeLargestBlock();

}  // namespace vn::heap_count
