// The on-screen display's colours: the host's routine that packs four
// integers into a colour, replaced as a whole, and two further sites that
// build colours the same way.
#include <cstdint>

#include "colours/colour_clock.h"
#include "colours/colour_generation.h"
#include "colours/colour_host.h"
#include "colours/colour_randomizer.h"
#include "colours/colour_sites.h"
#include "frame/patching.h"
#include "frame/settings.h"
#include "host/call_forms.h"

namespace {

// Sites that call a builder of 0x541570's form (see colour_host.h).
constexpr uint32_t kDisplayColourSites[] = {0x558E2A, 0x558F06};

ColourGenerator DisplayGenerator() {
  return ColourConfig.VibrantStaticHUDColours ? ColourGenerator::kVibrantColour
                                              : ColourGenerator::kRandomColour;
}

// The colour object holds one byte per component.
uint8_t* Store(uint8_t* colour, Rgb c, uint32_t alpha) {
  colour[0] = static_cast<uint8_t>(c.red);
  colour[1] = static_cast<uint8_t>(c.green);
  colour[2] = static_cast<uint8_t>(c.blue);
  colour[3] = static_cast<uint8_t>(alpha);
  return colour;
}

// Replaces the host's colour builder at 0x541570 as a whole. Greys, and
// every colour whose red equals green or green equals blue, keep their
// colour; in static mode only after the lookup, so they still take their
// sum's entry.
uint8_t* HOST_MEMBER HudColourRoutine(uint8_t* colour, uint32_t red, uint32_t green, uint32_t blue,
                                      uint32_t alpha) {
  const Rgb host{static_cast<int32_t>(red & 0xFF), static_cast<int32_t>(green & 0xFF),
                 static_cast<int32_t>(blue & 0xFF)};
  const bool kept = host.red == host.green || host.green == host.blue;
  if (ColourConfig.RainbowHUDColours)
    return Store(colour, kept ? host : RainbowColour(red, green, blue), alpha);
  Rgb c = host;
  try {
    c = StaticColour(SumKey(red, green, blue), DisplayGenerator());
  } catch (...) {
    // No room for the sum's entry: the host's colour stands.
  }
  return Store(colour, kept ? host : c, alpha);
}

// Replaces the builder called at 0x558E2A and 0x558F06: the same colours
// without the grey test, so every colour built there is replaced.
uint8_t* HOST_MEMBER HudColourCall(uint8_t* colour, uint32_t red, uint32_t green, uint32_t blue,
                                   uint32_t alpha) {
  if (ColourConfig.RainbowHUDColours) return Store(colour, RainbowColour(red, green, blue), alpha);
  Rgb c{static_cast<int32_t>(red & 0xFF), static_cast<int32_t>(green & 0xFF),
        static_cast<int32_t>(blue & 0xFF)};
  try {
    c = StaticColour(SumKey(red, green, blue), DisplayGenerator());
  } catch (...) {
    // No room for the sum's entry: the host's colour stands.
  }
  return Store(colour, c, alpha);
}

}  // namespace

void InstallHudColours() {
  if (!ColourConfig.RandomizeHUDColours) return;
  try {
    ColourTable.Reserve(kReservedLightIdentifiers);
  } catch (...) {
    // The table grows at game time instead.
  }
  RedirectJump(ListedColourRoutine(host::kBuildColour), HudColourRoutine);
  RedirectCall(ListedSite(kColourCallSites, kDisplayColourSites[0]), HudColourCall);
  RedirectCall(ListedSite(kColourCallSites, kDisplayColourSites[1]), HudColourCall);
}
