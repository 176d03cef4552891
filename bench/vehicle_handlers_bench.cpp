// The script vehicle handlers that the host calls per frame or per script
// condition, each beside a direct call of its host routine's fake, and the
// selection that runs once per created vehicle. None may allocate.
#include <benchmark/benchmark.h>

#include "measure_calls.h"
#include "vehicle_handlers_setup.h"
#include "vehicles/pattern_table.h"

namespace {

// The plug-in starts on the first call, and later calls return the same handlers, so all
// benchmarks share one started plug-in.
const bench::VehicleHandlers& Handlers() {
  static const bench::VehicleHandlers h = bench::PrepareVehicleHandlers();
  return h;
}

// The body is a template parameter, so each benchmark passes its own lambda type without a wrapper
// that would add to the measured call.
template <typename Body>
void Measure(benchmark::State& state, Body body) {
  // Runs the set-up before timing begins; otherwise the first timed pass could include the start
  // of the plug-in. The selection bodies below never call Handlers() themselves.
  Handlers();
  bench::MeasureCalls(state, body);
}

void GridHostDirect(benchmark::State& s) {
  Measure(s, [] { return Handlers().grid_host(100.5f, -200.5f, 10, 1, 2); });
}
void GridGuardCallInside(benchmark::State& s) {
  Measure(s, [] { return Handlers().grid_site(100.5f, -200.5f, 10, 1, 2); });
}
// Only x differs from the call above, 1e6 instead of 100.5, so the gap between the two figures
// comes from the position alone.
void GridGuardCallOutside(benchmark::State& s) {
  Measure(s, [] { return Handlers().grid_site(1e6f, -200.5f, 10, 1, 2); });
}
// Handlers() is called inside the timed body, twice here and twice in ConditionFlagCall, so its
// small cost is the same on both sides of the comparison.
void ConditionHostDirect(benchmark::State& s) {
  Measure(s, [] { return Handlers().condition_host(Handlers().script, 1); });
}
void ConditionFlagCall(benchmark::State& s) {
  Measure(s, [] { return Handlers().condition_site(Handlers().script, 1); });
}
void ObjectHostDirect(benchmark::State& s) {
  Measure(s, [] { return Handlers().object_host(Handlers().object); });
}
void ObjectGuardCall(benchmark::State& s) {
  Measure(s, [] { return Handlers().object_site(Handlers().object); });
}
// The base for the two model checks below. It does not write the tested model, so their figures
// hold one extra store.
void CollectHostDirect(benchmark::State& s) {
  Measure(s, [] { return Handlers().collect_host(Handlers().script, 1, 2); });
}
void VehicleModelCheckCallNoRule(benchmark::State& s) {
  Measure(s, [] {
    // Written on every pass, so each call starts from the same model whatever an earlier benchmark
    // or call left in the slot.
    bench::SetTestedModel(131);
    return Handlers().model_check_site(Handlers().script, 1, 2);
  });
}
void VehicleModelCheckCallRuleHolds(benchmark::State& s) {
  Measure(s, [] {
    bench::SetTestedModel(166);
    return Handlers().model_check_site(Handlers().script, 1, 2);
  });
}
// Calls the selection directly, not through a site, and takes its vehicle facts from
// kBenchAnswers, so no host fake is part of the figure.
void SelectFallback(benchmark::State& s) {
  Measure(s, [] {
    return SelectScriptVehicle(191, VehiclePosition{1000, 1000, 10}, "noname",
                               bench::kBenchAnswers);
  });
}
void SelectSeatRow(benchmark::State& s) {
  Measure(s, [] {
    return SelectScriptVehicle(201, VehiclePosition{-872, 1151, 11}, "x", bench::kBenchAnswers);
  });
}

// The library runs benchmarks in the order of registration, so each host routine's figure is
// printed just before those of its handler.
BENCHMARK(GridHostDirect);
BENCHMARK(GridGuardCallInside);
BENCHMARK(GridGuardCallOutside);
BENCHMARK(ConditionHostDirect);
BENCHMARK(ConditionFlagCall);
BENCHMARK(ObjectHostDirect);
BENCHMARK(ObjectGuardCall);
BENCHMARK(CollectHostDirect);
BENCHMARK(VehicleModelCheckCallNoRule);
BENCHMARK(VehicleModelCheckCallRuleHolds);
BENCHMARK(SelectFallback);
BENCHMARK(SelectSeatRow);

}  // namespace

BENCHMARK_MAIN();
