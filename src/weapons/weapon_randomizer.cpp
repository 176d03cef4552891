// The host's weapon gifts to characters other than the player, the weapon
// they are then made to hold, and one switch between two host routines.
#include <cstdint>

#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "weapons/weapon_groups.h"
#include "weapons/weapon_host.h"
#include "weapons/weapon_sites.h"
#include "weapons/weapons_randomizer.h"

// Tests the host variable 0x7DB88C and continues in 0x5C6A20 (non-zero) or
// 0x5C69D0 (zero). The routines' call forms are not known, so this touches
// no register but the flags and leaves the return address and every
// argument where the host's call put them: the chosen routine returns
// straight to the host. The jump goes through a pushed absolute address so
// that it needs no relocation in either build; only the word below the
// stack pointer, which no caller owns, is written.
extern "C" void WeaponSiteSwitch() asm("hqx_weapon_site_switch");
asm(R"(
    .text
    .globl hqx_weapon_site_switch
hqx_weapon_site_switch:
    cmpl $0, 0x7DB88C
    jne 1f
    pushl $0x5C69D0
    ret
1:
    pushl $0x5C6A20
    ret
)");
static_assert(host::kSwitchFlag == 0x7DB88C && host::kSwitchIfSet == 0x5C6A20 &&
              host::kSwitchIfClear == 0x5C69D0);

namespace {

using host::CPed;

// A type's weapon information record, or null; never asks the host about a
// type outside 0..36.
uint8_t* WeaponRecord(int32_t type) {
  if (type < 0 || type > kLastWeaponType) return nullptr;
  return host::CallPlain<uint8_t*>(host::kWeaponInfo, type);
}

int32_t& RecordSlot(uint8_t* record) { return host::Field<int32_t>(record, host::kWeaponInfoSlot); }

uint8_t& CurrentSlot(CPed* ped) { return host::Field<uint8_t>(ped, host::kPedWeaponSlot); }

bool IsPlayer(CPed* ped) { return host::CallMember<uint8_t>(host::kIsPlayer, ped) != 0; }

void GiveUnchanged(CPed* ped, int32_t type, int32_t ammunition, int32_t third) {
  host::CallMember<void>(host::kGiveWeapon, ped, type, ammunition, third);
}

// Loads the model of a weapon record when the host shows it not loaded. A
// record without a model (negative index) or with one beyond the host's
// tables is left to the host's own handling of the give.
void EnsureWeaponModel(const uint8_t* record) {
  const int32_t model = host::Field<const int32_t>(record, host::kWeaponInfoModel);
  if (!IsModelLoaded(model)) LoadModelNow(model);
}

// Replaces the host's weapon gift 0x4FFA30 at the give sites: a character
// other than the player gets a random type, in the slot of the type asked
// for, and holds it. Returns the type given.
int32_t HOST_MEMBER GiveWeaponCall(CPed* ped, int32_t type, int32_t ammunition, int32_t third) {
  if (IsPlayer(ped) || static_cast<uint16_t>(host::EntityModel(ped)) == host::kNoModel) {
    GiveUnchanged(ped, type, ammunition, third);
    return type;
  }
  uint8_t* requested = WeaponRecord(type);
  if (requested == nullptr) {
    GiveUnchanged(ped, type, ammunition, third);
    return type;
  }
  const int32_t given =
      DrawWeaponType(RandomEngine, WeaponConfig.ReduceMeleeWeapons,
                     {WeaponConfig.AllowTearGas, WeaponConfig.AllowRocketMissile});
  uint8_t* record = WeaponRecord(given);
  if (record == nullptr) {
    GiveUnchanged(ped, type, ammunition, third);
    return type;
  }
  EnsureWeaponModel(record);
  const int32_t requested_slot = RecordSlot(requested);
  const int32_t own_slot = RecordSlot(record);
  RecordSlot(record) = requested_slot;
  host::CallMember<void>(host::kGiveWeapon, ped, given, ammunition, third);
  CurrentSlot(ped) = static_cast<uint8_t>(requested_slot);
  RecordSlot(record) = own_slot;
  return given;
}

// Replaces the host's request at the select sites that a character hold a
// weapon type: ordinary characters keep the slot of the weapon they were
// last given; the player in two scripts holds the pistol's slot for type 3.
uint32_t HOST_MEMBER SelectWeaponCall(CPed* ped, int32_t type) {
  uint8_t* requested = WeaponRecord(type);
  int32_t slot = CurrentSlot(ped);
  const uint16_t model_after = static_cast<uint16_t>(host::EntityModel(ped)) + 1u;
  if (requested != nullptr && model_after <= 5) {
    slot = RecordSlot(requested);
    if (type == 3 && (host::RunningScriptIs("bankjo2") || host::RunningScriptIs("range")) &&
        IsPlayer(ped)) {
      if (uint8_t* pistol = WeaponRecord(17)) slot = RecordSlot(pistol);
    }
  }
  return host::CallMember<uint32_t>(host::kSelectWeaponSlot, ped, slot);
}

}  // namespace

void InstallWeaponRandomizer() {
  if (!WeaponConfig.WeaponRandomizer) return;
  RedirectCall(ListedSites(kWeaponCallSites, 0, kGiveSiteCount), GiveWeaponCall);
  RedirectCall(ListedSites(kWeaponCallSites, kGiveSiteCount, kSelectSiteCount), SelectWeaponCall);
  RedirectCall(ListedSite(kWeaponCallSites, kWeaponSwitchSite), WeaponSiteSwitch);
}
