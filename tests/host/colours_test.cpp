// The colour randomizer, reached the way the host reaches it: the display's
// colour builder and the vehicle colour choice through their replaced
// routine entries, every other handler through its patched CALL site.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "colours/colour_generation.h"
#include "colours/colour_host.h"
#include "failing_allocations.h"
#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/colour_fakes.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/kernel32_shim.h"
#include "substitute_host/original_sites.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/site_call.h"
#include "tests/host/host_test_support.h"

using namespace substitute;
using namespace host_test;

namespace {

constexpr uint32_t kDisplaySites[] = {0x558E2A, 0x558F06};
constexpr uint32_t kMarkerSite = 0x570BDF;
constexpr uint32_t kMarkerGlowSites[] = {0x6313FF, 0x458BEE};
constexpr uint32_t kPickupGlowSites[] = {0x43F8A8, 0x43FF7D, 0x43FFCD, 0x43EA04, 0x43EF94,
                                         0x43F44B, 0x43F65A, 0x43F757, 0x43EC84};
constexpr uint32_t kExplosionSites[] = {0x5C5011, 0x5C5052, 0x5C5161, 0x5C51A2};
constexpr uint32_t kScopeSite = 0x5CCB84;
constexpr uint32_t kPaletteSite = 0x4A4CBF;
constexpr uint32_t kRepaintSite = 0x458337;

const char* const kEverySwitch[] = {
    "RandomizeVehicleColours = true",   "RandomizeHUDColours = true",
    "RandomizeMarkerColours = true",    "RandomizePickupColours = true",
    "RandomizeExplosionColours = true", "RandomizeLazerScopeColour = true",
};

void Start(std::initializer_list<const char*> extra = {}) {
  std::string config;
  for (const char* line : kEverySwitch) config += std::string(line) + "\n";
  for (const char* line : extra) config += std::string(line) + "\n";
  StartPlugin({.config = config});
  HostCalls().clear();
}

// A host colour object (4 bytes) between guard bytes.
struct ColourObject {
  std::array<uint8_t, 12> bytes;
  ColourObject() { bytes.fill(0xA5); }
  uint8_t* object() { return bytes.data() + 4; }
  Rgb rgb() { return {object()[0], object()[1], object()[2]}; }
  uint8_t alpha() { return object()[3]; }
  bool GuardsIntact() {
    for (size_t i : {0u, 1u, 2u, 3u, 8u, 9u, 10u, 11u})
      if (bytes[i] != 0xA5) return false;
    return true;
  }
};

// Builds a colour through the replaced routine 0x541570.
ColourObject BuildAtRoutine(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  ColourObject c;
  const uint32_t eax = CallRoutineMember(host::kBuildColour, c.object(), {r, g, b, a});
  EXPECT_EQ(eax, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c.object())));
  EXPECT_TRUE(c.GuardsIntact());
  return c;
}

ColourObject BuildAtSite(uint32_t site, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  ColourObject c;
  const uint32_t eax = CallSiteMember(site, c.object(), {r, g, b, a});
  EXPECT_EQ(eax, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c.object())));
  EXPECT_TRUE(c.GuardsIntact());
  return c;
}

Rgb Draw3(std::mt19937& e) {
  return {RandomInt(e, 1, 255), RandomInt(e, 1, 255), RandomInt(e, 1, 255)};
}

Rgb RainbowNow(uint32_t r, uint32_t g, uint32_t b, int32_t ms) {
  return RainbowColourAt(r, g, b, ms);
}

// Arguments 5 to 16 of a light call: floats that must not pass through the
// FPU (a signalling NaN, -0, a denormal, a quiet NaN with payload) and
// plain words.
constexpr uint32_t kTail[12] = {
    0x7F800001, 0x80000000, 0x00000001, 0x7FC12345, std::bit_cast<uint32_t>(1.5f),
    0xFFFFFFFF, 0,          0xDEADBEEF, 0xFF800001, 0x007FFFFF,
    0x12345678, 0x80000001};

