// The command group handler, which the host calls for every command of its
// group in every script thread, and the credits handler, which runs in every
// frame of the credits: what each costs beside the host's own routine, and
// that neither allocates.
#include <benchmark/benchmark.h>

#include "autosave_credits_setup.h"
#include "measure_calls.h"

namespace {

const bench::FrameHandlers& Handlers() {
  static const bench::FrameHandlers handlers = bench::PrepareFrameHandlers();
  return handlers;
}

void GroupRoutineDirect(benchmark::State& state) {
  bench::MeasureCalls(state,
                      [] { return Handlers().group(Handlers().thread, bench::kOtherOpcode); });
}
BENCHMARK(GroupRoutineDirect);

void AutosaveCheckCallOtherCommand(benchmark::State& state) {
  bench::MeasureCalls(state,
                      [] { return Handlers().check(Handlers().thread, bench::kOtherOpcode); });
}
BENCHMARK(AutosaveCheckCallOtherCommand);

// The end of a script that may autosave, with nothing armed.
void AutosaveCheckCallEndUnarmed(benchmark::State& state) {
  bench::MeasureCalls(state, [] { return Handlers().check(Handlers().thread, bench::kEndOpcode); });
}
BENCHMARK(AutosaveCheckCallEndUnarmed);

// The 14 host lines of a pass called directly, against one pass of the
// handler, which makes the same 14 calls.
void CreditsLinesDirect(benchmark::State& state) {
  bench::MeasureCalls(state, [] {
    uint32_t sum = 0;
    for (int i = 0; i < 14; ++i) sum += bench::CreditsPass(Handlers().line);
    return sum;
  });
}
BENCHMARK(CreditsLinesDirect);

void CreditsCallPass(benchmark::State& state) {
  bench::MeasureCalls(state, [] { return bench::CreditsPass(Handlers().credits); });
}
BENCHMARK(CreditsCallPass);

}  // namespace

BENCHMARK_MAIN();
