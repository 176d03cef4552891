// Host routines, variables and fields that only the colour randomizer uses,
// at their 1.0 addresses. Sites are in colour_sites.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// The display's colour builder, replaced whole by a JMP: member on a 4-byte
// colour object (red, green, blue, alpha), four 32-bit integer arguments
// red, green, blue, alpha that it removes itself; returns the object.
constexpr uint32_t kBuildColour = 0x541570;
// What 0x558E2A and 0x558F06 call is assumed to be a builder of the same
// form as 0x541570; the handler there never calls it.
constexpr uint32_t kDisplayColourSiteRoutine = 0x541620;

// Draws a marker with the colour stored in it: member, no stack arguments,
// no result (assumed).
constexpr uint32_t kDrawMarker = 0x570DA0;
// The marker's colour, the only part of the marker object known to us
// (assumed: nothing else of it is read or written).
constexpr uint32_t kMarkerRed = 0x58;  // then green, blue, alpha at +0x59..+0x5B
constexpr size_t kMarkerColourBytes = 4;

// Registers a coloured light effect: plain, 16 stack arguments (identifier,
// red, green, blue, then twelve more) that the caller removes; assumed to
// return a 32-bit value in EAX. Which of arguments 5 to 16 are floats is
// assumed not to matter: they are passed on as 32-bit words, bit for bit.
constexpr uint32_t kRegisterLight = 0x5427A0;
// The explosions' light routine, assumed of the same form and result.
constexpr uint32_t kRegisterExplosionLight = 0x542490;
constexpr size_t kLightArguments = 16;

// Chooses a new vehicle's two colour indices and stores them through two
// pointers; replaced whole by a JMP. Assumed: it removes its two stack
// arguments, ignores ECX, and its caller uses no result; one byte is
// written through each pointer, the only width that cannot reach past the
// host's variables.
constexpr uint32_t kChooseVehicleColours = 0x579190;
// Loads the vehicle colour palette: assumed a plain call without arguments.
constexpr uint32_t kLoadVehiclePalette = 0x578CC0;
// The palette: 95 entries of red, green, blue, alpha bytes.
constexpr uint32_t kVehiclePalette = 0x939228;
constexpr size_t kVehiclePaletteEntries = 95;
constexpr int32_t kLastPaletteIndex = 94;

}  // namespace host

// The cycling colours follow the C library's clock(), assumed on the host's
// platform (msvcrt) to count wall-clock milliseconds since the process
// started in a 32-bit clock_t (CLOCKS_PER_SEC 1000), not frames.
