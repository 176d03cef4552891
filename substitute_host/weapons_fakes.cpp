/*
 * Stands in for the host's weapon, pickup and player information routines and for the records they
 * read. LayOutWeaponsFakes sets the starting values and places the fakes; a test then changes
 * records through the setters and runs the code under test. Several fakes log not only their
 * arguments but also the state they find, such as a slot or the player's money, so that a test can
 * check what had been changed before the call. Results come from HostResult, except for the two
 * routines that return the address of a record.
 */
#include "substitute_host/weapons_fakes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "weapons/weapon_host.h"
#include "weapons/weapon_sites.h"

namespace substitute {

namespace {

constexpr int32_t kRecordCount = 37;

struct WeaponRecords {
  alignas(16) uint8_t bytes[kRecordCount][kWeaponRecordSize] = {};
  // Kept apart from the bytes, so a type can lose its record and get it back with its model and
  // slot unchanged.
  bool missing[kRecordCount] = {};
};
WeaponRecords Records;

alignas(16) uint8_t PlayerInfo[0x100];
bool PlayerInfoMissing = false;

uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Ignores the missing flag, so the setters also work on a record that WeaponRecord currently
// hides. The type must be 0 to 36, as nothing checks it here.
int32_t& RecordField(int32_t type, uint32_t offset) {
  return host::Field<int32_t>(Records.bytes[type], offset);
}

uint8_t* HOST_PLAIN WeaponInfo(int32_t type) {
  RecordHostCall(host::kWeaponInfo, nullptr, {static_cast<uint32_t>(type)});
  return WeaponRecord(type);
}

uint32_t HOST_MEMBER GiveWeapon(void* ped, int32_t type, int32_t ammunition, int32_t third) {
  // Reads the record directly instead of through the WeaponInfo fake, which would add a call to
  // the log that the code under test never made.
  const uint8_t* record = WeaponRecord(type);
  // The slot is taken at the moment of the call, which shows a change that the caller makes only
  // for its duration. A type without a record logs 0xFFFFFFFF.
  const uint32_t record_slot =
      record ? static_cast<uint32_t>(host::Field<const int32_t>(record, host::kWeaponInfoSlot))
             : 0xFFFFFFFFu;
  RecordHostCall(
      host::kGiveWeapon, ped,
      {static_cast<uint32_t>(type), static_cast<uint32_t>(ammunition), static_cast<uint32_t>(third),
       record_slot, host::Field<uint8_t>(ped, host::kPedWeaponSlot)});
  return HostResult(host::kGiveWeapon, kGiveResult);
}

uint32_t HOST_MEMBER SelectWeaponSlot(void* ped, int32_t slot) {
  RecordHostCall(host::kSelectWeaponSlot, ped, {static_cast<uint32_t>(slot)});
  return HostResult(host::kSelectWeaponSlot, kSelectResult);
}

uint32_t HOST_MEMBER SwitchIfSet(void* object, uint32_t a, uint32_t b) {
  // The return address points just behind the call, so a test can tell which place the call came
  // from.
  RecordHostCall(host::kSwitchIfSet, object, {a, b, Bits(__builtin_return_address(0))});
  return HostResult(host::kSwitchIfSet, kSwitchSetResult);
}

uint32_t HOST_MEMBER SwitchIfClear(void* object, uint32_t a, uint32_t b) {
  RecordHostCall(host::kSwitchIfClear, object, {a, b, Bits(__builtin_return_address(0))});
  return HostResult(host::kSwitchIfClear, kSwitchClearResult);
}

uint32_t HOST_PLAIN CreatePickup(uint32_t x, uint32_t y, uint32_t z, uint32_t model, uint32_t a5,
                                 uint32_t a6, uint32_t a7, uint32_t a8, uint32_t a9) {
  // The coordinates are taken as raw 32-bit words, so the log holds exactly the bits that were
  // passed.
  RecordHostCall(host::kCreatePickup, nullptr, {x, y, z, model, a5, a6, a7, a8, a9});
  return HostResult(host::kCreatePickup, kCreateResult);
}

uint32_t HOST_PLAIN CollectPickup(uint32_t first, uint32_t second) {
  // Logging the money here tells a test whether the caller changed it before or after this call.
  RecordHostCall(host::kCollectPickup, nullptr,
                 {first, second, static_cast<uint32_t>(PlayerMoney())});
  return HostResult(host::kCollectPickup, kCollectResult);
}

// ECX arrives as the third register argument; the one stack argument is
// the caller's to remove, as in a plain call.
uint8_t* __attribute__((regparm(3))) PlayerInfoOf(uint32_t, uint32_t, void* ecx, void* argument) {
  // With regparm(3) the first three parameters travel in EAX, EDX and ECX. The two unnamed ones
  // use up EAX and EDX, so the object is found in ECX and the argument on the stack.
  RecordHostCall(host::kPlayerInfoOf, ecx, {Bits(argument)});
  return PlayerInfoMissing ? nullptr : PlayerInfo;
}

void HOST_PLAIN UnknownCallee() {
  // Placed at both the select and the switch site's address, but logged under the select routine
  // in either case.
  RecordHostCall(kSelectSiteRoutine, nullptr, {});
  ADD_FAILURE() << "the host's unknown callee of a weapon site was reached";
}

}  // namespace

uint8_t* WeaponRecord(int32_t type) {
  // The range is tested first, so missing is never indexed with a type outside 0 to 36.
  if (type < 0 || type >= kRecordCount || Records.missing[type]) return nullptr;
  return Records.bytes[type];
}
void SetWeaponRecordModel(int32_t type, int32_t model) {
  RecordField(type, host::kWeaponInfoModel) = model;
}
void SetWeaponRecordSlot(int32_t type, int32_t slot) {
  RecordField(type, host::kWeaponInfoSlot) = slot;
}
int32_t WeaponRecordSlot(int32_t type) { return RecordField(type, host::kWeaponInfoSlot); }
void SetWeaponRecordMissing(int32_t type, bool missing) { Records.missing[type] = missing; }

// Sets only the state byte, with any value; unlike SetModelLoaded of the vehicle fakes, it leaves
// the model's ready field alone.
void SetModelLoadState(int32_t model, uint8_t state) {
  host::Var<uint8_t>(host::kModelLoadStates +
                     static_cast<uint32_t>(model) * host::kModelLoadStateSize +
                     host::kModelLoadStateLoaded) = state;
}

uint8_t* PlayerInfoRecord() { return PlayerInfo; }
int32_t& PlayerMoney() { return host::Field<int32_t>(PlayerInfo, host::kPlayerMoney); }
void SetPlayerInfoMissing(bool missing) { PlayerInfoMissing = missing; }

void LayOutWeaponsFakes() {
  for (int32_t type = 0; type < kRecordCount; ++type) {
    // Type 5 gets model 305 and slot 45. Over all types, models run from 300 to 336 and slots from
    // 40 to 76, so neither can be mistaken for a type or for the other.
    SetWeaponRecordModel(type, kWeaponRecordModelBase + type);
    SetWeaponRecordSlot(type, kWeaponRecordSlotBase + type);
    Records.missing[type] = false;
  }
  // This also sets the player's money back to 0.
  std::memset(PlayerInfo, 0, sizeof PlayerInfo);
  PlayerInfoMissing = false;
  PlaceRoutine(host::kWeaponInfo, WeaponInfo);
  PlaceRoutine(host::kGiveWeapon, GiveWeapon);
  PlaceRoutine(host::kSelectWeaponSlot, SelectWeaponSlot);
  PlaceRoutine(host::kSwitchIfSet, SwitchIfSet);
  PlaceRoutine(host::kSwitchIfClear, SwitchIfClear);
  PlaceRoutine(host::kCreatePickup, CreatePickup);
  PlaceRoutine(host::kCollectPickup, CollectPickup);
  PlaceRoutine(host::kPlayerInfoOf, PlayerInfoOf);
  PlaceRoutine(kSelectSiteRoutine, UnknownCallee);
  PlaceRoutine(kSwitchSiteRoutine, UnknownCallee);
}

}  // namespace substitute
