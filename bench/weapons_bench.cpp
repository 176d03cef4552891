// The handlers that the host calls for every character given or made to
// hold a weapon and for every pickup it creates, each beside the host
// routine that its site called before. None may allocate.
#include <benchmark/benchmark.h>

#include "allocation_count.h"
#include "weapons_setup.h"

namespace {

const bench::WeaponHandlers& Handlers() {
  static const bench::WeaponHandlers h = bench::PrepareWeaponHandlers(true);
  return h;
}

template <typename Call>
void Measure(benchmark::State& state, Call call) {
  const size_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(call());
  state.counters["allocations_per_call"] = static_cast<double>(bench::AllocationCount() - before) /
                                           static_cast<double>(state.iterations());
}

void GiveWeaponHostDirect(benchmark::State& state) {
  const auto& h = Handlers();
  Measure(state, [&] { return h.give_host(h.ped, 17, 60, 0); });
}
BENCHMARK(GiveWeaponHostDirect);

void GiveWeaponCallThroughSite(benchmark::State& state) {
  const auto& h = Handlers();
  Measure(state, [&] { return h.give_site(h.ped, 17, 60, 0); });
}
BENCHMARK(GiveWeaponCallThroughSite);

void SelectWeaponHostDirect(benchmark::State& state) {
  const auto& h = Handlers();
  Measure(state, [&] { return h.select_host(h.ped, 3); });
}
BENCHMARK(SelectWeaponHostDirect);

void SelectWeaponCallThroughSite(benchmark::State& state) {
  const auto& h = Handlers();
  Measure(state, [&] { return h.select_site(h.ped, 3); });
}
BENCHMARK(SelectWeaponCallThroughSite);

void PickupCreateHostDirect(benchmark::State& state) {
  const auto& h = Handlers();
  Measure(state, [&] { return bench::CreateOnce(h.create_host); });
}
BENCHMARK(PickupCreateHostDirect);

void PickupCreateCallThroughSite(benchmark::State& state) {
  const auto& h = Handlers();
  Measure(state, [&] { return bench::CreateOnce(h.create_site); });
}
BENCHMARK(PickupCreateCallThroughSite);

}  // namespace

BENCHMARK_MAIN();
