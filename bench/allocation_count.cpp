/*
 * Replaces the global operator new and delete; the totals only grow, so callers subtract two
 * readings.
 */
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> Allocations{0};
std::atomic<size_t> Bytes{0};
}  // namespace

size_t bench::AllocationCount() { return Allocations; }
size_t bench::AllocatedBytes() { return Bytes; }

void* operator new(size_t size) {
  ++Allocations;
  Bytes += size;
  // malloc(0) may return null, which would look like exhausted memory, so a zero size becomes 1.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