struct LightResult {
  uint32_t eax;
  uint32_t routine;
  std::vector<uint32_t> args;
};

// Registers a light through `site` as the host does, with kTail after the
// identifier and colour; what the host routine received.
LightResult Light(uint32_t site, uint32_t id, uint32_t r, uint32_t g, uint32_t b) {
  HostCalls().clear();
  const uint32_t eax =
      CallSitePlain(site, {id, r, g, b, kTail[0], kTail[1], kTail[2], kTail[3], kTail[4], kTail[5],
                           kTail[6], kTail[7], kTail[8], kTail[9], kTail[10], kTail[11]});
  EXPECT_EQ(HostCalls().size(), 1u);
  if (HostCalls().empty()) return {eax, 0, {}};
  return {eax, HostCalls()[0].routine, HostCalls()[0].args};
}

Rgb LightColour(const LightResult& r) {
  if (r.args.size() != 16) return {-1, -1, -1};
  return {static_cast<int32_t>(r.args[1]), static_cast<int32_t>(r.args[2]),
          static_cast<int32_t>(r.args[3])};
}

// A marker object: only +0x58..+0x5B are known; the rest holds a pattern.
struct Marker {
  std::array<uint8_t, 0x80> bytes;
  explicit Marker(std::array<uint8_t, 4> colour) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    std::memcpy(bytes.data() + host::kMarkerRed, colour.data(), 4);
  }
};

// What the host's marker routine saw, and that everything is as before.
std::vector<uint32_t> DrawMarker(Marker& m) {
  const Marker before = m;
  HostCalls().clear();
  CallSiteMember(kMarkerSite, m.bytes.data(), {});
  EXPECT_TRUE(m.bytes == before.bytes) << "the marker is not as it was";
  const std::vector<HostCall> calls = CallsTo(host::kDrawMarker);
  EXPECT_EQ(calls.size(), 1u);
  if (calls.empty()) return {};
  EXPECT_EQ(calls[0].object, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m.bytes.data())));
  return calls[0].args;
}

}  // namespace

// --- The display -------------------------------------------------------------

// Greys and colours with red = green or green = blue keep their colour at the
// routine in every mode; the two other sites recolour them.
TEST(DisplayColours, GreysKeepTheirColourOnlyAtTheRoutine) {
  Start({"VibrantStaticHUDColours = true"});
  shim::SetProcessClock(1234);
  const uint32_t kept[][3] = {
      {255, 255, 255}, {0, 0, 0}, {128, 128, 128}, {10, 10, 20}, {20, 10, 10}};
  for (int mode = 0; mode < 3; ++mode) {
    ColourConfig.RainbowHUDColours = mode == 2;
    ColourConfig.VibrantStaticHUDColours = mode == 1;
    for (const auto& k : kept) {
      const ColourObject c = BuildAtRoutine(k[0], k[1], k[2], 77);
      EXPECT_EQ(ColourObject(c).rgb(), (Rgb{int32_t(k[0]), int32_t(k[1]), int32_t(k[2])}))
          << "mode " << mode;
      for (uint32_t site : kDisplaySites) {
        const Rgb expected =
            mode == 2 ? RainbowNow(k[0], k[1], k[2], 1234)
                      : StaticColour(int32_t(k[0] + k[1] + k[2]), ColourGenerator::kRandomColour);
        EXPECT_EQ(BuildAtSite(site, k[0], k[1], k[2], 77).rgb(), expected) << "mode " << mode;
      }
    }
  }
  // Red = blue alone is not a grey.
  ColourConfig.RainbowHUDColours = true;
  EXPECT_EQ(BuildAtRoutine(10, 20, 10, 0).rgb(), RainbowNow(10, 20, 10, 1234));
}

