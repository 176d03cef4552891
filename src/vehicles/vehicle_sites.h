// The CALL sites of the script vehicle randomizer and its always-on fixes,
// with the host routine each one calls in the 1.0 executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "frame/host_sites.h"
#include "host/host_routines.h"
#include "vehicles/vehicle_host.h"

inline constexpr HostCallSite kScriptVehicleCallSites[] = {
    // Randomizing hooks, in installation order.
    {0x44A1FD, host::kCollectParameters},      // the command that creates a vehicle for a script
    {0x42AEB0, host::kAutomobileConstructor},  // in-place automobile construction (assumed callee)
    {0x445267, host::kCollectParameters},      // is the player in a vehicle of a given model
    {0x445202, host::kCollectParameters},      // a second command with a vehicle model in slot 1
    {0x4536A0, host::kCollectParameters},      // a third command with a vehicle model in slot 1
    {0x44AA20, host::kCollectParameters},      // a command whose slots 1 to 3 are a position
    {0x6316CE, host::kObjectRoutine},
    // Always on: the condition result, then the world grid callers.
    {0x458A57, host::kRecordCondition},
    {0x428769, host::kGridRoutine},
    {0x4402C7, host::kGridRoutine},
    {0x440401, host::kGridRoutine},
    {0x440544, host::kGridRoutine},
    {0x44058E, host::kGridRoutine},
    {0x455ABE, host::kGridRoutine},
    {0x47EE06, host::kGridRoutine},
    {0x485B5E, host::kGridRoutine},
    {0x4D286F, host::kGridRoutine},
    {0x4E2B86, host::kGridRoutine},
    {0x4E2D51, host::kGridRoutine},
    {0x4E2E9B, host::kGridRoutine},
    {0x4E2FE1, host::kGridRoutine},
    {0x4E3289, host::kGridRoutine},
    {0x4E3454, host::kGridRoutine},
    {0x4E359A, host::kGridRoutine},
    {0x509ABC, host::kGridRoutine},
    {0x509BB3, host::kGridRoutine},
    {0x509D25, host::kGridRoutine},
    {0x585C43, host::kGridRoutine},
    {0x58ECFA, host::kGridRoutine},
    {0x59A3DC, host::kGridRoutine},
    {0x59A56C, host::kGridRoutine},
    {0x5A169D, host::kGridRoutine},
    {0x5A34BA, host::kGridRoutine},
    {0x5A404A, host::kGridRoutine},
    {0x5A4873, host::kGridRoutine},
    {0x5A9F72, host::kGridRoutine},
    {0x5AA654, host::kGridRoutine},
    {0x5AA7D0, host::kGridRoutine},
    {0x5AACE4, host::kGridRoutine},
    {0x5B352C, host::kGridRoutine},
    {0x5CA00B, host::kGridRoutine},
    {0x614017, host::kGridRoutine},
    {0x638465, host::kGridRoutine},
};
static_assert(std::size(kScriptVehicleCallSites) == 43);

// Sites patched whatever the configuration: rows 7 to 42 above.
inline constexpr size_t kFirstAlwaysScriptVehicleSite = 7;
// The grid callers: rows 8 to 42.
inline constexpr size_t kFirstGridSite = 8;
static_assert([] {
  for (size_t i = kFirstGridSite; i < std::size(kScriptVehicleCallSites); ++i)
    if (kScriptVehicleCallSites[i].routine != host::kGridRoutine) return false;
  return kScriptVehicleCallSites[kFirstAlwaysScriptVehicleSite].routine == host::kRecordCondition &&
         std::size(kScriptVehicleCallSites) - kFirstGridSite == 35;
}());

// The code byte written at start-up (not a CALL; its original value is the
// host's).
inline constexpr uint32_t kScriptVehicleOtherPatches[] = {host::kVehicleFlagByte};
