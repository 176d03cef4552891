// Every instruction of the host that some installer may rewrite, gathered
// from the subsystems' own tables. The edition check reads the CALL sites;
// the substitute host and the Wine check lay them out from the same tables.
#pragma once

#include <algorithm>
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
    kRcCallSites,           // RC toys
    kParkedCallSites,       // parked vehicles
    kTrafficCallSites,      // traffic, police cars, roadblocks
    kRcCharacterCallSites,  // characters kept out of RC vehicles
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
// vehicles' and traffic's always-on fixes, the RC characters and the
// civilian model fix.
inline constexpr auto kAlwaysPatchedSites = [] {
  constexpr std::span<const HostCallSite> kTails[] = {
      std::span(kScriptVehicleCallSites).subspan(kFirstAlwaysScriptVehicleSite),
      std::span(kTrafficCallSites).subspan(kFirstAlwaysTrafficSite),
      kRcCharacterCallSites,
  };
  std::array<uint32_t, std::size(kScriptVehicleCallSites) - kFirstAlwaysScriptVehicleSite +
                           std::size(kTrafficCallSites) - kFirstAlwaysTrafficSite +
                           std::size(kRcCharacterCallSites) + std::size(kCivilianFixSites)>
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

// Every listed instruction's address, CALL sites and other patches, in
// address order.
inline constexpr std::array<uint32_t, kListedInstructionCount> kListedInstructions = [] {
  std::array<uint32_t, kListedInstructionCount> all{};
  size_t n = 0;
  for (const HostCallSite& s : kListedCallSites) all[n++] = s.site;
  for (std::span<const uint32_t> table : kOtherPatchTables)
    for (uint32_t a : table) all[n++] = a;
  std::sort(all.begin(), all.end());
  return all;
}();

// The most bytes an installer writes at a listed instruction (a CALL or JMP
// rel32, five NOPs); a byte patch writes fewer but is given as much room.
inline constexpr uint32_t kListedInstructionBytes = 5;

// True when each of `addresses` (in address order) lies at least
// kListedInstructionBytes after the one before: no two instructions overlap
// and none is listed twice.
constexpr bool InstructionsApart(std::span<const uint32_t> addresses) {
  for (size_t i = 1; i < addresses.size(); ++i)
    if (addresses[i] - addresses[i - 1] < kListedInstructionBytes) return false;
  return true;
}

// Two listed instructions that overlap would be written by two features, one
// silently undoing the other or leaving a CALL to a wrong target; a site
// listed twice is the same fault.
static_assert(InstructionsApart(kListedInstructions),
              "two listed instructions overlap, or one is listed twice");