// In static mode the lookup comes before the grey test: a grey takes its
// sum's entry and its draws, and the next new sum gets the following draws.
TEST(DisplayColours, AGreyAtTheRoutineStillTakesItsEntryAndDraws) {
  Start();
  std::mt19937 replay = RandomEngine;
  EXPECT_EQ(BuildAtRoutine(100, 100, 100, 255).rgb(), (Rgb{100, 100, 100}));
  const Rgb for_300 = Draw3(replay);
  EXPECT_TRUE(RandomEngine == replay);
  EXPECT_EQ(BuildAtRoutine(10, 20, 30, 255).rgb(), Draw3(replay));
  EXPECT_EQ(BuildAtRoutine(50, 100, 150, 255).rgb(), for_300);
  EXPECT_TRUE(RandomEngine == replay);
  ASSERT_EQ(ColourTable.Entries().size(), 2u);
  EXPECT_EQ(ColourTable.Entries()[0], (ColourEntry{300, for_300.red, for_300.green, for_300.blue}));
}

// (100, 50, 0), (0, 50, 100) and any colour summing to 150 at either site
// share one colour; a known key draws nothing, a vibrant one with its 0
// channel included; alpha passes.
TEST(DisplayColours, EqualSumsShareOneVibrantColourWithoutFurtherDraws) {
  Start({"VibrantStaticHUDColours = true"});
  std::mt19937 replay = RandomEngine;
  const ColourObject first = BuildAtRoutine(100, 50, 0, 0x33);
  const Rgba v = [&] {
    const std::mt19937 saved = RandomEngine;
    RandomEngine = replay;
    const Rgba drawn = VibrantColour();
    replay = RandomEngine;
    RandomEngine = saved;
    return drawn;
  }();
  ColourObject f = first;
  EXPECT_EQ(f.rgb(), (Rgb{v.red, v.green, v.blue}));
  EXPECT_EQ(f.alpha(), 0x33) << "alpha stays, not the vibrant 255";
  EXPECT_TRUE(RandomEngine == replay);
  EXPECT_EQ(BuildAtRoutine(0, 50, 100, 0x44).rgb(), f.rgb());
  EXPECT_EQ(BuildAtSite(kDisplaySites[0], 150, 0, 0, 0).rgb(), f.rgb());
  EXPECT_EQ(BuildAtSite(kDisplaySites[1], 75, 75, 0, 0).rgb(), f.rgb());
  ColourConfig.VibrantStaticHUDColours = false;
  EXPECT_EQ(BuildAtRoutine(1, 49, 100, 0).rgb(), f.rgb()) << "a known key, whatever the generator";
  EXPECT_TRUE(RandomEngine == replay);
}

// The cycling colours follow the clock; vibrant has no effect beside them.
TEST(DisplayColours, RainbowTakesPrecedenceAndFollowsTheClock) {
  Start({"RainbowHUDColours = true", "VibrantStaticHUDColours = true"});
  const std::mt19937 before = RandomEngine;
  const int32_t clocks[] = {0, 600, 1200};
  const Rgb expected[] = {{178, 53, 53}, {178, 178, 53}, {53, 178, 53}};
  for (int i = 0; i < 3; ++i) {
    shim::SetProcessClock(clocks[i]);
    // Keys 0, 24 x 255 and 200 x 65025 are multiples of 360: in phase.
    EXPECT_EQ(BuildAtRoutine(0, 24, 0, 9).rgb(), expected[i]);
    EXPECT_EQ(BuildAtSite(kDisplaySites[0], 0, 0, 0, 9).rgb(), expected[i]);
    EXPECT_EQ(BuildAtSite(kDisplaySites[1], 200, 0, 0, 9).rgb(), expected[i]);
  }
  EXPECT_TRUE(RandomEngine == before);
  EXPECT_TRUE(ColourTable.Entries().empty());
}

