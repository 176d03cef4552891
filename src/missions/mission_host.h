// Host facts of the mission randomizer and its fixes: routines, variables
// and fields of the 1.0 executable that only this subsystem uses.
#pragma once

#include <cstdint>

namespace host {

// Script machine.
constexpr uint32_t kStartThread = 0x450270;  // plain (position), thread

// Script file: each mission's code starts at the byte offset in this table.
constexpr uint32_t kMissionFileOffsets = 0x7DBED8;  // int32 per mission number
constexpr uint32_t kSetBaseFolder = 0x48E090;       // plain (text)
constexpr uint32_t kSeekFile = 0x48DEE0;            // plain (handle, offset, origin), unused result
constexpr uint32_t kReadFile = 0x48DF50;            // plain (handle, buffer, n), bytes read

// Area and scene.
constexpr uint32_t kArea = 0x978810;            // int32
constexpr uint32_t kSetAreaRoutine = 0x40DAA0;  // plain (area or level)
constexpr uint32_t kAreaZeroFirst = 0x567AF0;   // plain (1)
constexpr uint32_t kAreaZeroSecond = 0x4CE9E0;  // plain (0)
constexpr uint32_t kSceneClear = 0x4167F0;      // plain ()
constexpr uint32_t kSceneAt = 0x62A140;         // plain (position*)
constexpr uint32_t kSceneLoadAt = 0x40A050;     // plain (position*)
constexpr uint32_t kSceneRequestAt = 0x40AF60;  // plain (position*)
constexpr uint32_t kLevelLoad = 0x40E260;       // plain (level)
constexpr uint32_t kSceneStreamAt = 0x40AF30;   // plain (position*)

// Player.
constexpr uint32_t kLeaveVehicle = 0x512440;   // member on the ped (1)
constexpr uint32_t kPedStateReset = 0x50CCF0;  // member on the ped
constexpr uint32_t kPedOnFoot = 0x5381F0;      // member on the ped
constexpr uint32_t kVehicleDriver = 0x1A8;     // uint32 field of a vehicle
constexpr uint32_t kVehicleFlags = 0x1FC;      // byte field of a vehicle

// Camera.
constexpr uint32_t kCamera = 0x7E4688;
// Member on the camera, two 32-bit stack arguments that the routine removes:
// the duration in milliseconds and the direction (1), both passed as int32.
constexpr uint32_t kCameraFade = 0x46FBCB;

// The host's object and vehicle pools (a pointer to the pool each) and the
// size of one entry of each.
constexpr uint32_t kObjectPool = 0x94DBE0;
constexpr uint32_t kVehiclePool = 0xA0FDE4;
constexpr uint32_t kObjectEntrySize = 0x1A0;
constexpr uint32_t kVehicleEntrySize = 0x5DC;

}  // namespace host
