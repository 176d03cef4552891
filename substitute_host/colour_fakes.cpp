/*
 * Replaces the host's colour routines with ones whose results a test can predict: a byte packer,
 * fixed vehicle colours, a computed palette, and recorders for markers and lights.
 * LayOutColourFakes places them. CallRoutineMember serves the other direction: it enters a routine
 * at its host address, checks that a JMP leads out of the host image, and calls through it.
 */
#include "substitute_host/colour_fakes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "colours/colour_host.h"
#include "frame/patching.h"
#include "host/call_forms.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"

namespace substitute {

namespace {

bool LightsQuiet = false;

uint8_t* HOST_MEMBER BuildColour(uint8_t* colour, uint32_t red, uint32_t green, uint32_t blue,
                                 uint32_t alpha) {
  // Each argument is a full stack word of which only the low byte is kept, so 0x1FF is stored as
  // 0xFF.
  colour[0] = static_cast<uint8_t>(red);
  colour[1] = static_cast<uint8_t>(green);
  colour[2] = static_cast<uint8_t>(blue);
  colour[3] = static_cast<uint8_t>(alpha);
  return colour;
}

void HOST_MEMBER ChooseVehicleColours(void* object, uint8_t* first, uint8_t* second) {
  RecordHostCall(host::kChooseVehicleColours, object,
                 {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(first)),
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(second))});
  *first = kHostVehicleColours[0];
  *second = kHostVehicleColours[1];
}

void HOST_PLAIN LoadVehiclePalette() {
  RecordHostCall(host::kLoadVehiclePalette, nullptr, {});
  // PaletteEntry is four single bytes, so it can be laid straight over the host's palette memory.
  auto* palette = reinterpret_cast<PaletteEntry*>(uintptr_t{host::kVehiclePalette});
  for (int i = 0; i < static_cast<int>(host::kVehiclePaletteEntries); ++i)
    palette[i] = KnownPaletteEntry(i);
}

void HOST_MEMBER DrawMarker(uint8_t* marker) {
  // The bytes are read when the draw happens, so a colour changed just before the call is the one
  // recorded.
  const uint8_t* c = marker + host::kMarkerRed;
  RecordHostCall(host::kDrawMarker, marker, {c[0], c[1], c[2], c[3]});
}

// Each instance has its own routine address built in, so one body can serve two routines and still
// log them apart.
template <uint32_t kRoutine>
uint32_t HOST_PLAIN RegisterLight(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                                  uint32_t a6, uint32_t a7, uint32_t a8, uint32_t a9, uint32_t a10,
                                  uint32_t a11, uint32_t a12, uint32_t a13, uint32_t a14,
                                  uint32_t a15, uint32_t a16) {
  if (!LightsQuiet)
    RecordHostCall(kRoutine, nullptr,
                   {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16});
  // With no scripted result the answer depends on the first two words, for example 5 and 3 give 6.
  // Quieting the lights does not change it.
  return HostResult(kRoutine, a1 ^ a2);
}

}  // namespace

PaletteEntry KnownPaletteEntry(int i) {
  // Entry 10 is {10, 110, 190, 138}. The channels run differently, so swapped channels or a
  // shifted index show up in a comparison.
  return {static_cast<uint8_t>(i), static_cast<uint8_t>(100 + i), static_cast<uint8_t>(200 - i),
          static_cast<uint8_t>(0x80 + i)};
}

void QuietLightRoutines() { LightsQuiet = true; }

void LayOutColourFakes() {
  PlaceRoutine(host::kBuildColour, BuildColour);
  PlaceRoutine(host::kDisplayColourSiteRoutine, BuildColour);
  PlaceRoutine(host::kChooseVehicleColours, ChooseVehicleColours);
  PlaceRoutine(host::kLoadVehiclePalette, LoadVehiclePalette);
  PlaceRoutine(host::kDrawMarker, DrawMarker);
  PlaceRoutine(host::kRegisterLight, RegisterLight<host::kRegisterLight>);
  PlaceRoutine(host::kRegisterExplosionLight, RegisterLight<host::kRegisterExplosionLight>);
}

uint32_t CallRoutineMember(uint32_t routine, const void* object, std::initializer_list<Arg> args) {
  const uintptr_t at = HostAddress(routine);
  // These checks do not stop the test: the call below is made even when one of them fails.
  EXPECT_EQ(*reinterpret_cast<const uint8_t*>(at), 0xE9)
      << "routine 0x" << std::hex << routine << " does not begin with a JMP";
  EXPECT_FALSE(InHostImage(RelativeTarget(at)))
      << "routine 0x" << std::hex << routine << " was not replaced";
  uint32_t removed = 0;
  const uint32_t eax = InvokeMember(at, object, args, &removed);
  // The callee of a member call removes its own arguments, 4 bytes each, so two arguments must
  // give 8.
  EXPECT_EQ(removed, 4 * args.size())
      << "routine 0x" << std::hex << routine << " removed the wrong number of argument bytes";
  return eax;
}

}  // namespace substitute