// Only the low byte of each argument counts: the key, the grey test, the
// rainbow and what is stored.
TEST(DisplayColours, UpperBitsOfTheArgumentsAreIgnored) {
  Start();
  const ColourObject plain = BuildAtRoutine(10, 20, 30, 40);
  ColourObject wide = BuildAtRoutine(0xFFFFFF00 | 10, 0x100 | 20, 0x80000000 | 30, 0x7700 | 40);
  EXPECT_EQ(wide.rgb(), ColourObject(plain).rgb());
  EXPECT_EQ(wide.alpha(), 40);
  EXPECT_EQ(ColourTable.Entries().size(), 1u);
  EXPECT_EQ(BuildAtRoutine(0x100 | 5, 5, 0x200 | 9, 0).rgb(), (Rgb{5, 5, 9})) << "still a grey";
  ColourConfig.RainbowHUDColours = true;
  shim::SetProcessClock(4321);
  EXPECT_EQ(BuildAtSite(kDisplaySites[1], 0xAB00 | 200, 0xFF00 | 1, 2, 0).rgb(),
            RainbowNow(200, 1, 2, 4321));
}

// --- Markers and lights ------------------------------------------------------

TEST(EffectColours, AMarkerIsDrawnWithTheNewColourAndRestored) {
  Start();
  shim::SetProcessClock(600);
  Marker m({0, 0, 0, 0x66});
  EXPECT_EQ(DrawMarker(m), (std::vector<uint32_t>{178, 178, 53, 0x66}));
  ColourConfig.StaticMarkerColours = true;
  std::mt19937 replay = RandomEngine;
  Marker n({100, 150, 50, 0x99});
  const Rgb c = Draw3(replay);
  EXPECT_EQ(DrawMarker(n),
            (std::vector<uint32_t>{uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue), 0x99}));
  // Another marker of the same sum, drawn again: the same colour, no draw.
  Marker o({0, 0, 300 - 255, 0x10});
  o.bytes[host::kMarkerRed] = 255;
  EXPECT_EQ(DrawMarker(o),
            (std::vector<uint32_t>{uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue), 0x10}));
  EXPECT_TRUE(RandomEngine == replay);
}

// Display sum 300, marker sum 300 and light identifier 300 are one key.
TEST(EffectColours, DisplayMarkerAndLightShareAKey) {
  Start({"StaticMarkerColours = true", "StaticExplosionColours = true",
         "StaticPickupColours = true", "StaticLazerScopeColours = true"});
  const Rgb c = BuildAtRoutine(100, 150, 50, 0).rgb();
  const std::mt19937 before = RandomEngine;
  Marker m({200, 90, 10, 0});
  EXPECT_EQ(DrawMarker(m),
            (std::vector<uint32_t>{uint32_t(c.red), uint32_t(c.green), uint32_t(c.blue), 0}));
  EXPECT_EQ(LightColour(Light(kExplosionSites[2], 300, 1, 2, 3)), c);
  EXPECT_EQ(LightColour(Light(kPickupGlowSites[4], 300, 9, 9, 9)), c);
  EXPECT_EQ(LightColour(Light(kScopeSite, 300, 0, 0, 0)), c);
  EXPECT_TRUE(RandomEngine == before);
  EXPECT_EQ(ColourTable.Entries().size(), 1u);
}

// Every light handler at every site passes the identifier and arguments 5
// to 16 on bit for bit, to the right routine, leaves the 64 bytes to the
// caller and returns the host's result.
TEST(EffectColours, LightCallsPassTheirWordsBitForBitAndReturnTheHostsResult) {
  Start({"StaticExplosionColours = true"});
  SetHostResult(host::kRegisterLight, 0xC0FFEE01);
  SetHostResult(host::kRegisterExplosionLight, 0xC0FFEE02);
  std::vector<std::pair<uint32_t, uint32_t>> sites;  // site, routine
  for (uint32_t s : kPickupGlowSites) sites.push_back({s, host::kRegisterLight});
  for (uint32_t s : kMarkerGlowSites) sites.push_back({s, host::kRegisterLight});
  sites.push_back({kScopeSite, host::kRegisterLight});
  for (uint32_t s : kExplosionSites) sites.push_back({s, host::kRegisterExplosionLight});
  for (const auto& [site, routine] : sites) {
    for (uint32_t id : {0u, 7u, 0x80000000u, 0xFFFFFFFFu}) {
      const LightResult r = Light(site, id, 0x1FF, 0xFFFFFFFF, 0x80);
      EXPECT_EQ(r.routine, routine) << std::hex << site;
      EXPECT_EQ(r.eax, routine == host::kRegisterLight ? 0xC0FFEE01 : 0xC0FFEE02)
          << std::hex << site;
      ASSERT_EQ(r.args.size(), 16u);
      EXPECT_EQ(r.args[0], id);
      for (int i = 0; i < 12; ++i)
        EXPECT_EQ(r.args[4 + i], kTail[i]) << std::hex << site << " " << i;
      for (int i = 1; i <= 3; ++i) EXPECT_LE(r.args[i], 255u);
    }
  }
}

