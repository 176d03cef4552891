// A fixed number of calls of each RC handler and of its host routine, and of
// the traffic choice, for callgrind: bench/callgrind_world_vehicles.sh
// divides the instructions of each loop by the count.
#include <cstdio>
#include <cstdlib>

#include "world_vehicles_setup.h"

namespace {

[[gnu::noinline]] uint32_t Loop(bench::PedRoutine r, void* ped, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += r(ped);
  return sum;
}

// One function per figure, so that callgrind lists each loop by name.
#define PED_LOOP(name, member, use_handler, ped)                             \
  [[gnu::noinline]] uint32_t name(const bench::WorldVehicleLoop& l, int n) { \
    return Loop(use_handler ? l.member.handler : l.member.host, l.ped, n);   \
  }
PED_LOOP(StateDirect, state, false, on_foot)
PED_LOOP(StateOnFoot, state, true, on_foot)
PED_LOOP(StateInCar, state, true, in_car)
PED_LOOP(DriverDirect, driver, false, on_foot)
PED_LOOP(DriverOnFoot, driver, true, on_foot)
PED_LOOP(DriverInCar, driver, true, in_car)
PED_LOOP(LeaveDirect, leave, false, on_foot)
PED_LOOP(LeaveOnFoot, leave, true, on_foot)
PED_LOOP(LeaveInCar, leave, true, in_car)
#undef PED_LOOP

[[gnu::noinline]] int32_t ChoiceOne(const bench::WorldVehicleLoop& l, int n) {
  bench::LoadAcceptableVehicle();
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += l.choice();
  return sum;
}

[[gnu::noinline]] int32_t ChoiceNone(const bench::WorldVehicleLoop& l, int n) {
  bench::LoadRejectedVehicle();
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += l.choice();
  return sum;
}

[[gnu::noinline]] int32_t ChoiceNoneOfTwelve(const bench::WorldVehicleLoop& l, int n) {
  const bench::CarsOnlyTraffic cars_only;
  bench::LoadTwelveRejectedVehicles();
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += l.choice();
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const bench::WorldVehicleLoop l = bench::PrepareWorldVehicleLoop();
  uint32_t sum = StateDirect(l, n) + StateOnFoot(l, n) + StateInCar(l, n) + DriverDirect(l, n) +
                 DriverOnFoot(l, n) + DriverInCar(l, n) + LeaveDirect(l, n) + LeaveOnFoot(l, n) +
                 LeaveInCar(l, n);
  sum += static_cast<uint32_t>(ChoiceOne(l, n) + ChoiceNone(l, n) + ChoiceNoneOfTwelve(l, n));
  std::printf("%d calls each way (%u)\n", n, sum);
  return 0;
}
