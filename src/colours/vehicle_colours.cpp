// Vehicle paint: the host's choice of a new vehicle's two colour indices,
// the palette the indices point into, and the indices a mission script asks
// for when it repaints a vehicle.
#include <cstdint>

#include "colours/colour_host.h"
#include "colours/colour_randomizer.h"
#include "colours/colour_sites.h"
#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"

namespace {

// Sites and the host routines called there.
constexpr uint32_t kPaletteLoadSite = 0x4A4CBF;       // calls 0x578CC0, plain ()
constexpr uint32_t kRepaintArgumentsSite = 0x458337;  // calls 0x451010, member (a, b)

// The repaint command's slots: 0 the vehicle, 1 and 2 its colour indices.
constexpr uint32_t kFirstColourSlot = host::kScriptParameters + 4;
constexpr uint32_t kSecondColourSlot = host::kScriptParameters + 8;

uint8_t RandomPaletteIndex() { return static_cast<uint8_t>(RandomInt(0, host::kLastPaletteIndex)); }

// Replaces the host's routine at 0x579190 as a whole: two independent
// random indices, whatever the vehicle's model.
void HOST_MEMBER VehicleColourChoice(void* /*unused*/, uint8_t* first, uint8_t* second) {
  *first = RandomPaletteIndex();
  *second = RandomPaletteIndex();
}

// Replaces the host's palette load at 0x4A4CBF: once the host has loaded
// the palette, every entry gets random red, green and blue; alpha stays.
uint32_t HOST_PLAIN PaletteLoadCall() {
  host::CallPlain<void>(host::kLoadVehiclePalette);
  auto* palette = &host::Var<uint8_t>(host::kVehiclePalette);
  for (size_t i = 0; i < host::kVehiclePaletteEntries; ++i)
    for (size_t channel = 0; channel < 3; ++channel)
      palette[4 * i + channel] = static_cast<uint8_t>(RandomInt(0, 255));
  return 0;
}

// Replaces the repaint command's collection of its arguments at 0x458337:
// the two colour indices the script asked for become random ones.
uint32_t HOST_MEMBER ScriptColourArgsCall(void* script, uint32_t a, uint32_t b) {
  const uint32_t result = host::CallMember<uint32_t>(host::kCollectParameters, script, a, b);
  host::Var<int32_t>(kFirstColourSlot) = RandomInt(0, host::kLastPaletteIndex);
  host::Var<int32_t>(kSecondColourSlot) = RandomInt(0, host::kLastPaletteIndex);
  return result;
}

}  // namespace

void InstallVehicleColours() {
  if (!ColourConfig.RandomizeVehicleColours) return;
  RedirectJump(ListedSite(kColourOtherPatches, host::kChooseVehicleColours), VehicleColourChoice);
  RedirectCall(ListedSite(kColourCallSites, kPaletteLoadSite), PaletteLoadCall);
  RedirectCall(ListedSite(kColourCallSites, kRepaintArgumentsSite), ScriptColourArgsCall);
}
