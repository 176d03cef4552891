// Every instruction of the host that some installer may rewrite, gathered
// from the subsystems' own tables. The edition check reads the CALL sites;
// the substitute host and the Wine check lay them out from the same tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "autosave/autosave_sites.h"
#include "characters/character_sites.h"
#include "colours/colour_sites.h"
#include "credits/credits_sites.h"
#include "frame/host_sites.h"
#include "missions/mission_sites.h"
#include "replays/replay_sites.h"
#include "vehicles/vehicle_sites.h"
#include "vehicles/world_vehicle_sites.h"
#include "voice/voice_sites.h"
#include "weapons/weapon_sites.h"

// Each subsystem's CALL sites, in the order of the wiring table.
inline constexpr std::span<const HostCallSite> kCallSiteTables[] = {
    kScriptVehicleCallSites,
    kRcCallSites,       // RC toys
    kParkedCallSites,   // parked vehicles
    kTrafficCallSites,  // traffic, police cars, roadblocks, RC characters
    kWeaponCallSites,
    kColourCallSites,
    kVoiceCallSites,
    kPickupCallSites,
    kCharacterCallSites,
    kMissionCallSites,
    kCreditsCallSites,
    kAutosaveCallSites,
};

// The routines that some tables name in place of a host routine they do not
// know: the substitute hosts put traps there, and only the CALL opcode at
// such a site says anything about the executable.
inline constexpr uint32_t kStandInRoutines[] = {
    kSelectSiteRoutine,
    kSwitchSiteRoutine,
    kTextLookupStandIn,
    world_vehicles::kUnnamedRoutine,
};

// Host addresses written at start-up that are not redirected CALL sites:
// byte patches and the entries of routines replaced by a JMP. One table per
// subsystem that has any.
inline constexpr std::span<const uint32_t> kOtherPatchTables[] = {
    kScriptVehicleOtherPatches,
    kReplayOtherPatches,
    kColourOtherPatches,
};

// The CALL sites patched whatever the configuration says: the script
// vehicles' and traffic's always-on fixes and the civilian model fix.
inline constexpr auto kAlwaysPatchedSites = [] {
  constexpr std::span<const HostCallSite> kTails[] = {
      std::span(kScriptVehicleCallSites).subspan(kFirstAlwaysScriptVehicleSite),
      std::span(kTrafficCallSites).subspan(kFirstAlwaysTrafficSite),
  };
  std::array<uint32_t, std::size(kScriptVehicleCallSites) - kFirstAlwaysScriptVehicleSite +
                           std::size(kTrafficCallSites) - kFirstAlwaysTrafficSite +
                           std::size(kCivilianFixSites)>
      sites{};
  size_t n = 0;
  for (std::span<const HostCallSite> tail : kTails)
    for (const HostCallSite& s : tail) sites[n++] = s.site;
  for (uint32_t site : kCivilianFixSites) sites[n++] = site;
  return sites;
}();

inline constexpr size_t kListedCallSiteCount = [] {
  size_t n = 0;
  for (std::span<const HostCallSite> table : kCallSiteTables) n += table.size();
  return n;
}();

// Every instruction some installer may write: the bound of start-up's writes.
inline constexpr size_t kListedInstructionCount = [] {
  size_t n = kListedCallSiteCount;
  for (std::span<const uint32_t> table : kOtherPatchTables) n += table.size();
  return n;
}();

// All listed CALL sites in one array.
inline constexpr std::array<HostCallSite, kListedCallSiteCount> kListedCallSites = [] {
  std::array<HostCallSite, kListedCallSiteCount> all{};
  size_t n = 0;
  for (std::span<const HostCallSite> table : kCallSiteTables)
    for (const HostCallSite& s : table) all[n++] = s;
  return all;
}();

// A site listed twice would be redirected by two features, one silently
// undoing the other.
static_assert(
    [] {
      for (size_t i = 0; i < kListedCallSiteCount; ++i)
        for (size_t j = i + 1; j < kListedCallSiteCount; ++j)
          if (kListedCallSites[i].site == kListedCallSites[j].site) return false;
      return true;
    }(),
    "a CALL site is listed twice");
