// Markers and the host's light effects: the marker's stored colour swapped
// for the length of its drawing call, and the colour arguments of pickup
// glows, marker glows, the laser scope's dot and explosion lights.
#include <cstdint>
#include <cstring>

#include "colours/colour_clock.h"
#include "colours/colour_generation.h"
#include "colours/colour_host.h"
#include "colours/colour_randomizer.h"
#include "colours/colour_sites.h"
#include "frame/patching.h"
#include "frame/settings.h"
#include "host/call_forms.h"

namespace {

// Sites, with the host routine each one calls (colour_host.h): the marker
// drawing 0x570DA0 (member, no arguments); the light routine 0x5427A0
// (plain, 16 words) at the marker glows, pickup glows and the scope; the
// explosions' light routine 0x542490 (plain, 16 words).
constexpr uint32_t kMarkerSite = 0x570BDF;
constexpr uint32_t kMarkerGlowSites[] = {0x6313FF, 0x458BEE};
constexpr uint32_t kPickupGlowSites[] = {0x43F8A8, 0x43FF7D, 0x43FFCD, 0x43EA04, 0x43EF94,
                                         0x43F44B, 0x43F65A, 0x43F757, 0x43EC84};
constexpr uint32_t kExplosionLightSites[] = {0x5C5011, 0x5C5052, 0x5C5161, 0x5C51A2};
constexpr uint32_t kLazerScopeSite = 0x5CCB84;

// The scope and the marker glows cycle from this base colour, whatever the
// host passes. Its key, 200 x 65025, is a multiple of 360.
constexpr uint32_t kScopeRed = 200;

// Arguments 5 to 16 of a light routine, passed on as they came. A struct
// by value lies on the stack exactly as twelve 32-bit arguments do, and as
// plain words nothing goes through the FPU (which would quieten a
// signalling NaN).
struct LightTail {
  uint32_t words[12];
};
static_assert(sizeof(LightTail) == 4 * (host::kLightArguments - 4));

uint32_t Light(uint32_t routine, uint32_t id, Rgb c, const LightTail& tail) {
  return host::CallPlain<uint32_t>(routine, id, static_cast<uint32_t>(c.red),
                                   static_cast<uint32_t>(c.green), static_cast<uint32_t>(c.blue),
                                   tail);
}

Rgb LowBytes(uint32_t red, uint32_t green, uint32_t blue) {
  return {static_cast<int32_t>(red & 0xFF), static_cast<int32_t>(green & 0xFF),
          static_cast<int32_t>(blue & 0xFF)};
}

// The key's static colour; `fallback` (the host's colour) when no entry can
// be stored.
Rgb StaticOr(int32_t key, Rgb fallback) {
  try {
    return StaticColour(key, ColourGenerator::kRandomColour);
  } catch (...) {
    return fallback;
  }
}

// Replaces the host's marker drawing at 0x570BDF: the marker is drawn with
// the new colour, and its own colour is put back afterwards, so its key and
// phase stay its own.
void HOST_MEMBER MarkerColourCall(uint8_t* marker) {
  uint8_t* colour = marker + host::kMarkerRed;
  uint8_t saved[host::kMarkerColourBytes];
  std::memcpy(saved, colour, sizeof saved);
  const Rgb own = LowBytes(saved[0], saved[1], saved[2]);
  const Rgb c = ColourConfig.StaticMarkerColours
                    ? StaticOr(SumKey(saved[0], saved[1], saved[2]), own)
                    : RainbowColour(saved[0], saved[1], saved[2]);
  colour[0] = static_cast<uint8_t>(c.red);
  colour[1] = static_cast<uint8_t>(c.green);
  colour[2] = static_cast<uint8_t>(c.blue);
  host::CallMember<void>(host::kDrawMarker, marker);
  std::memcpy(colour, saved, sizeof saved);
}

// Replaces the host's registration of a pickup glow: static colours per
// identifier, or cycling from the colour the identifier had first.
uint32_t HOST_PLAIN PickupGlowCall(uint32_t id, uint32_t red, uint32_t green, uint32_t blue,
                                   LightTail tail) {
  const Rgb host = LowBytes(red, green, blue);
  const auto key = static_cast<int32_t>(id);
  if (ColourConfig.StaticPickupColours)
    return Light(host::kRegisterLight, id, StaticOr(key, host), tail);
  const ColourEntry* first = FirstSeenColourTable.Find(key);
  if (first == nullptr) {
    try {
      FirstSeenColourTable.PrepareFor(key);
    } catch (...) {
      return Light(host::kRegisterLight, id, host, tail);
    }
    first = &FirstSeenColourTable.Add({key, host.red, host.green, host.blue});
  }
  return Light(host::kRegisterLight, id,
               RainbowColour(static_cast<uint32_t>(first->red), static_cast<uint32_t>(first->green),
                             static_cast<uint32_t>(first->blue)),
               tail);
}

// Replaces the registration of the laser scope's dot and of the marker
// glows: the host's colour is not used.
uint32_t HOST_PLAIN ScopeGlowCall(uint32_t id, uint32_t red, uint32_t green, uint32_t blue,
                                  LightTail tail) {
  const Rgb c = ColourConfig.StaticLazerScopeColours
                    ? StaticOr(static_cast<int32_t>(id), LowBytes(red, green, blue))
                    : RainbowColour(kScopeRed, 0, 0);
  return Light(host::kRegisterLight, id, c, tail);
}

// Replaces the registration of an explosion's light (host 0x542490).
uint32_t HOST_PLAIN ExplosionLightCall(uint32_t id, uint32_t red, uint32_t green, uint32_t blue,
                                       LightTail tail) {
  const Rgb c = ColourConfig.StaticExplosionColours
                    ? StaticOr(static_cast<int32_t>(id), LowBytes(red, green, blue))
                    : RainbowColour(red, green, blue);
  return Light(host::kRegisterExplosionLight, id, c, tail);
}

// Room for `entries` entries, the light identifiers among them.
void Reserve(KeyedColours& table, size_t entries) {
  try {
    table.Reserve(entries, kReservedLightIdentifiers);
  } catch (...) {
    // The table grows at game time instead.
  }
}

}  // namespace

void InstallEffectColours() {
  const ColourSettings& c = ColourConfig;
  if (c.RandomizeMarkerColours || c.RandomizePickupColours || c.RandomizeExplosionColours ||
      c.RandomizeLazerScopeColour)
    Reserve(ColourTable, KeyedColours::kSumKeys + kReservedLightIdentifiers);
  if (c.RandomizeMarkerColours) {
    RedirectCall(ListedSite(kColourCallSites, kMarkerSite), MarkerColourCall);
    RedirectCall(ListedSites(kColourCallSites, kMarkerGlowSites), ScopeGlowCall);
  }
  if (c.RandomizePickupColours) {
    Reserve(FirstSeenColourTable, kReservedLightIdentifiers);
    RedirectCall(ListedSites(kColourCallSites, kPickupGlowSites), PickupGlowCall);
  }
  if (c.RandomizeExplosionColours) {
    RedirectCall(ListedSites(kColourCallSites, kExplosionLightSites), ExplosionLightCall);
  }
  if (c.RandomizeLazerScopeColour)
    RedirectCall(ListedSite(kColourCallSites, kLazerScopeSite), ScopeGlowCall);
}
