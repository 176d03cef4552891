// Fakes of the host routines, pools and script commands that only the
// mission fixes use.
#pragma once

#include <cstdint>
#include <vector>

#include "missions/mission_host.h"

namespace substitute {

// The host's object and vehicle pools, in place behind their host
// variables (0x94DBE0, 0xA0FDE4) from LayOutFixFakes on; every slot starts
// free.
enum class Pool { kObjects, kVehicles };
constexpr int kPoolSlots = 16;
constexpr uint32_t kObjectPoolVariable = host::kObjectPool;
constexpr uint32_t kVehiclePoolVariable = host::kVehiclePool;

// Puts an entity of `model` at (x, y, z) into the first free slot of `pool`;
// null when the pool is full.
void* AddToPool(Pool pool, int16_t model, float x, float y, float z);
void* PoolEntity(Pool pool, int slot);
bool PoolSlotInUse(Pool pool, int slot);
void FreePoolSlot(Pool pool, int slot);
// The script handle of a pool entity, as host 0x4BFFA0 (objects) and
// 0x4BFFE0 (vehicles) return it; -1 for anything else.
int32_t PoolHandle(Pool pool, const void* entity);

// Recording fakes, each returning HostResult(routine) unless said otherwise:
// 0x4F58C0, 0x42ADF0, 0x4BBC10, 0x4BFF80, 0x4DB3F0, 0x4DB310, 0x407DB0,
// 0x46BB24, 0x4BEF70 (no result), the box tests 0x435AE0 and 0x435980, and
// 0x4069D0, 0x4ADBE0, 0x5FC540, 0x5FA5B0 (no result). 0x4BFFE0 and
// 0x4BFFA0 return PoolHandle. 0x4AB060 returns PlayerStateObject() unless a
// test set another result. The camera's 0x46BA72 and 0x46A494 record each
// point passed by address as the bits of its x, y, z. 0x4F4930 (is the
// player) returns 1 in AL for the character that 0x4BC120 reports, with junk
// in the upper bits of EAX.
void* PlayerStateObject();

// What 0x4DB3F0 saw of each entity it placed, in order: its z and the byte
// at +0x50.
struct EntityPlacement {
  float z;
  uint8_t status;
};
std::vector<EntityPlacement>& EntityPlacements();

// The fix commands' fakes also note each command they run in the host call
// log, under this pseudo-routine, so that tests see one sequence of host
// calls and commands. The arguments are the values' bits.
constexpr uint32_t CommandEntry(uint16_t opcode) { return 0xC0DE0000u | opcode; }

}  // namespace substitute
