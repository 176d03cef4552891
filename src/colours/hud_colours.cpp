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

// The entry of a sum that has none yet, drawn now; null when it cannot be
// stored. Kept out of the handlers' path for known keys.
[[gnu::noinline]] const ColourEntry* NewDisplayEntry(int32_t key) noexcept {
  try {
    AddStaticColour(ColourTable, key, DisplayGenerator());
  } catch (...) {
    return nullptr;
  }
  return ColourTable.Find(key);
}

// The static colour of the sum key of (r, g, b); null when there is none
// and none can be stored.
const ColourEntry* DisplayEntry(uint8_t r, uint8_t g, uint8_t b) {
  const int32_t key = SumKey(r, g, b);
  const ColourEntry* e = ColourTable.Find(key);
  return e != nullptr ? e : NewDisplayEntry(key);
}

// The colour object holds one byte per component.
uint8_t* Store(uint8_t* colour, int32_t r, int32_t g, int32_t b, uint32_t alpha) {
  colour[0] = static_cast<uint8_t>(r);
  colour[1] = static_cast<uint8_t>(g);
  colour[2] = static_cast<uint8_t>(b);
  colour[3] = static_cast<uint8_t>(alpha);
  return colour;
}
uint8_t* Store(uint8_t* colour, const Rgb& c, uint32_t alpha) {
  return Store(colour, c.red, c.green, c.blue, alpha);
}

// Replaces the host's colour builder at 0x541570 as a whole. Greys, and
// every colour whose red equals green or green equals blue, keep their
// colour; in static mode only after the lookup, so they still take their
// sum's entry. When no entry can be stored the host's colour stands.
uint8_t* HOST_MEMBER HudColourRoutine(uint8_t* colour, uint32_t red, uint32_t green, uint32_t blue,
                                      uint32_t alpha) {
  const auto r = static_cast<uint8_t>(red);
  const auto g = static_cast<uint8_t>(green);
  const auto b = static_cast<uint8_t>(blue);
  const bool kept = r == g || g == b;
  if (ColourConfig.RainbowHUDColours)
    return kept ? Store(colour, r, g, b, alpha) : Store(colour, RainbowColour(r, g, b), alpha);
  const ColourEntry* e = DisplayEntry(r, g, b);
  if (kept || e == nullptr) return Store(colour, r, g, b, alpha);
  return Store(colour, e->red, e->green, e->blue, alpha);
}

// Replaces the builder called at 0x558E2A and 0x558F06: the same colours
// without the grey test, so every colour built there is replaced.
uint8_t* HOST_MEMBER HudColourCall(uint8_t* colour, uint32_t red, uint32_t green, uint32_t blue,
                                   uint32_t alpha) {
  const auto r = static_cast<uint8_t>(red);
  const auto g = static_cast<uint8_t>(green);
  const auto b = static_cast<uint8_t>(blue);
  if (ColourConfig.RainbowHUDColours) return Store(colour, RainbowColour(r, g, b), alpha);
  const ColourEntry* e = DisplayEntry(r, g, b);
  if (e == nullptr) return Store(colour, r, g, b, alpha);
  return Store(colour, e->red, e->green, e->blue, alpha);
}

}  // namespace

void InstallHudColours() {
  if (!ColourConfig.RandomizeHUDColours) return;
  try {
    ColourTable.Reserve(KeyedColours::kSumKeys + kReservedLightIdentifiers,
                        kReservedLightIdentifiers);
  } catch (...) {
    // The table grows at game time instead.
  }
  RedirectJump(ListedSite(kColourOtherPatches, host::kBuildColour), HudColourRoutine);
  RedirectCall(ListedSites(kColourCallSites, kDisplayColourSites), HudColourCall);
}
