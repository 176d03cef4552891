// The CALL sites of the colour randomizer, with the host routine each one
// calls in the 1.0 executable, and the two routine entries it replaces with
// a JMP.
#pragma once

#include <cstdint>
#include <iterator>

#include "frame/host_sites.h"

inline constexpr HostCallSite kColourCallSites[] = {
    // Vehicle paint.
    {0x4A4CBF, 0x578CC0},  // the palette is loaded
    {0x458337, 0x451010},  // the repaint command collects its arguments
    // Display colours, built like those of 0x541570 (for the routine called
    // here, see colour_host.h).
    {0x558E2A, 0x541620},
    {0x558F06, 0x541620},
    // Markers and the glows around them.
    {0x570BDF, 0x570DA0},
    {0x6313FF, 0x5427A0},
    {0x458BEE, 0x5427A0},
    // Pickup glows.
    {0x43F8A8, 0x5427A0},
    {0x43FF7D, 0x5427A0},
    {0x43FFCD, 0x5427A0},
    {0x43EA04, 0x5427A0},
    {0x43EF94, 0x5427A0},
    {0x43F44B, 0x5427A0},
    {0x43F65A, 0x5427A0},
    {0x43F757, 0x5427A0},
    {0x43EC84, 0x5427A0},
    // Explosion lights.
    {0x5C5011, 0x542490},
    {0x5C5052, 0x542490},
    {0x5C5161, 0x542490},
    {0x5C51A2, 0x542490},
    // The laser scope's dot.
    {0x5CCB84, 0x5427A0},
};
static_assert(std::size(kColourCallSites) == 21);

// Entries of the host routines replaced whole: vehicle colour choice, the
// display's colour builder.
inline constexpr uint32_t kColourOtherPatches[] = {0x579190, 0x541570};
