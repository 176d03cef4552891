// Fakes of the host routines that only the RC, parked-vehicle and traffic
// randomizers call.
#pragma once

#include <cstdint>

namespace substitute {

// Recording fakes, each returning HostResult(routine) (0 unless a test set
// another result):
//   0x442020 plain (x, y, z, w, model): the floats recorded as their bits.
//   0x5A71C0 member on a generator: records the generator's model as it is
//     during the call, as its one argument.
//   0x53B600 plain (type, model, c, d).
//   0x419BB0 plain (vehicle): records the vehicle and the model it has
//     during the call.
//   0x5B7D90 member on a vehicle (one argument).
//   0x4DF8F0 member on an object.
//   0x516960, 0x517BA0, 0x518250, 0x5179D0 member on a ped; 0x4EF8B0 member
//     on a ped (vehicle); 0x516C60 member on a ped (vehicle, flag).
// The sites whose original routine no handler calls reach a trap that fails
// the test.
void LayOutWorldVehicleFakes();

// A generator record as the host keeps it: the model first.
struct alignas(16) GeneratorRecord {
  int32_t model = 0;
  uint8_t rest[0x40] = {};
};

}  // namespace substitute
