// The whole start-up in the substitute host: the load sequence reading the
// default configuration file and installing every hook that exists. It runs
// inside the loader lock at every game start, so it must stay cheap.
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "bench/default_file.h"
#include "plugin/startup.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/plugin_launcher.h"

namespace {

void StartUp(benchmark::State& state) {
  substitute::StartPlugin({.config = bench::DefaultFileText()});
  const size_t bytes_before = bench::AllocatedBytes();
  const size_t count_before = bench::AllocationCount();
  const int changes_before = shim::ProtectionChanges();
  const int queries_before = shim::ProtectionQueries();
  for (auto _ : state) RunLoadSequence();
  const double starts = static_cast<double>(state.iterations());
  // Each change is a system call inside the loader lock: these, not the
  // instructions, are most of a start-up's wall time.
  state.counters["protection_changes_per_start"] =
      static_cast<double>(shim::ProtectionChanges() - changes_before) / starts;
  state.counters["protection_queries_per_start"] =
      static_cast<double>(shim::ProtectionQueries() - queries_before) / starts;
  state.counters["new_bytes_per_start"] =
      static_cast<double>(bench::AllocatedBytes() - bytes_before) / starts;
  state.counters["news_per_start"] =
      static_cast<double>(bench::AllocationCount() - count_before) / starts;
}
BENCHMARK(StartUp);

}  // namespace

BENCHMARK_MAIN();