// A pickup glow cycles from the colour its identifier had first, whatever
// the host passes later; a first colour with red 0 is an entry like any.
TEST(EffectColours, APickupGlowKeepsItsFirstSeenColour) {
  Start();
  const std::mt19937 before = RandomEngine;
  shim::SetProcessClock(100);
  EXPECT_EQ(LightColour(Light(kPickupGlowSites[0], 42, 0, 255, 0)), RainbowNow(0, 255, 0, 100));
  shim::SetProcessClock(2500);
  EXPECT_EQ(LightColour(Light(kPickupGlowSites[8], 42, 255, 0, 7)), RainbowNow(0, 255, 0, 2500));
  EXPECT_EQ(LightColour(Light(kPickupGlowSites[3], 43, 0x3FF, 0, 7)), RainbowNow(255, 0, 7, 2500));
  ASSERT_EQ(FirstSeenColourTable.Entries().size(), 2u);
  EXPECT_EQ(FirstSeenColourTable.Entries()[0], (ColourEntry{42, 0, 255, 0}));
  EXPECT_EQ(FirstSeenColourTable.Entries()[1], (ColourEntry{43, 255, 0, 7}));
  EXPECT_TRUE(RandomEngine == before);
  EXPECT_TRUE(ColourTable.Entries().empty());

  ColourConfig.StaticPickupColours = true;
  std::mt19937 replay = RandomEngine;
  const Rgb c = Draw3(replay);
  EXPECT_EQ(LightColour(Light(kPickupGlowSites[1], 42, 1, 2, 3)), c);
  EXPECT_EQ(LightColour(Light(kPickupGlowSites[2], 42, 4, 5, 6)), c);
  EXPECT_TRUE(RandomEngine == replay);
}

// The scope's dot and the marker glows cycle from (200, 0, 0), whatever the
// host's colour and identifier.
TEST(EffectColours, TheScopeIgnoresTheHostsColourAndIdentifier) {
  Start();
  shim::SetProcessClock(600);
  for (uint32_t site : {kScopeSite, kMarkerGlowSites[0], kMarkerGlowSites[1]})
    for (uint32_t id : {1u, 2u, 0xFFFFFFFFu})
      EXPECT_EQ(LightColour(Light(site, id, id * 3, 17, 99)), (Rgb{178, 178, 53}));
  EXPECT_TRUE(ColourTable.Entries().empty());
}

// The glow sites' mode is the scope's: "StaticLazerScopeColours", not
// "StaticMarkerColours".
TEST(EffectColours, MarkerGlowsFollowTheScopesSwitch) {
  Start({"StaticMarkerColours = true", "RandomizeLazerScopeColour = false"});
  shim::SetProcessClock(0);
  EXPECT_EQ(LightColour(Light(kMarkerGlowSites[0], 5, 1, 2, 3)), (Rgb{178, 53, 53}));
  EXPECT_TRUE(CallsHost(kScopeSite));
  ColourConfig.StaticLazerScopeColours = true;
  std::mt19937 replay = RandomEngine;
  const Rgb c = Draw3(replay);
  EXPECT_EQ(LightColour(Light(kMarkerGlowSites[1], 5, 1, 2, 3)), c);
  EXPECT_EQ(LightColour(Light(kMarkerGlowSites[0], 5, 7, 8, 9)), c);
  EXPECT_TRUE(RandomEngine == replay);
}

