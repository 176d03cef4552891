// The RC handlers run for every character in every frame, and the traffic
// choice for every traffic vehicle: each must cost a handful of instructions
// over the host routine it ends in, and none may allocate.
#include <benchmark/benchmark.h>

#include "measure_calls.h"
#include "world_vehicles_setup.h"

namespace {

// Prepared on first use and shared by all benchmarks, including the host's loaded vehicle list
// that the traffic ones change.
const bench::WorldVehicleLoop& Loop() {
  static const bench::WorldVehicleLoop loop = bench::PrepareWorldVehicleLoop();
  return loop;
}

// One body serves nine registrations: the member pointers choose the site and the character, and
// the flag chooses the plug-in's handler or the host routine.
void Ped(benchmark::State& state, bench::PedSite bench::WorldVehicleLoop::*site, bool handler,
         void* bench::WorldVehicleLoop::*ped) {
  // Everything is looked up before timing, which leaves only the call through the pointer in the
  // measured lambda.
  const bench::PedSite s = Loop().*site;
  const bench::PedRoutine r = handler ? s.handler : s.host;
  void* p = Loop().*ped;
  bench::MeasureCalls(state, [&] { return r(p); });
}

using L = bench::WorldVehicleLoop;
BENCHMARK_CAPTURE(Ped, HostVehicleStateDirect, &L::state, false, &L::on_foot);
BENCHMARK_CAPTURE(Ped, RCStateCallOnFoot, &L::state, true, &L::on_foot);
BENCHMARK_CAPTURE(Ped, RCStateCallInCar, &L::state, true, &L::in_car);
BENCHMARK_CAPTURE(Ped, HostDriverStateDirect, &L::driver, false, &L::on_foot);
BENCHMARK_CAPTURE(Ped, RCDriverCallOnFoot, &L::driver, true, &L::on_foot);
BENCHMARK_CAPTURE(Ped, RCDriverCallInCar, &L::driver, true, &L::in_car);
BENCHMARK_CAPTURE(Ped, HostLeaveStateDirect, &L::leave, false, &L::on_foot);
BENCHMARK_CAPTURE(Ped, RCLeaveCallOnFoot, &L::leave, true, &L::on_foot);
BENCHMARK_CAPTURE(Ped, RCLeaveCallInCar, &L::leave, true, &L::in_car);

// Loads its own list instead of relying on the prepared one, since a benchmark run earlier may
// have left another.
void TrafficModelChoiceOneAcceptable(benchmark::State& state) {
  const bench::ChoiceRoutine choice = Loop().choice;
  bench::LoadAcceptableVehicle();
  bench::MeasureCalls(state, [&] { return choice(); });
}
BENCHMARK(TrafficModelChoiceOneAcceptable);

void TrafficModelChoiceNoneAcceptable(benchmark::State& state) {
  // Loop() has to come before the list is set. Its first call ends by loading the acceptable
  // vehicle, which would replace the rejected one when this benchmark runs alone.
  const bench::ChoiceRoutine choice = Loop().choice;
  bench::LoadRejectedVehicle();
  bench::MeasureCalls(state, [&] { return choice(); });
}
BENCHMARK(TrafficModelChoiceNoneAcceptable);

void TrafficModelChoiceNoneOfTwelveAcceptable(benchmark::State& state) {
  const bench::ChoiceRoutine choice = Loop().choice;
  // Has to live until the measuring ends; its destructor then gives the other benchmarks their
  // vehicle kinds back. The library may run this function several times, and each run switches and
  // restores anew.
  const bench::CarsOnlyTraffic cars_only;
  bench::LoadTwelveRejectedVehicles();
  bench::MeasureCalls(state, [&] { return choice(); });
}
BENCHMARK(TrafficModelChoiceNoneOfTwelveAcceptable);

}  // namespace

BENCHMARK_MAIN();
