// The loop of a Google Benchmark of one call, with the allocations it makes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <type_traits>

#include "allocation_count.h"

namespace bench {

// Runs `call` once per iteration of `state` and reports the allocations per
// call as the counter "allocations_per_call".
template <typename F>
void MeasureCalls(benchmark::State& state, F call) {
  const size_t before = AllocationCount();
  for (auto _ : state) {
    if constexpr (std::is_void_v<decltype(call())>)
      call();
    else
      benchmark::DoNotOptimize(call());
  }
  state.counters["allocations_per_call"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}

}  // namespace bench
