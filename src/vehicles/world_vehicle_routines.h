// The host routines that the RC, parked-vehicle and traffic sites call in
// the 1.0 executable, with their call forms. Plain data: the site tables
// include it, and the companion tool reads those tables.
#pragma once

#include <cstdint>

#include "host/host_routines.h"

namespace world_vehicles {

// Routines. Every 32-bit result named here comes back in EAX and is passed
// on unchanged (assumed for each of them).
constexpr uint32_t kCreateRcVehicle = 0x442020;         // plain (x, y, z, w floats, model), 32-bit
constexpr uint32_t kProcessGenerator = 0x5A71C0;        // member on a generator record, 32-bit
constexpr uint32_t kCreateCharacter = 0x53B600;         // plain (type, model, c, d), 32-bit
constexpr uint32_t kPoliceVehicleSetUp = 0x419BB0;      // plain (vehicle), 32-bit
constexpr uint32_t kPlaceVehicle = host::kPlaceEntity;  // plain (vehicle), 32-bit
constexpr uint32_t kGuardedRoutine = 0x4DF8F0;          // member on an object, 32-bit
// 0x5B7D90 is a member call on the vehicle with one 32-bit argument that
// the callee removes; its result is ignored (assumed).
constexpr uint32_t kPoliceVehicleExtras = 0x5B7D90;

// Routines of a character's vehicle state, member calls on the CPed with
// no stack argument unless said otherwise.
constexpr uint32_t kLeaveVehicleState = 0x516960;
constexpr uint32_t kDriverState = 0x517BA0;
constexpr uint32_t kVehicleState = 0x518250;
constexpr uint32_t kPassengerOfRc = 0x5179D0;
// Member on the CPed with the vehicle as its one stack argument, removed
// by the callee (assumed).
constexpr uint32_t kTakeWheel = 0x4EF8B0;
constexpr uint32_t kEnterVehicle = 0x516C60;  // member on the CPed (vehicle, flag)

// The host reads only AL of a byte answer such as TrafficModelTest's, and
// byte results it gives (0x4F4930, the class tests) carry junk above AL
// (assumed).

// The sites whose original routine the plug-in never calls (its handlers
// replace the call entirely) list this placeholder instead of a host
// routine; the substitute hosts put a trap there.
constexpr uint32_t kUnnamedRoutine = 0x63FF20;

}  // namespace world_vehicles
