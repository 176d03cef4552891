// Host items that only the RC, parked-vehicle and traffic randomizers use:
// routines of the 1.0 executable with their call forms, and object fields.
#pragma once

#include <cstdint>

#include "host/host_items.h"
#include "vehicles/vehicle_host.h"
#include "vehicles/world_vehicle_routines.h"

namespace world_vehicles {

// The character's virtual operation at +0x2C of its table of virtual
// operations: slot 11, a member call whose three floats (a position by
// value, 12 bytes) the callee removes (assumed).
constexpr unsigned kMoveToSlot = 0x2C / 4;

// Fields.
constexpr uint32_t kPedVehicle = 0x3A8;         // CVehicle* of a CPed, or null
using host::kPedInVehicle;                      // byte of a CPed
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
