// The player in the substitute host: fake character and vehicle objects and
// the host routines that report and move them.
#pragma once

#include <cstdint>

#include "host/host_items.h"
#include "missions/mission_host.h"

namespace substitute {

// Fake entities are zero-filled, large enough for every field of a ped or a
// vehicle that the plug-in touches, and live until the process ends. Their
// table of virtual methods has kEntityVirtualSlots slots: slot 11 (member
// call, x, y, z as floats) records kEntityMoved on the entity with the
// three floats' bits and writes the position at +0x34, +0x38, +0x3C; any
// other slot fails the test.
constexpr uint32_t kEntitySize = 0x600;
constexpr uint32_t kEntityVirtualSlots = 16;
constexpr uint32_t kEntityMoved = 0xFFFF000B;  // the recorded "routine" of slot 11
void* NewEntity(int16_t model = 0);

// Fields of the fakes that the player routines below read and write.
using host::kPedInVehicle;   // byte of a ped, non-zero while it drives
using host::kVehicleDriver;  // uint32 of a vehicle, its driver
using host::kVehicleFlags;   // byte of a vehicle

// The player's character and vehicle, either may be null. With both, the
// character drives the vehicle: its 0x3AC byte is 1 and the vehicle's
// driver field points to it.
void SetPlayer(void* character, void* vehicle);
// The character SetPlayer set, read without a call of the host.
void* CurrentCharacter();

// Host routines, each recording its call:
//   0x4BC120 () -> the character, or null.
//   0x4BC1E0 () -> the vehicle while the character drives it (or while
//     there is no character), else null.
//   0x4BC1B0 () -> the vehicle while 0x4BC1E0 reports it, else the character.
//   0x512440 member on a ped (one 32-bit argument), 0x50CCF0 and 0x5381F0
//     member on a ped (no argument): record only.
using host::kLeaveVehicle;
using host::kPedOnFoot;
using host::kPedStateReset;
using host::kPlayerCharacter;
using host::kPlayerEntity;
using host::kPlayerVehicle;

// Places the routines above; LayOutScriptHost calls it.
void LayOutPlayerHost();

}  // namespace substitute
