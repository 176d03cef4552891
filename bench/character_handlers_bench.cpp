// The character handlers that run per frame (the fade hook) and per
// character the population creates: their time beside a direct call of the
// host routine behind each, and the allocations per call (none).
#include <benchmark/benchmark.h>

#include "character_setup.h"
#include "measure_calls.h"

namespace {

// The function-local static runs the set-up on first use, and the benchmarks of this program then
// share that one started plug-in.
const bench::CharacterHandlers& H() {
  static const bench::CharacterHandlers handlers = bench::PrepareCharacterHandlers();
  return handlers;
}

template <typename F>
void Measure(benchmark::State& state, F call) {
  // Forces the set-up before MeasureCalls reads its first allocation count. Otherwise the first
  // benchmark to run would be charged with the time and the allocations of starting the plug-in.
  H();
  bench::MeasureCalls(state, call);
}

void FadeDirect(benchmark::State& s) {
  // This lambda returns void, so MeasureCalls takes its plain call branch; the result has to be
  // kept alive here instead.
  Measure(s, [] { benchmark::DoNotOptimize(H().fade_host()); });
}
void FadeCallLevelUnchanged(benchmark::State& s) {
  Measure(s, [] { benchmark::DoNotOptimize(H().fade_site()); });
}
void ModelRequestDirect(benchmark::State& s) {
  Measure(s, [] { H().request_host(20, 0); });
}
void ModelRequestCallEveryModelReady(benchmark::State& s) {
  Measure(s, [] { H().request_site(20, 0); });
}
void CivilianDirect(benchmark::State& s) {
  Measure(s, [] { benchmark::DoNotOptimize(H().civilian_host(H().object, 5, 20)); });
}
void CivilianCallEveryModelReady(benchmark::State& s) {
  Measure(s, [] { benchmark::DoNotOptimize(H().civilian_site(H().object, 5, 20)); });
}
// Compare this with CivilianDirect as well: it reaches the same kind of routine with the same
// arguments, through the second civilian site.
void CivilianFixCallEveryModelReady(benchmark::State& s) {
  Measure(s, [] { benchmark::DoNotOptimize(H().civilian_fix_site(H().object, 5, 20)); });
}
void CopDirect(benchmark::State& s) {
  Measure(s, [] { benchmark::DoNotOptimize(H().cop_host(H().object, 1, 0)); });
}
void CopCallEveryKindReady(benchmark::State& s) {
  Measure(s, [] { benchmark::DoNotOptimize(H().cop_site(H().object, 1, 0)); });
}
void SpecialModelDirect(benchmark::State& s) {
  Measure(s, [] { H().special_host(26, "igpercy", 0); });
}
void SpecialModelCall74Names(benchmark::State& s) {
  Measure(s, [] { H().special_site(26, "igpercy", 0); });
}

BENCHMARK(FadeDirect);
BENCHMARK(FadeCallLevelUnchanged);
BENCHMARK(ModelRequestDirect);
BENCHMARK(ModelRequestCallEveryModelReady);
BENCHMARK(CivilianDirect);
BENCHMARK(CivilianCallEveryModelReady);
BENCHMARK(CivilianFixCallEveryModelReady);
BENCHMARK(CopDirect);
BENCHMARK(CopCallEveryKindReady);
BENCHMARK(SpecialModelDirect);
BENCHMARK(SpecialModelCall74Names);

}  // namespace

BENCHMARK_MAIN();
