// The CALL sites of the weapon and pickups randomizers, with the host
// routine each one calls in the 1.0 executable.
#pragma once

#include "frame/host_sites.h"

// The callees of the select sites and of the switch site are not known: the
// tables name one placeholder routine for each (assumed; only the CALL
// opcode at the site is checked, and the substitute host traps them).
inline constexpr uint32_t kSelectSiteRoutine = 0x63FF00;
inline constexpr uint32_t kSwitchSiteRoutine = 0x63FF10;

inline constexpr HostCallSite kWeaponCallSites[] = {
    // Give a weapon (0x4FFA30).
    {0x406CC7, 0x4FFA30},
    {0x429A34, 0x4FFA30},
    {0x429CE5, 0x4FFA30},
    {0x431C54, 0x4FFA30},
    {0x452251, 0x4FFA30},
    {0x4BED62, 0x4FFA30},
    {0x4ED773, 0x4FFA30},
    {0x4EF6F9, 0x4FFA30},
    {0x4EF79D, 0x4FFA30},
    {0x4FFCCA, 0x4FFA30},
    {0x4FFD66, 0x4FFA30},
    {0x50EE54, 0x4FFA30},
    {0x50F24B, 0x4FFA30},
    {0x5B897A, 0x4FFA30},
    {0x5B89CE, 0x4FFA30},
    {0x5D49B3, 0x4FFA30},
    {0x60336B, 0x4FFA30},
    {0x60343B, 0x4FFA30},
    {0x603F64, 0x4FFA30},
    {0x630090, 0x4FFA30},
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
    {0x4561CC, 0x4418C0},
    {0x4564E3, 0x4418C0},
    {0x457E99, 0x4418C0},
    {0x45B8BA, 0x4418C0},
    {0x60823C, 0x4418C0},
    {0x51C7C9, 0x4418C0},
    {0x62EAE3, 0x4418C0},
    {0x62EC20, 0x4418C0},
    {0x62FBD3, 0x4418C0},
    // The pickup of a dead character's weapon.
    {0x43E143, 0x4418C0},
    // The player collects a pickup (0x43D910).
    {0x440D6D, 0x43D910},
    {0x440E7A, 0x43D910},
    {0x441070, 0x43D910},
};
static_assert(std::size(kPickupCallSites) == 13);

constexpr size_t kPickupCreateSiteCount = 9;
constexpr uint32_t kWeaponDropSite = 0x43E143;
constexpr size_t kPickupCollectFirstRow = 10;
