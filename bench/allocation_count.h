// Counts the allocations made with operator new in a benchmark program.
#pragma once

#include <cstddef>

namespace bench {
size_t AllocationCount();
size_t AllocatedBytes();
}  // namespace bench
