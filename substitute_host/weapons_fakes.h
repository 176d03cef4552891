// Fakes of the host routines and data that the weapon and pickups
// randomizers use.
#pragma once

#include <cstdint>

namespace substitute {

// 37 weapon information records, one per type 0..36, behind the fake of
// 0x5D5710 (plain, the type; the record's address, null outside 0..36 or
// for a type set to have none). Each record's model (int32 at +0x54) starts
// at kWeaponRecordModelBase + type and its slot (int32 at +0x60) at
// kWeaponRecordSlotBase + type.
constexpr int32_t kWeaponRecordModelBase = 300;
constexpr int32_t kWeaponRecordSlotBase = 40;
constexpr uint32_t kWeaponRecordSize = 0x70;
uint8_t* WeaponRecord(int32_t type);
void SetWeaponRecordModel(int32_t type, int32_t model);
void SetWeaponRecordSlot(int32_t type, int32_t slot);
int32_t WeaponRecordSlot(int32_t type);
void SetWeaponRecordMissing(int32_t type, bool missing);

// Sets the loading-state byte of `model` in the host's array at 0x94DDD0.
void SetModelLoadState(int32_t model, uint8_t state);

// Recording fakes, each returning HostResult(routine, its default):
//   0x4FFA30 member (type, ammunition, third), removes 12: records ECX and
//     the three arguments, then the slot in the record of the given type
//     and the character's slot byte (+0x504) at the time of the call.
//     Default result kGiveResult.
//   0x4FF900 member (slot), removes 4: records ECX and the slot. Default
//     kSelectResult.
//   0x5C6A20 and 0x5C69D0 member (two 32-bit arguments), remove 8: record
//     ECX, the two arguments and the return address. Defaults
//     kSwitchSetResult, kSwitchClearResult.
//   0x4418C0 plain (nine arguments): records them. Default kCreateResult.
//   0x43D910 plain (first, second): records them and the money of the
//     player-information record at the time of the call. Default
//     kCollectResult.
//   0x531D40 ECX = character and one stack argument that the caller
//     removes: records ECX and the argument; returns PlayerInfoRecord(), or
//     null after SetPlayerInfoMissing(true).
// The placeholder callees of the select and switch sites fail the test.
constexpr uint32_t kGiveResult = 0x61BE0001;
constexpr uint32_t kSelectResult = 0x5E1E0002;
constexpr uint32_t kSwitchSetResult = 0x5E70003;
constexpr uint32_t kSwitchClearResult = 0x5C10004;
constexpr uint32_t kCreateResult = 0xC7EA0005;
constexpr uint32_t kCollectResult = 0xC011006;
uint8_t* PlayerInfoRecord();
int32_t& PlayerMoney();
void SetPlayerInfoMissing(bool missing);

}  // namespace substitute
