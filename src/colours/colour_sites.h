// The CALL sites of the colour randomizer, with the host routine each one
// calls in the 1.0 executable, and the two routine entries it replaces with
// a JMP.
#pragma once

#include <cstdint>
#include <iterator>

#include "colours/colour_host.h"
#include "frame/host_sites.h"
#include "host/host_routines.h"

inline constexpr HostCallSite kColourCallSites[] = {
    // Vehicle paint.
    {0x4A4CBF, host::kLoadVehiclePalette},  // the palette is loaded
    {0x458337, host::kCollectParameters},   // the repaint command collects its arguments
    // Display colours, built like those of 0x541570 (for the routine called
    // here, see colour_host.h).
    {0x558E2A, host::kDisplayColourSiteRoutine},
    {0x558F06, host::kDisplayColourSiteRoutine},
    // Markers and the glows around them.
    {0x570BDF, host::kDrawMarker},
    {0x6313FF, host::kRegisterLight},
    {0x458BEE, host::kRegisterLight},
    // Pickup glows.
    {0x43F8A8, host::kRegisterLight},
    {0x43FF7D, host::kRegisterLight},
    {0x43FFCD, host::kRegisterLight},
    {0x43EA04, host::kRegisterLight},
    {0x43EF94, host::kRegisterLight},
    {0x43F44B, host::kRegisterLight},
    {0x43F65A, host::kRegisterLight},
    {0x43F757, host::kRegisterLight},
    {0x43EC84, host::kRegisterLight},
    // Explosion lights.
    {0x5C5011, host::kRegisterExplosionLight},
    {0x5C5052, host::kRegisterExplosionLight},
    {0x5C5161, host::kRegisterExplosionLight},
    {0x5C51A2, host::kRegisterExplosionLight},
    // The laser scope's dot.
    {0x5CCB84, host::kRegisterLight},
};
static_assert(std::size(kColourCallSites) == 21);

// Entries of the host routines replaced whole: vehicle colour choice, the
// display's colour builder.
inline constexpr uint32_t kColourOtherPatches[] = {host::kChooseVehicleColours, host::kBuildColour};
