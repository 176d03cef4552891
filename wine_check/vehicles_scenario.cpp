// The Wine check's script vehicle scenario: with "ScriptVehiclesRandomizer"
// true every script vehicle site calls into the plug-in, the code byte at
// 0x59EF9A reads 1, nothing else of the host changed, and a few handlers
// answer through their sites as the host calls them.
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/host_items.h"
#include "plugin/site_tables.h"
#include "vehicles/vehicle_host.h"
#include "vehicles/vehicle_sites.h"
#include "vehicles/world_vehicle_sites.h"
#include "wine_check/standin.h"

namespace {

// The print command whose two mission texts name no vehicle with script
// vehicles on.
constexpr uint32_t kMissionTextSite = 0x44AFE7;

constexpr uint32_t kFlagByte = host::kVehicleFlagByte;
using host::kConditionByte;
using host::kRecordCondition;  // member on a script (result)
constexpr uint32_t kConditionResult = 0x5A7E0011;

uint8_t ConditionByteSeen = 0xFF;
uint32_t __attribute__((thiscall)) FakeRecordCondition(void*, uint32_t) {
  ConditionByteSeen = *At(kConditionByte);
  return kConditionResult;
}

}  // namespace

// Runs the scenario's checks after the plug-in loaded; returns the number of
// failed checks. `before` is the host range as it was before the load.
int CheckScriptVehicleScenario(HMODULE plugin, const std::vector<uint8_t>& before) {
  const int failures_before = FailureCount();
  const std::string wrong = SitesNotCallingInto(ModuleImage(plugin), kScriptVehicleCallSites);
  Check(wrong.empty(), "every script vehicle site calls into the plug-in", wrong);
  Check(*At(kFlagByte) == 1, "the byte at 0x59EF9A reads 1", Hex(*At(kFlagByte)));

  // The always-on fixes are patched whatever the configuration says, and the
  // print site of the two mission texts goes with script vehicles.
  CheckNoOtherHostByteChanged(before, [](uintptr_t p) {
    return p == kFlagByte || InInstruction(p, kScriptVehicleCallSites) ||
           InInstruction(p, kAlwaysPatchedSites) || InInstruction(p, kMissionTextSite);
  });

  const uint32_t grid = kScriptVehicleCallSites[kFirstGridSite].site;
  const uint32_t outside =
      CallThroughSite("the grid guard", grid, nullptr, {Bits(1e9f), 0, 0, 1, 2});
  Check((outside & 0xFF) == 0, "a position outside the grid gets 0", Hex(outside));

  alignas(16) static uint8_t object[0x400] = {};
  const uint32_t object_bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
  Check(CallThroughSite("the object guard", 0x6316CE, object, {}) == object_bits,
        "the object guard returns its object");

  PlaceRoutine(kRecordCondition, FakeRecordCondition);
  *At(kConditionByte) = 0x77;
  uint32_t script[64] = {};
  const uint32_t result = CallThroughSite("the condition result", 0x458A57, script, {1});
  Check(result == kConditionResult && ConditionByteSeen == 0,
        "the condition byte is cleared before the host records the result",
        Hex(result) + ", byte " + Hex(ConditionByteSeen));
  return FailureCount() - failures_before;
}