TEST(EffectColours, ExplosionsCycleFromTheirColourOrKeepOnePerIdentifier) {
  Start();
  shim::SetProcessClock(3000000);  // 50 minutes
  EXPECT_EQ(LightColour(Light(kExplosionSites[0], 9, 0x100, 0, 0)), (Rgb{53, 178, 53}));
  EXPECT_EQ(LightColour(Light(kExplosionSites[1], 9, 200, 0, 0)), (Rgb{53, 178, 53}));
  ColourConfig.StaticExplosionColours = true;
  std::mt19937 replay = RandomEngine;
  const Rgb c = Draw3(replay);
  EXPECT_EQ(LightColour(Light(kExplosionSites[3], 0x7FFFFFFF, 1, 2, 3)), c);
  EXPECT_EQ(LightColour(Light(kExplosionSites[2], 0x7FFFFFFF, 40, 50, 60)), c);
  EXPECT_TRUE(RandomEngine == replay);
}

// The scope's own switch patches only its site.
TEST(EffectColours, TheScopeSwitchWithoutTheMarkerSwitchPatchesOnlyTheScope) {
  StartPlugin({.config = ConfigLines({"RandomizeLazerScopeColour = true"})});
  EXPECT_FALSE(CallsHost(kScopeSite));
  for (const HostCallSite& s : kColourCallSites)
    if (s.site != kScopeSite) {
      EXPECT_TRUE(CallsHost(s.site)) << std::hex << s.site;
    }
  shim::SetProcessClock(1200);
  EXPECT_EQ(LightColour(Light(kScopeSite, 3, 4, 5, 6)), (Rgb{53, 178, 53}));
}

// --- Vehicle paint -----------------------------------------------------------

// One byte through each pointer, two independent draws; the host's body
// does not run.
TEST(VehicleColours, TheChoiceWritesOneRandomByteThroughEachPointer) {
  Start();
  std::array<uint8_t, 8> memory;
  memory.fill(0xCC);
  std::mt19937 replay = RandomEngine;
  std::vector<int32_t> seen;
  for (int i = 0; i < 40; ++i) {
    CallRoutineMember(host::kChooseVehicleColours, reinterpret_cast<void*>(0x1234),
                      {memory.data() + 1, memory.data() + 5});
    const int32_t first = RandomInt(replay, 0, 94);
    const int32_t second = RandomInt(replay, 0, 94);
    ASSERT_EQ(memory[1], first);
    ASSERT_EQ(memory[5], second);
    for (size_t j : {0u, 2u, 3u, 4u, 6u, 7u}) ASSERT_EQ(memory[j], 0xCC);
    seen.push_back(first);
  }
  EXPECT_TRUE(RandomEngine == replay);
  EXPECT_TRUE(CallsTo(host::kChooseVehicleColours).empty());
  EXPECT_NE(std::count(seen.begin(), seen.end(), seen[0]), 40);
}

// The host loads the palette first; then red, green and blue of the 95
// entries are drawn in order, alphas kept, nothing around them touched.
TEST(VehicleColours, ThePaletteIsRandomizedAfterTheHostLoadsIt) {
  Start();
  auto* bytes = &host::Var<uint8_t>(host::kVehiclePalette);
  std::memset(bytes - 16, 0x5A, 16);
  std::memset(bytes + 4 * 95, 0x5A, 16);
  std::mt19937 replay = RandomEngine;
  EXPECT_EQ(CallSitePlain(kPaletteSite), 0u);
  EXPECT_EQ(RoutinesCalled(), (std::vector<uint32_t>{host::kLoadVehiclePalette}));
  for (int i = 0; i < 95; ++i) {
    for (int channel = 0; channel < 3; ++channel)
      ASSERT_EQ(bytes[4 * i + channel], RandomInt(replay, 0, 255)) << i;
    ASSERT_EQ(bytes[4 * i + 3], KnownPaletteEntry(i).alpha) << i;
  }
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(bytes[i - 16], 0x5A);
    EXPECT_EQ(bytes[4 * 95 + i], 0x5A);
  }
  EXPECT_TRUE(RandomEngine == replay);
}

