// The CALL sites of the script vehicle randomizer and its always-on fixes,
// with the host routine each one calls in the 1.0 executable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "frame/host_sites.h"

inline constexpr HostCallSite kScriptVehicleCallSites[] = {
    // Randomizing hooks, in installation order.
    {0x44A1FD, 0x451010},  // the command that creates a vehicle for a script
    {0x42AEB0, 0x59E620},  // in-place automobile construction (assumed callee)
    {0x445267, 0x451010},  // is the player in a vehicle of a given model
    {0x445202, 0x451010},  // a second command with a vehicle model in slot 1
    {0x4536A0, 0x451010},  // a third command with a vehicle model in slot 1
    {0x44AA20, 0x451010},  // a command whose slots 1 to 3 are a position
    {0x6316CE, 0x585E60},
    // Always on: the condition result, then the world grid callers.
    {0x458A57, 0x463F00},
    {0x428769, 0x5C2C80},
    {0x4402C7, 0x5C2C80},
    {0x440401, 0x5C2C80},
    {0x440544, 0x5C2C80},
    {0x44058E, 0x5C2C80},
    {0x455ABE, 0x5C2C80},
    {0x47EE06, 0x5C2C80},
    {0x485B5E, 0x5C2C80},
    {0x4D286F, 0x5C2C80},
    {0x4E2B86, 0x5C2C80},
    {0x4E2D51, 0x5C2C80},
    {0x4E2E9B, 0x5C2C80},
    {0x4E2FE1, 0x5C2C80},
    {0x4E3289, 0x5C2C80},
    {0x4E3454, 0x5C2C80},
    {0x4E359A, 0x5C2C80},
    {0x509ABC, 0x5C2C80},
    {0x509BB3, 0x5C2C80},
    {0x509D25, 0x5C2C80},
    {0x585C43, 0x5C2C80},
    {0x58ECFA, 0x5C2C80},
    {0x59A3DC, 0x5C2C80},
    {0x59A56C, 0x5C2C80},
    {0x5A169D, 0x5C2C80},
    {0x5A34BA, 0x5C2C80},
    {0x5A404A, 0x5C2C80},
    {0x5A4873, 0x5C2C80},
    {0x5A9F72, 0x5C2C80},
    {0x5AA654, 0x5C2C80},
    {0x5AA7D0, 0x5C2C80},
    {0x5AACE4, 0x5C2C80},
    {0x5B352C, 0x5C2C80},
    {0x5CA00B, 0x5C2C80},
    {0x614017, 0x5C2C80},
    {0x638465, 0x5C2C80},
};
static_assert(std::size(kScriptVehicleCallSites) == 43);

// Sites patched whatever the configuration: rows 7 to 42 above.
inline constexpr size_t kFirstAlwaysScriptVehicleSite = 7;
// The grid callers: rows 8 to 42.
inline constexpr size_t kFirstGridSite = 8;
static_assert([] {
  for (size_t i = kFirstGridSite; i < std::size(kScriptVehicleCallSites); ++i)
    if (kScriptVehicleCallSites[i].routine != 0x5C2C80) return false;
  return kScriptVehicleCallSites[kFirstAlwaysScriptVehicleSite].routine == 0x463F00 &&
         std::size(kScriptVehicleCallSites) - kFirstGridSite == 35;
}());

// The code byte written at start-up (not a CALL; its original value is the
// host's).
inline constexpr uint32_t kScriptVehicleOtherPatches[] = {0x59EF9A};
