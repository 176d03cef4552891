/*
 * Checks that the display routine and the patched call sites lead into the plug-in while the other
 * listed colour sites still lead to the host. Then it calls the display routine at its entry and
 * two of the explosion sites. The explosion handler ends in a fake that must be placed before
 * those calls; it copies its arguments into LightArgs and counts the call, and Explosion compares
 * that record with what was sent.
 */
#include "colours_scenario.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "colours/colour_host.h"
#include "colours/colour_sites.h"
#include "wine_check/standin.h"

namespace {

using host::kBuildColour;  // member (red, green, blue, alpha), replaced whole
constexpr uint32_t kDisplaySites[] = {0x558E2A, 0x558F06};
constexpr uint32_t kExplosionSites[] = {0x5C5011, 0x5C5052, 0x5C5161, 0x5C51A2};
constexpr uint32_t kExplosionLight = host::kRegisterExplosionLight;  // plain, 16 words
constexpr uint32_t kVehicleColourChoice = host::kChooseVehicleColours;
constexpr uint32_t kLightResult = 0x11C0FFEE;

// Serves both the jump at a routine's entry (0xE9) and a call site (0xE8), since both keep a
// 4-byte displacement after the opcode.
bool IntoPlugin(uintptr_t at, uint8_t opcode, const Image& plugin) {
  return *At(at) == opcode && plugin.Contains(RelativeTarget(at));
}

// What the fake explosion light routine was given.
uint32_t LightArgs[16];
int LightCalls = 0;

// Takes the words as integers, so that bit patterns which are NaNs as floats are stored without
// passing through a floating-point register.
uint32_t __attribute__((cdecl))
FakeExplosionLight(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5, uint32_t a6,
                   uint32_t a7, uint32_t a8, uint32_t a9, uint32_t a10, uint32_t a11, uint32_t a12,
                   uint32_t a13, uint32_t a14, uint32_t a15, uint32_t a16) {
  const uint32_t args[16] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16};
  std::memcpy(LightArgs, args, sizeof args);
  ++LightCalls;
  return kLightResult;
}

// The guards lie next to the four colour bytes, so a handler that writes just outside them changes
// a 0xA5 and fails the check.
struct Colour {
  uint8_t guard_before[4] = {0xA5, 0xA5, 0xA5, 0xA5};
  uint8_t rgba[4] = {};
  uint8_t guard_after[4] = {0xA5, 0xA5, 0xA5, 0xA5};
  bool GuardsIntact() const {
    for (int i = 0; i < 4; ++i)
      if (guard_before[i] != 0xA5 || guard_after[i] != 0xA5) return false;
    return true;
  }
};

// The display's routine called at its entry as the host calls it.
Colour Build(const std::string& name, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  Colour c;
  const uint32_t args[4] = {r, g, b, a};
  uint32_t removed = ~0u;
  const uint32_t eax =
      hqx_invoke(kBuildColour, reinterpret_cast<uintptr_t>(c.rgba), args, 4, &removed);
  // Four argument words removed by the callee make 16 bytes, as a member call requires.
  Check(removed == 16 && eax == reinterpret_cast<uintptr_t>(c.rgba) && c.GuardsIntact(),
        name + " as a member call returning the object",
        std::to_string(removed) + " argument bytes removed");
  return c;
}

// An explosion light registered through `site`; the words the host's
// routine got.
bool Explosion(const std::string& name, uint32_t site, uint32_t id, uint32_t r, uint32_t g,
               uint32_t b) {
  // Words 5 to 16 include signalling NaNs (0x7F800001, 0xFF800001), negative zero and the smallest
  // denormal, which a handler that treated them as floats could alter.
  const uint32_t args[16] = {id,         r,          g,          b,          0x7F800001, 0x80000000,
                             0x00000001, 0x7FC12345, 0x3FC00000, 0xFFFFFFFF, 0,          0xDEADBEEF,
                             0xFF800001, 0x007FFFFF, 0x12345678, 0x80000001};
  const int calls = LightCalls;
  uint32_t removed = ~0u;
  const uint32_t eax = hqx_invoke(RelativeTarget(site), 0xDEADBEEF, args, 16, &removed);
  bool same = LightCalls == calls + 1 && LightArgs[0] == id;
  // Starts at index 4 because the handler replaces the colour in indexes 1 to 3.
  for (int i = 4; i < 16; ++i) same = same && LightArgs[i] == args[i];
  Check(removed == 0 && eax == kLightResult, name + " as a plain call returning the host's result",
        std::to_string(removed) + " argument bytes removed");
  Check(same, name + " passes the identifier and arguments 5 to 16 bit for bit");
  return same;
}

}  // namespace

int RunColourScenario(HMODULE plugin) {
  const int failures_before = FailureCount();
  const Image image = ModuleImage(plugin);
  bool redirected = IntoPlugin(kBuildColour, 0xE9, image);
  for (uint32_t site : kDisplaySites) redirected = redirected && IntoPlugin(site, 0xE8, image);
  for (uint32_t site : kExplosionSites) redirected = redirected && IntoPlugin(site, 0xE8, image);
  Check(redirected, "display routine and sites, explosion sites call into the plug-in");
  // A zero first byte at this entry shows that no jump was written there.
  bool others_left = *At(kVehicleColourChoice) == 0;
  for (const HostCallSite& s : kColourCallSites) {
    bool ours = false;
    for (uint32_t site : kDisplaySites) ours = ours || s.site == site;
    for (uint32_t site : kExplosionSites) ours = ours || s.site == site;
    if (!ours) others_left = others_left && RelativeTarget(s.site) == s.routine;
  }
  Check(others_left, "colour sites of switches that are off are left alone");
  Check(PlaceRoutine(kExplosionLight, FakeExplosionLight), "fake light routine placed");

  const Colour white = Build("white at the routine", 255, 255, 255, 0x1234);
  Check(
      white.rgba[0] == 255 && white.rgba[1] == 255 && white.rgba[2] == 255 && white.rgba[3] == 0x34,
      "white keeps its colour and the alpha's low byte");
  // 10 + 20 + 30 and 30 + 20 + 10 both give 60, so the three colour bytes must match, while alpha
  // follows each call: 40 and 41.
  const Colour a = Build("(10, 20, 30) at the routine", 10, 20, 30, 40);
  const Colour b = Build("(30, 20, 10) at the routine", 30, 20, 10, 41);
  Check(std::memcmp(a.rgba, b.rgba, 3) == 0 && a.rgba[0] != 0 && a.rgba[1] != 0 && a.rgba[2] != 0 &&
            a.rgba[3] == 40 && b.rgba[3] == 41,
        "equal sums share one static colour");

  // Looks at the colour words only when the call got through, as LightArgs would otherwise hold
  // other values. 300 does not fit in a byte, so a shortened identifier would show.
  if (Explosion("explosion light", kExplosionSites[0], 300, 0x1FF, 0, 7)) {
    bool muted = true;
    for (int i = 1; i <= 3; ++i) muted = muted && LightArgs[i] >= 53 && LightArgs[i] <= 178;
    Check(muted, "explosion light cycles through muted colours by the process clock",
          std::to_string(LightArgs[1]) + ", " + std::to_string(LightArgs[2]) + ", " +
              std::to_string(LightArgs[3]));
  }
  Explosion("explosion light at the last site", kExplosionSites[3], 0xFFFFFFFF, 1, 2, 3);
  return FailureCount() - failures_before;
}