// Slots 1 and 2 get random indices after the host collected them; slot 0
// (the vehicle) and the slots after stay as read.
TEST(VehicleColours, TheRepaintCommandGetsTwoRandomIndices) {
  Start();
  SetHostResult(host::kCollectParameters, 0xABC);
  QueueParameters({0x4321, 1, 2, 0x7777, 0x8888});
  alignas(4) uint8_t script[0x40] = {};
  std::mt19937 replay = RandomEngine;
  EXPECT_EQ(CallSiteMember(kRepaintSite, script, {0x11, 0x22}), 0xABCu);
  const std::vector<HostCall> calls = CallsTo(host::kCollectParameters);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].object, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(script)));
  EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{0x11, 0x22}));
  const int32_t* slots = &host::Var<int32_t>(host::kScriptParameters);
  EXPECT_EQ(slots[0], 0x4321);
  EXPECT_EQ(slots[1], RandomInt(replay, 0, 94));
  EXPECT_EQ(slots[2], RandomInt(replay, 0, 94));
  EXPECT_EQ(slots[3], 0x7777);
  EXPECT_EQ(slots[4], 0x8888);
  EXPECT_TRUE(RandomEngine == replay);
}

// --- Switches ------------------------------------------------------------------

// With every Randomize switch off, no colour site or routine entry changes,
// whatever the mode switches say.
TEST(ColourSwitches, SwitchesOffLeaveTheHostAlone) {
  const LaunchOptions options{
      .config = ConfigLines({"RandomizeHUDColours = false", "RainbowHUDColours = true",
                             "VibrantStaticHUDColours = true", "StaticMarkerColours = true",
                             "StaticLazerScopeColours = true", "StaticPickupColours = true",
                             "StaticExplosionColours = true"})};
  PrepareHost(options);
  auto entry_bytes = [] {
    std::vector<uint8_t> bytes;
    for (uint32_t entry : kColourOtherPatches)
      for (uint32_t i = 0; i < 5; ++i)
        bytes.push_back(*reinterpret_cast<const uint8_t*>(HostAddress(entry + i)));
    return bytes;
  };
  const std::vector<uint8_t> before = entry_bytes();
  StartPlugin(options);
  // Other subsystems' always-on fixes may change host code; none of the
  // colour sites or routine entries changes.
  EXPECT_TRUE(before == entry_bytes());
  for (const HostCallSite& s : kColourCallSites)
    EXPECT_TRUE(CallsHost(s.site)) << std::hex << s.site;
  // The host's own builder runs at its entry.
  ColourObject c;
  uint32_t removed = 0;
  InvokeMember(HostAddress(host::kBuildColour), c.object(), {1, 2, 3, 4}, &removed);
  EXPECT_EQ(c.rgb(), (Rgb{1, 2, 3}));
}

// With every switch on, every colour site calls into the plug-in and both
// routine entries jump there.
TEST(ColourSwitches, EverySwitchOnPatchesEverySite) {
  Start();
  for (const HostCallSite& s : kColourCallSites)
    EXPECT_FALSE(CallsHost(s.site)) << std::hex << s.site;
  for (uint32_t entry : kColourOtherPatches) {
    EXPECT_EQ(*reinterpret_cast<const uint8_t*>(HostAddress(entry)), 0xE9);
    EXPECT_FALSE(InHostImage(RelativeTarget(HostAddress(entry)))) << std::hex << entry;
  }
}

// --- Any input ---------------------------------------------------------------

