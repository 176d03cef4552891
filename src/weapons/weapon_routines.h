// Host routines, fields and variables that only the weapon and pickups
// randomizers use, at their fixed 1.0 addresses. Plain data: the site tables
// include it, and the companion tool reads those tables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// Weapons.
// A weapon type's information record, assumed: plain call, the type as one
// 32-bit argument, returns the record's address (null when there is none).
constexpr uint32_t kWeaponInfo = 0x5D5710;
// Gives a weapon: member on a CPed (type, ammunition, third), removes them.
// The three arguments are assumed to be 32-bit values.
constexpr uint32_t kGiveWeapon = 0x4FFA30;
// Makes the weapon in a slot the current one, assumed: member on a CPed, the
// slot as one 32-bit argument, removes it, 32-bit result.
constexpr uint32_t kSelectWeaponSlot = 0x4FF900;
constexpr uint32_t kSwitchFlag = 0x7DB88C;     // variable, 32-bit
constexpr uint32_t kSwitchIfSet = 0x5C6A20;    // routine, call form unknown
constexpr uint32_t kSwitchIfClear = 0x5C69D0;  // routine, call form unknown

constexpr uint32_t kWeaponInfoModel = 0x54;  // int32 of a weapon record
constexpr uint32_t kWeaponInfoSlot = 0x60;   // int32 of a weapon record
constexpr uint32_t kPedWeaponSlot = 0x504;   // uint8 of a CPed, the current slot
constexpr uint16_t kNoModel = 0xFFFF;        // a CPed's model index when it has none

// Pickups.
// Creates a pickup: plain (x, y, z, model, five more 32-bit values).
// Its result is assumed to be a 32-bit value.
constexpr uint32_t kCreatePickup = 0x4418C0;
// The player collects a pickup: plain (first, second); its result is assumed
// to be a 32-bit value.
constexpr uint32_t kCollectPickup = 0x43D910;
// The player-information record of a character, or null. Its call form is
// assumed: ECX = the character and the character as one stack argument.
constexpr uint32_t kPlayerInfoOf = 0x531D40;
// The money of a player-information record: assumed a signed 32-bit value.
constexpr uint32_t kPlayerMoney = 0xA0;

}  // namespace host
