// Host routines, variables and fields that only the colour randomizer uses,
// at their 1.0 addresses. Sites are in colour_sites.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// The display's colour builder, replaced whole by a JMP: member on a 4-byte
// colour object (red, green, blue, alpha bytes) with four 32-bit integer
// arguments red, green, blue, alpha that it removes; returns the object.
constexpr uint32_t kBuildColour = 0x541570;
// Routine called at 0x558E2A and 0x558F06: assumed a builder of 0x541570's form.
constexpr uint32_t kDisplayColourSiteRoutine = 0x541620;  // never called by the handler

// Draws a marker with the colour stored in it.
// assumed: a member call without stack arguments and without a result.
constexpr uint32_t kDrawMarker = 0x570DA0;
// The marker's colour bytes red, green, blue, alpha at +0x58 to +0x5B.
// assumed: nothing else of the marker object is known, read or written.
constexpr uint32_t kMarkerRed = 0x58;
constexpr size_t kMarkerColourBytes = 4;

// Registers a coloured light effect: plain, 16 stack arguments (identifier,
// red, green, blue, twelve more) that the caller removes.
// assumed: it returns a 32-bit value in EAX, which the handlers pass on.
// assumed: which of arguments 5 to 16 are floats does not matter (all pass as words).
constexpr uint32_t kRegisterLight = 0x5427A0;
// The explosions' light routine; assumed: of 0x5427A0's form and result.
constexpr uint32_t kRegisterExplosionLight = 0x542490;
constexpr size_t kLightArguments = 16;

// Chooses a new vehicle's two colour indices and stores them through two
// pointers; replaced whole by a JMP.
// assumed: it removes its two stack arguments, ignores ECX, its caller uses no result.
// assumed: one byte per index is written, the one width that stays inside the host's variables.
constexpr uint32_t kChooseVehicleColours = 0x579190;
// Loads the vehicle colour palette; assumed: a plain call without arguments.
constexpr uint32_t kLoadVehiclePalette = 0x578CC0;
// The palette: 95 entries of red, green, blue, alpha bytes.
constexpr uint32_t kVehiclePalette = 0x939228;
constexpr size_t kVehiclePaletteEntries = 95;
constexpr int32_t kLastPaletteIndex = 94;

}  // namespace host

// assumed: clock() on the host's platform (msvcrt) counts wall-clock ms since start, 32 bits.
// The cycling colours follow it, not frames (platform::ProcessClockTicks).
