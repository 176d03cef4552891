// The CALL sites of the weapon and pickups randomizers, with the host
// routine each one calls in the 1.0 executable.
#pragma once

#include "frame/host_sites.h"
#include "weapons/weapon_routines.h"

// The callees of the select sites and of the switch site are not known: the
// tables name one placeholder routine for each (assumed; only the CALL
// opcode at the site is checked, and the substitute host traps them).
inline constexpr uint32_t kSelectSiteRoutine = 0x63FF00;
inline constexpr uint32_t kSwitchSiteRoutine = 0x63FF10;

inline constexpr HostCallSite kWeaponCallSites[] = {
    // Give a weapon (0x4FFA30).
    {0x406CC7, host::kGiveWeapon},
    {0x429A34, host::kGiveWeapon},
    {0x429CE5, host::kGiveWeapon},
    {0x431C54, host::kGiveWeapon},
    {0x452251, host::kGiveWeapon},
    {0x4BED62, host::kGiveWeapon},
    {0x4ED773, host::kGiveWeapon},
    {0x4EF6F9, host::kGiveWeapon},
    {0x4EF79D, host::kGiveWeapon},
    {0x4FFCCA, host::kGiveWeapon},
    {0x4FFD66, host::kGiveWeapon},
    {0x50EE54, host::kGiveWeapon},
    {0x50F24B, host::kGiveWeapon},
    {0x5B897A, host::kGiveWeapon},
    {0x5B89CE, host::kGiveWeapon},
    {0x5D49B3, host::kGiveWeapon},
    {0x60336B, host::kGiveWeapon},
    {0x60343B, host::kGiveWeapon},
    {0x603F64, host::kGiveWeapon},
    {0x630090, host::kGiveWeapon},
    // Make a character hold a weapon type.
    {0x4440D5, kSelectSiteRoutine},
    {0x45241A, kSelectSiteRoutine},
    {0x452440, kSelectSiteRoutine},
    {0x4EB761, kSelectSiteRoutine},
    {0x452259, kSelectSiteRoutine},
    {0x4EC234, kSelectSiteRoutine},
    {0x4EC2DB, kSelectSiteRoutine},
    {0x4ED63D, kSelectSiteRoutine},
    {0x4ED7DD, kSelectSiteRoutine},
    {0x4ED84E, kSelectSiteRoutine},
    {0x4ED8C8, kSelectSiteRoutine},
    {0x4EF461, kSelectSiteRoutine},
    {0x4EF7A5, kSelectSiteRoutine},
    {0x4F5AF3, kSelectSiteRoutine},
    {0x4FF688, kSelectSiteRoutine},
    {0x4FF70A, kSelectSiteRoutine},
    {0x4FF769, kSelectSiteRoutine},
    {0x4FF8F4, kSelectSiteRoutine},
    {0x50F254, kSelectSiteRoutine},
    {0x51C841, kSelectSiteRoutine},
    {0x51C85B, kSelectSiteRoutine},
    {0x520B30, kSelectSiteRoutine},
    {0x534472, kSelectSiteRoutine},
    {0x53B70B, kSelectSiteRoutine},
    {0x53B9C8, kSelectSiteRoutine},
    {0x5D49D3, kSelectSiteRoutine},
    {0x603493, kSelectSiteRoutine},
    {0x603FBC, kSelectSiteRoutine},
    {0x6300BB, kSelectSiteRoutine},
    // The switch between two host routines.
    {0x5D4DBA, kSwitchSiteRoutine},
};
static_assert(std::size(kWeaponCallSites) == 50);

// The give sites are the table's first 20 rows, the select sites the next 29.
constexpr size_t kGiveSiteCount = 20;
constexpr size_t kSelectSiteCount = 29;
constexpr uint32_t kWeaponSwitchSite = 0x5D4DBA;

inline constexpr HostCallSite kPickupCallSites[] = {
    // Create a pickup (0x4418C0).
    {0x4561CC, host::kCreatePickup},
    {0x4564E3, host::kCreatePickup},
    {0x457E99, host::kCreatePickup},
    {0x45B8BA, host::kCreatePickup},
    {0x60823C, host::kCreatePickup},
    {0x51C7C9, host::kCreatePickup},
    {0x62EAE3, host::kCreatePickup},
    {0x62EC20, host::kCreatePickup},
    {0x62FBD3, host::kCreatePickup},
    // The pickup of a dead character's weapon.
    {0x43E143, host::kCreatePickup},
    // The player collects a pickup (0x43D910).
    {0x440D6D, host::kCollectPickup},
    {0x440E7A, host::kCollectPickup},
    {0x441070, host::kCollectPickup},
};
static_assert(std::size(kPickupCallSites) == 13);

constexpr size_t kPickupCreateSiteCount = 9;
constexpr uint32_t kWeaponDropSite = 0x43E143;
constexpr size_t kPickupCollectFirstRow = 10;