// Any 32-bit colour argument, identifier or clock reading, in every mode:
// the handlers write only the colour object, the marker's four bytes (put
// back), and pass on channels of one byte.
TEST(ColourInput, AnyWordsInEveryModeStayInTheirBytes) {
  Start();
  std::mt19937 words(99);
  for (int i = 0; i < 3000; ++i) {
    const uint32_t w[5] = {words(), words(), words(), words(), words()};
    const bool cycling = (i & 1) != 0;
    ColourConfig.RainbowHUDColours = cycling;
    ColourConfig.VibrantStaticHUDColours = (i & 2) != 0;
    ColourConfig.StaticMarkerColours = !cycling;
    ColourConfig.StaticPickupColours = !cycling;
    ColourConfig.StaticExplosionColours = !cycling;
    ColourConfig.StaticLazerScopeColours = !cycling;
    shim::SetProcessClock(static_cast<int32_t>(w[4]));
    BuildAtRoutine(w[0], w[1], w[2], w[3]);
    BuildAtSite(kDisplaySites[i & 1], w[0], w[1], w[2], w[3]);
    Marker m({static_cast<uint8_t>(w[0]), static_cast<uint8_t>(w[1]), static_cast<uint8_t>(w[2]),
              static_cast<uint8_t>(w[3])});
    DrawMarker(m);
    for (uint32_t site : {kPickupGlowSites[i % 9], kScopeSite, kExplosionSites[i % 4]}) {
      const LightResult r = Light(site, w[i % 4], w[0], w[1], w[2]);
      ASSERT_EQ(r.args.size(), 16u);
      for (int k = 1; k <= 3; ++k) ASSERT_LE(r.args[k], 255u) << std::hex << site;
    }
  }
}

// When a new key's entry cannot be stored, the host's colour stands: no
// draw, nothing stored, and the handler returns as usual. Only the tables'
// growth is refused: it asks for kilobytes, the substitute host's records
// for far less.
TEST(ColourInput, ANewKeyWithoutMemoryLeavesTheHostsColour) {
  Start({"StaticMarkerColours = true", "StaticPickupColours = true",
         "StaticExplosionColours = true", "StaticLazerScopeColours = true"});
  FailingSize = 20000;
  // Identifiers fill ColourTable until its entries would have to grow.
  uint32_t id = 1000;
  for (;; ++id) {
    ASSERT_LT(id, 6000u) << "the table never had to grow";
    const std::mt19937 before = RandomEngine;
    const Rgb c = LightColour(Light(kExplosionSites[0], id, 1, 2, 3));
    if (ColourTable.Find(static_cast<int32_t>(id)) == nullptr) {
      EXPECT_EQ(c, (Rgb{1, 2, 3}));
      EXPECT_TRUE(RandomEngine == before);
      break;
    }
  }
  // Every handler that would store a new key.
  const std::mt19937 before = RandomEngine;
  EXPECT_EQ(BuildAtRoutine(10, 20, 30, 4).rgb(), (Rgb{10, 20, 30}));
  EXPECT_EQ(BuildAtSite(kDisplaySites[1], 10, 20, 30, 4).rgb(), (Rgb{10, 20, 30}));
  Marker m({40, 50, 60, 4});
  EXPECT_EQ(DrawMarker(m), (std::vector<uint32_t>{40, 50, 60, 4}));
  EXPECT_EQ(LightColour(Light(kPickupGlowSites[0], id + 1, 5, 6, 7)), (Rgb{5, 6, 7}));
  EXPECT_EQ(LightColour(Light(kScopeSite, id + 2, 5, 6, 7)), (Rgb{5, 6, 7}));
  EXPECT_TRUE(RandomEngine == before);
  EXPECT_EQ(ColourTable.Find(60), nullptr);
  EXPECT_EQ(ColourTable.Find(150), nullptr);

  // A cycling pickup glow whose first colour cannot be stored.
  ColourConfig.StaticPickupColours = false;
  for (id += 3;; ++id) {
    ASSERT_LT(id, 20000u) << "the first-seen table never had to grow";
    const Rgb c = LightColour(Light(kPickupGlowSites[1], id, 8, 9, 10));
    if (FirstSeenColourTable.Find(static_cast<int32_t>(id)) == nullptr) {
      EXPECT_EQ(c, (Rgb{8, 9, 10}));
      break;
    }
  }
  FailingSize = SIZE_MAX;
}
