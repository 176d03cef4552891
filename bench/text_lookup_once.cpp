// The fill once and a fixed number of lookups of each kind, for callgrind:
// bench/callgrind_text_lookup.sh divides each loop's instructions by the
// count. Prints the heap the fill allocated and the allocations of the
// lookups.
#include <cstdio>
#include <cstdlib>

#include "allocation_count.h"
#include "text_lookup_setup.h"
#include "voice/voice_randomizer.h"

namespace {

// Kept out of line so that callgrind lists the fill as a function of its own instead of counting
// it as part of main.
[[gnu::noinline]] void FillOnce(const bench::TextLookupBench& b) { bench::FillTextCacheNow(b); }

// Shared by the four loops below, so their figures differ only by the routine and the key. A count
// of zero or less makes no call and returns 0.
[[gnu::noinline]] uintptr_t LookupLoop(bench::LookupRoutine routine, void* text_object,
                                       const char* key, int n) {
  // Adding up the returned addresses gives each call a result that is used in the end, as main
  // prints the total.
  uintptr_t sum = 0;
  for (int i = 0; i < n; ++i) sum += reinterpret_cast<uintptr_t>(routine(text_object, key));
  return sum;
}

// Uses the same key as HitLoop, so subtracting this figure from that one removes the cost of the
// loop and the call.
[[gnu::noinline]] uintptr_t BareLoop(const bench::TextLookupBench& b, int n) {
  return LookupLoop(b.bare, b.text_object, b.hit, n);
}
[[gnu::noinline]] uintptr_t HitLoop(const bench::TextLookupBench& b, int n) {
  return LookupLoop(b.site, b.text_object, b.hit, n);
}
[[gnu::noinline]] uintptr_t MappedLoop(const bench::TextLookupBench& b, int n) {
  return LookupLoop(b.site, b.text_object, b.mapped, n);
}
[[gnu::noinline]] uintptr_t MissLoop(const bench::TextLookupBench& b, int n) {
  return LookupLoop(b.site, b.text_object, b.missed, n);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for an argument that is not a number, and then no loop makes a lookup.
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const bench::TextLookupBench b = bench::PrepareTextLookup();
  // Both counters are read after the preparation, so the tables it builds stay out of the fill's
  // figures.
  const size_t bytes = bench::AllocatedBytes();
  const size_t allocations = bench::AllocationCount();
  FillOnce(b);
  std::printf("fill: %zu heap bytes in %zu allocations, %zu keys, %zu text bytes kept\n",
              bench::AllocatedBytes() - bytes, bench::AllocationCount() - allocations,
              FilledTextCache->size(), FilledTextCache->text_units() * sizeof(char16_t));
  // A fresh starting count, read after the first printf, keeps the fill and that output out of the
  // lookups' allocations.
  const size_t before = bench::AllocationCount();
  const uintptr_t sum = BareLoop(b, n) + HitLoop(b, n) + MappedLoop(b, n) + MissLoop(b, n);
  std::printf("%d lookups each way, %zu allocations (%u)\n", n, bench::AllocationCount() - before,
              static_cast<unsigned>(sum));
  return 0;
}
