// The handlers that the host calls for every character given or made to
// hold a weapon and for every pickup it creates, each beside the host
// routine that its site called before. None may allocate.
#include <benchmark/benchmark.h>

#include "measure_calls.h"
#include "weapons_setup.h"

namespace {

const bench::WeaponHandlers& Handlers() {
  static const bench::WeaponHandlers h = bench::PrepareWeaponHandlers(true);
  return h;
}

void GiveWeaponHostDirect(benchmark::State& state) {
  const auto& h = Handlers();
  bench::MeasureCalls(state, [&] { return h.give_host(h.ped, 17, 60, 0); });
}
BENCHMARK(GiveWeaponHostDirect);

void GiveWeaponCallThroughSite(benchmark::State& state) {
  const auto& h = Handlers();
  bench::MeasureCalls(state, [&] { return h.give_site(h.ped, 17, 60, 0); });
}
BENCHMARK(GiveWeaponCallThroughSite);

void SelectWeaponHostDirect(benchmark::State& state) {
  const auto& h = Handlers();
  bench::MeasureCalls(state, [&] { return h.select_host(h.ped, 3); });
}
BENCHMARK(SelectWeaponHostDirect);

void SelectWeaponCallThroughSite(benchmark::State& state) {
  const auto& h = Handlers();
  bench::MeasureCalls(state, [&] { return h.select_site(h.ped, 3); });
}
BENCHMARK(SelectWeaponCallThroughSite);

void PickupCreateHostDirect(benchmark::State& state) {
  const auto& h = Handlers();
  bench::MeasureCalls(state, [&] { return bench::CreateOnce(h.create_host); });
}
BENCHMARK(PickupCreateHostDirect);

void PickupCreateCallThroughSite(benchmark::State& state) {
  const auto& h = Handlers();
  bench::MeasureCalls(state, [&] { return bench::CreateOnce(h.create_site); });
}
BENCHMARK(PickupCreateCallThroughSite);

}  // namespace

BENCHMARK_MAIN();
