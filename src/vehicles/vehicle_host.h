// Host facts of the vehicle randomizers: routines, variables and fields of
// the 1.0 executable that only this subsystem uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/host_routines.h"

namespace host {

// Class tests: plain (model), byte result; only AL carries the answer (assumed).
constexpr uint32_t kIsBikeModel = 0x55F4E0;
constexpr uint32_t kIsBoatModel = 0x55F540;
constexpr uint32_t kIsAutomobileModel = 0x55F510;

// In-place constructors: member on the object memory (model, creator),
// removing both; their EAX is not used (assumed).
// Each builds its bases and class table itself on raw memory (assumed).
constexpr uint32_t kBoatConstructor = 0x5A6470;
constexpr uint32_t kPlaneConstructor = 0x5B2B50;
constexpr uint32_t kHeliConstructor = 0x5AF7F0;
constexpr uint32_t kBikeConstructor = 0x615740;
constexpr uint32_t kAutomobileConstructor = 0x59E620;
// A construction site's memory holds any of the five classes (assumed).

// Passengers besides the driver: plain (model), 32-bit result.
constexpr uint32_t kModelPassengers = 0x578A70;
// A test on the player's vehicle: member on a CVehicle, no argument; byte in AL (assumed).
constexpr uint32_t kVehicleTest5B8520 = 0x5B8520;
// Records a script condition's result: member on a script (result), removes
// The world grid routine: plain (x, y, z as floats, d, e); byte in AL (assumed).
constexpr uint32_t kGridRoutine = 0x5C2C80;
// Member on an object, no argument; its EAX is not used (assumed).
constexpr uint32_t kObjectRoutine = 0x585E60;

// Variables.
constexpr uint32_t kLoadedVehicles = 0x860F38;      // int32 model indices
constexpr uint32_t kLoadedVehicleCount = 0xA10858;  // int32
// A longer length is read as this many.
// At most one entry per vehicle model (assumed capacity).
constexpr size_t kLoadedVehicleCapacity = 107;
constexpr uint32_t kConditionByte = 0xA10B63;    // cleared before each condition result
constexpr uint32_t kVehicleFlagByte = 0x59EF9A;  // code byte written as 1 at start-up

// Fields of a vehicle model information record (models 130..236); a null
// pointer means the model has no record.
constexpr uint32_t kModelInfoKind = 0x19;          // byte, 6 = vehicle
constexpr uint32_t kModelInfoVehicleClass = 0x3C;  // int32, 3 = helicopter, 4 = plane
constexpr uint8_t kModelKindVehicle = 6;
constexpr int32_t kVehicleClassHeli = 3;
constexpr int32_t kVehicleClassPlane = 4;

// The object field that ObjectGuardCall tests.
constexpr uint32_t kObjectGuardField = 0x3DC;  // uint32

}  // namespace host
