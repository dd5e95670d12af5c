// Counts heap allocations made in the program that links this library: malloc and everything
// built on it (operator new, the libraries' own buffers). Only for benchmarks and tests built
// without a sanitizer, whose allocator would replace this one.
#pragma once

#include <cstdint>

namespace vn::heap_count {

[[nodiscard]] std::uint64_t allocations();

}  // namespace vn::heap_count
