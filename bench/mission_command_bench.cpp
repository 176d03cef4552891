// The handler that the host calls before every command of every script
// thread. For a thread that is not watched it must cost one comparison on
// top of the host's own executor, and never allocate.
#include <benchmark/benchmark.h>

#include "measure_calls.h"
#include "mission_command_setup.h"

namespace {

const bench::CommandLoop& Loop() {
  static const bench::CommandLoop loop = bench::PrepareCommandLoop();
  return loop;
}

void Measure(benchmark::State& state, bench::CommandRoutine routine, void* thread) {
  const uint32_t position = Loop().position;
  bench::MeasureCalls(state, [&] { return bench::RunOnce(routine, thread, position); });
}

// The host's executor called directly, as the site did before the patch.
void HostExecutorDirect(benchmark::State& state) { Measure(state, Loop().host, Loop().thread); }
BENCHMARK(HostExecutorDirect);

// Through the patched site, for a thread that is not watched.
void MissionCommandCallOtherThread(benchmark::State& state) {
  Measure(state, Loop().site, Loop().thread);
}
BENCHMARK(MissionCommandCallOtherThread);

// Through the patched site, for the watched thread away from any segment:
// the check runs before every command of the randomized mission.
void MissionCommandCallWatchedThread(benchmark::State& state) {
  Measure(state, Loop().site, Loop().watched);
}
BENCHMARK(MissionCommandCallWatchedThread);

}  // namespace

BENCHMARK_MAIN();
