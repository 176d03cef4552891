// Fakes of the host routines that only the colour randomizer calls or
// replaces, and a way to reach a routine replaced by a JMP.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "substitute_host/site_call.h"

namespace substitute {

// Placed by LayOutColourFakes:
// - 0x541570 and 0x541620: a colour builder (member on a 4-byte object,
//   red, green, blue, alpha; removes them) that packs the four low bytes
//   and returns the object. Records nothing, so it can be measured.
// - 0x579190: a colour choice (member, two pointers, removes them) that
//   writes kHostVehicleColours through them and records the call.
// - 0x578CC0 (plain, no arguments): loads KnownPaletteEntry(i) into the
//   palette at 0x939228 and records the call.
// - 0x570DA0 (member, no arguments): records the marker's four colour bytes
//   as it sees them, as the call's arguments.
// - 0x5427A0 and 0x542490 (plain, 16 words): record all 16 words and
//   return HostResult(routine).
void LayOutColourFakes();

constexpr uint8_t kHostVehicleColours[2] = {0xEE, 0xEF};

struct PaletteEntry {
  uint8_t red, green, blue, alpha;
  bool operator==(const PaletteEntry&) const = default;
};
// What the fake loader puts in entry `i`; every alpha differs.
PaletteEntry KnownPaletteEntry(int i);

// The light routines stop recording (for measuring).
void QuietLightRoutines();

// Calls the routine that begins at host address `routine` (a JMP to its
// replacement after the patch) as a member call on `object`, and checks
// that it was replaced and removed exactly its stack arguments. Returns EAX.
uint32_t CallRoutineMember(uint32_t routine, const void* object, std::initializer_list<Arg> args);

}  // namespace substitute
