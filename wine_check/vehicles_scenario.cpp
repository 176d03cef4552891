// The Wine check's script vehicle scenario: with "ScriptVehiclesRandomizer"
// true every script vehicle site calls into the plug-in, the code byte at
// 0x59EF9A reads 1, nothing else of the host changed, and a few handlers
// answer through their sites as the host calls them.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "frame/site_tables.h"
#include "vehicles/vehicle_sites.h"
#include "vehicles/world_vehicle_sites.h"

extern "C" uint32_t hqx_invoke(uintptr_t target, uint32_t ecx, const uint32_t* args, uint32_t count,
                               uint32_t* removed);

namespace {

// The print command whose two mission texts name no vehicle with script
// vehicles on.
constexpr uint32_t kMissionTextSite = 0x44AFE7;

constexpr uintptr_t kImageBegin = 0x400000;
constexpr uintptr_t kImageEnd = 0xB00000;
constexpr uint32_t kFlagByte = 0x59EF9A;
constexpr uint32_t kRecordCondition = 0x463F00;  // member on a script (result)
constexpr uint32_t kConditionByte = 0xA10B63;
constexpr uint32_t kConditionResult = 0x5A7E0011;

int Failures = 0;

void Check(bool ok, const std::string& name, const std::string& detail = {}) {
  std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", name.c_str(), detail.empty() ? "" : ": ",
              detail.c_str());
  if (!ok) ++Failures;
}

std::string Hex(uintptr_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

uint8_t* At(uintptr_t address) { return reinterpret_cast<uint8_t*>(address); }

uintptr_t RelativeTarget(uintptr_t site) {
  int32_t displacement;
  std::memcpy(&displacement, At(site + 1), 4);
  return site + 5 + static_cast<uint32_t>(displacement);
}

bool InPlugin(HMODULE plugin, uintptr_t p) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(plugin);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return p >= base && p < base + nt->OptionalHeader.SizeOfImage;
}

uint32_t ThroughSite(const std::string& name, uint32_t site, const void* object,
                     std::initializer_list<uint32_t> args) {
  const uint32_t ecx = object ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)) : 0;
  uint32_t removed = ~0u;
  const uint32_t eax =
      hqx_invoke(RelativeTarget(site), ecx, std::data(args), args.size(), &removed);
  const uint32_t expected = object ? 4 * args.size() : 0;
  Check(removed == expected, name + " keeps the call form",
        std::to_string(removed) + " argument bytes removed");
  return eax;
}

uint8_t ConditionByteSeen = 0xFF;
uint32_t __attribute__((thiscall)) FakeRecordCondition(void*, uint32_t) {
  ConditionByteSeen = *At(kConditionByte);
  return kConditionResult;
}

// Puts a JMP to `fake` at `routine`, opening the page for the write and
// closing it again.
void PlaceRoutine(uint32_t routine, const void* fake) {
  DWORD previous = 0;
  VirtualProtect(At(routine), 5, PAGE_EXECUTE_READWRITE, &previous);
  const uint32_t displacement =
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(fake)) - (routine + 5);
  At(routine)[0] = 0xE9;
  std::memcpy(At(routine + 1), &displacement, 4);
  DWORD ignored = 0;
  VirtualProtect(At(routine), 5, previous, &ignored);
}

}  // namespace

// Runs the scenario's checks after the plug-in loaded; returns the number of
// failed checks. `before` is the host range as it was before the load.
int CheckScriptVehicleScenario(HMODULE plugin, const std::vector<uint8_t>& before) {
  std::string wrong;
  for (const HostCallSite& s : kScriptVehicleCallSites)
    if (*At(s.site) != 0xE8 || !InPlugin(plugin, RelativeTarget(s.site)))
      wrong += (wrong.empty() ? "" : ", ") + Hex(s.site);
  Check(wrong.empty(), "every script vehicle site calls into the plug-in", wrong);
  Check(*At(kFlagByte) == 1, "the byte at 0x59EF9A reads 1", Hex(*At(kFlagByte)));

  uintptr_t change = 0;
  for (uintptr_t p = kImageBegin; p < kImageEnd && change == 0; ++p) {
    if (before[p - kImageBegin] == *At(p) || p == kFlagByte) continue;
    bool inside = false;
    for (const HostCallSite& s : kScriptVehicleCallSites)
      inside = inside || (p >= s.site && p < s.site + 5);
    // The always-on fixes are patched whatever the configuration says, and
    // the print site of the two mission texts goes with script vehicles.
    for (uint32_t site : kAlwaysPatchedSites) inside = inside || (p >= site && p < site + 5);
    inside = inside || (p >= kMissionTextSite && p < kMissionTextSite + 5);
    if (!inside) change = p;
  }
  Check(change == 0, "no other host byte changed", change ? "changed at " + Hex(change) : "");

  const uint32_t grid = kScriptVehicleCallSites[kFirstGridSite].site;
  const float distant = 1e9f;
  uint32_t far_bits;
  std::memcpy(&far_bits, &distant, 4);
  const uint32_t outside = ThroughSite("the grid guard", grid, nullptr, {far_bits, 0, 0, 1, 2});
  Check((outside & 0xFF) == 0, "a position outside the grid gets 0", Hex(outside));

  alignas(16) static uint8_t object[0x400] = {};
  const uint32_t object_bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
  Check(ThroughSite("the object guard", 0x6316CE, object, {}) == object_bits,
        "the object guard returns its object");

  PlaceRoutine(kRecordCondition, reinterpret_cast<const void*>(FakeRecordCondition));
  *At(kConditionByte) = 0x77;
  uint32_t script[64] = {};
  const uint32_t result = ThroughSite("the condition result", 0x458A57, script, {1});
  Check(result == kConditionResult && ConditionByteSeen == 0,
        "the condition byte is cleared before the host records the result",
        Hex(result) + ", byte " + Hex(ConditionByteSeen));
  return Failures;
}
