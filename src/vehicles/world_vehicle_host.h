// Host items that only the RC, parked-vehicle and traffic randomizers use:
// routines of the 1.0 executable with their call forms, and object fields.
#pragma once

#include <cstdint>

#include "vehicles/vehicle_host.h"

namespace world_vehicles {

// Routines. Every 32-bit result named here comes back in EAX and is passed
// on unchanged (assumed for each of them).
constexpr uint32_t kCreateRcVehicle = 0x442020;     // plain (x, y, z, w floats, model), 32-bit
constexpr uint32_t kProcessGenerator = 0x5A71C0;    // member on a generator record, 32-bit
constexpr uint32_t kCreateCharacter = 0x53B600;     // plain (type, model, c, d), 32-bit
constexpr uint32_t kPoliceVehicleSetUp = 0x419BB0;  // plain (vehicle), 32-bit
constexpr uint32_t kPlaceVehicle = 0x4DB3F0;        // plain (vehicle), 32-bit
constexpr uint32_t kGuardedRoutine = 0x4DF8F0;      // member on an object, 32-bit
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
constexpr uint32_t kUnnamedRoutine = 0x63FF00;

// The character's virtual operation at +0x2C of its table of virtual
// operations: slot 11, a member call whose three floats (a position by
// value, 12 bytes) the callee removes (assumed).
constexpr unsigned kMoveToSlot = 0x2C / 4;

// Fields.
constexpr uint32_t kPedVehicle = 0x3A8;         // CVehicle* of a CPed, or null
constexpr uint32_t kPedInVehicle = 0x3AC;       // byte of a CPed
constexpr uint32_t kVehicleStatus = 0x50;       // byte; the low three bits are kept
constexpr uint32_t kPoliceVehicleMode = 0x230;  // int32 of a vehicle
constexpr uint32_t kGeneratorModel = 0x00;      // int32 of a parked-vehicle generator

// The class the host itself builds at each construction site of these
// randomizers: an automobile (assumed). A model that passes none of the
// class tests is built with this constructor.
constexpr uint32_t kSiteConstructor = host::kAutomobileConstructor;

// The host's vehicle constructors write the model they are given into
// +0x5C of the object, which the traffic constructor reads afterwards
// (assumed).

}  // namespace world_vehicles
