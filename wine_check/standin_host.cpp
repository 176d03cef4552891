// A stand-in for the host executable, run under Wine. It occupies the 1.0
// executable's address range, lays out the original code at the hook sites,
// gives the code part its read+execute protection, loads the real plug-in as
// a plug-in loader does, and then checks what the plug-in changed. In the
// "missions" scenario it also calls the mission handlers through their sites
// as the host does, with fake host routines behind them; the voice scenarios
// (voice_scenario.cpp) do the same for the voice line and text handlers.
//
// Usage: standin_host SCENARIO, with the plug-in beside the executable and
// the game folder prepared for the scenario. Exit code 0: every check passed.
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "characters/character_sites.h"
#include "colours_scenario.h"
#include "missions/mission_sites.h"
#include "substitute_host/original_sites.h"
#include "wine_check/autosave_scenario.h"
#include "wine_check/loader_entry.h"
#include "wine_check/standin.h"

// The weapon and pickups scenarios, in weapons_scenario.cpp.
bool IsWeaponsScenario(const std::string& scenario);
int RunWeaponsScenario(const std::string& scenario, const std::wstring& plugin_path);
#include "host/host_items.h"
#include "host/script_command.h"
#include "vehicles/vehicle_sites.h"
#include "vehicles/world_vehicle_sites.h"
#include "wine_check/voice_scenario.h"

namespace {

// Failed checks as the scenarios report them; those that use Check() count
// them in FailureCount() as well.
int Failures = 0;

void LayOutOriginalSites() {
  LayOutOriginalCalls();
  std::memcpy(At(kReplayInstruction), substitute::kReplayInstructionBytes,
              sizeof substitute::kReplayInstructionBytes);
}

struct Region {
  uintptr_t base;
  size_t size;
  DWORD protection;
  bool operator==(const Region&) const = default;
};

// The protection of every page of the host's range, as runs of equal pages.
std::vector<Region> ProtectionMap() {
  std::vector<Region> map;
  for (uintptr_t p = kImageBegin; p < kImageEnd;) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(At(p), &info, sizeof info) == 0) break;
    const uintptr_t end = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    map.push_back({p, end - p, info.Protect});
    p = end;
  }
  return map;
}

// The stand-in's folder, whatever its name and depth (up to the system's
// limit of 32,767 characters).
std::wstring ExecutableFolder() {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(n < path.size() ? n : 0);
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

void CheckHostUnchanged(const std::vector<uint8_t>& before, const char* name) {
  const uintptr_t change =
      FirstChange(before, [](uintptr_t p) { return InInstruction(p, kAlwaysPatchedSites); });
  Check(change == 0, name, change ? "first change at " + Hex(change) : "");
}

void CheckReplaysDisabled(const std::vector<uint8_t>& before) {
  const uint8_t nops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};
  Check(std::memcmp(At(kReplayInstruction), nops, 5) == 0,
        "replay instruction replaced by five NOPs");
  CheckNoOtherHostByteChanged(before, [](uintptr_t p) {
    return InInstruction(p, kAlwaysPatchedSites) || InInstruction(p, kReplayInstruction);
  });
}

void CheckMissionSitesRedirected(const Image& plugin) {
  const std::string wrong = SitesNotCallingInto(plugin, kMissionCallSites);
  Check(wrong.empty(), "every mission site calls into the plug-in", wrong);
}

// Host routines behind the mission handlers, and the launch command's
// parameter array (entry 0 is the mission id).
using host::kCollectParameters;  // member on a thread, two arguments
using host::kExecuteCommand;     // member on a thread, no argument
using host::kReadSaveBlock;      // plain (bytes, count)
using host::kScriptParameters;
using host::kWriteSaveBlock;  // plain (buffer, uint32_t* count)

// What each fake returns, so that a handler is seen to pass the host's
// result on.
constexpr uint32_t kWriteResult = 0x5A7E0001;
constexpr uint32_t kReadResult = 0x5A7E0002;
constexpr uint32_t kCollectResult = 0x5A7E0003;
constexpr uint32_t kExecuteResult = 0x5A7E0004;

// The block the host writes into a save game.
constexpr uint8_t kSaveBlock[8] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87};

// What the fakes were given, and the mission id the collector writes.
const uint8_t* ReadBytes = nullptr;
uint32_t ReadCount = 0;
const void* MemberObject = nullptr;
int32_t CollectedMission = 0;

int32_t& ParameterZero() { return *reinterpret_cast<int32_t*>(kScriptParameters); }

uint32_t __attribute__((cdecl)) FakeWriteSaveBlock(uint8_t* buffer, uint32_t* count) {
  std::memcpy(buffer, kSaveBlock, sizeof kSaveBlock);
  *count = sizeof kSaveBlock;
  return kWriteResult;
}

uint32_t __attribute__((cdecl)) FakeReadSaveBlock(const uint8_t* bytes, uint32_t count) {
  ReadBytes = bytes;
  ReadCount = count;
  return kReadResult;
}

uint32_t __attribute__((thiscall)) FakeCollectParameters(void* thread, uint32_t, uint32_t) {
  MemberObject = thread;
  ParameterZero() = CollectedMission;
  return kCollectResult;
}

uint32_t __attribute__((thiscall)) FakeExecuteCommand(void* thread) {
  MemberObject = thread;
  return kExecuteResult;
}

void LayOutFakeRoutines() {
  PlaceRoutine(kWriteSaveBlock, FakeWriteSaveBlock);
  PlaceRoutine(kReadSaveBlock, FakeReadSaveBlock);
  PlaceRoutine(kCollectParameters, FakeCollectParameters);
  PlaceRoutine(kExecuteCommand, FakeExecuteCommand);
}

// The 16-byte save-game trailer that carries `seed`.
std::array<uint8_t, 16> Trailer(uint32_t seed) {
  std::array<uint8_t, 16> t = {'H', 'A', 'R', 'L', 'E', 'Q', 'U', 'I', 'N', 'O', 'X', 0};
  for (int i = 0; i < 4; ++i) t[12 + i] = static_cast<uint8_t>(seed >> (8 * i));
  return t;
}

// Saves through 0x61D272, checks that the block holds the host's 8 bytes
// and then a trailer, and returns the trailer's seed.
uint32_t SavedSeed(const std::string& name) {
  uint8_t buffer[64] = {};
  uint32_t count = 0;
  const uint32_t eax =
      CallThroughSite(name, 0x61D272, nullptr,
                      {reinterpret_cast<uintptr_t>(buffer), reinterpret_cast<uintptr_t>(&count)});
  Check(eax == kWriteResult, name + " returns the host's result", Hex(eax));
  const std::array<uint8_t, 16> trailer = Trailer(0);
  Check(count == 24 && std::memcmp(buffer, kSaveBlock, 8) == 0 &&
            std::memcmp(buffer + 8, trailer.data(), 12) == 0,
        name + " appends the trailer", "count " + std::to_string(count));
  uint32_t seed;
  std::memcpy(&seed, buffer + 20, 4);
  return seed;
}

// Launches `mission` through 0x608C27; the fake collector puts it in the
// parameter array.
void CheckLaunch(int32_t mission) {
  const std::string name = "launch of mission " + std::to_string(mission);
  uint32_t thread[16] = {};
  CollectedMission = mission;
  MemberObject = nullptr;
  const uint32_t eax =
      CallThroughSite(name, 0x608C27, thread, {0x11, 0x22});  // the command's two arguments
  Check(eax == kCollectResult, name + " returns the host's result", Hex(eax));
  Check(MemberObject == thread, name + " passes the thread on in ECX");
  Check(ParameterZero() == mission, name + " leaves the mission id alone",
        std::to_string(ParameterZero()));
}

// Each mission handler reached through its site, in the order a session
// could take: a save before any order exists, a load of a save that carries
// a seed, a save after it, launches that are not randomized (the second
// starts a new game), a save after that, a command.
void CheckMissionHandlers() {
  const uint32_t first = SavedSeed("save before any order");
  Check(first == 0, "save before any order carries seed 0", Hex(first));

  uint8_t block[24];
  std::memcpy(block, kSaveBlock, 8);
  const std::array<uint8_t, 16> trailer = Trailer(0x12345678);
  std::memcpy(block + 8, trailer.data(), 16);
  const uint32_t eax = CallThroughSite("load of a save with a seed", 0x61C362, nullptr,
                                       {reinterpret_cast<uintptr_t>(block), 24});
  Check(eax == kReadResult, "load returns the host's result", Hex(eax));
  Check(ReadBytes == block && ReadCount == 24, "load passes the block on to the host");
  const uint32_t loaded = SavedSeed("save after the load");
  Check(loaded == 0x12345678, "save after the load carries the loaded seed", Hex(loaded));

  CheckLaunch(200);
  CheckLaunch(1);  // a new game
  const uint32_t fresh = SavedSeed("save after a new game");
  Check(fresh != 0x12345678, "save after a new game carries a fresh seed", Hex(fresh));

  uint32_t thread[16] = {};
  MemberObject = nullptr;
  const uint32_t result = CallThroughSite("script command", 0x44FDB5, thread, {});
  Check(result == kExecuteResult, "script command returns the host's result", Hex(result));
  Check(MemberObject == thread, "script command passes the thread on in ECX");
}

void CheckAlwaysPatchedSites(const Image& plugin) {
  const std::string wrong = SitesNotCallingInto(plugin, kAlwaysPatchedSites);
  Check(wrong.empty(), "every always-patched site calls into the plug-in", wrong);
}

// How many of the listed sites call into the plug-in, on a line of its own
// ("SITES n") for run.sh to compare between game folders.
void ShowSitesCallingInto(const Image& plugin) {
  size_t n = 0;
  for (const HostCallSite& s : substitute::kOriginalCalls)
    n += SitesNotCallingInto(plugin, std::span<const uint32_t>(&s.site, 1)).empty();
  std::printf("SITES %zu\n", n);
}

// The stand-in's path as a launcher may give it, in the long form
// ("\\?\C:\..."); Wine itself gives the ordinary form.
std::wstring LongFormPath;

bool StartThroughTheLongForm() {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return false;
  path.resize(n);
  LongFormPath = path.starts_with(L"\\\\?\\") ? path : L"\\\\?\\" + path;
  if (!SetMainModuleFullName(LongFormPath)) return false;
  // The system now reports the new name.
  path.assign(32768, L'\0');
  const DWORD m = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(m < path.size() ? m : 0);
  return path == LongFormPath;
}

}  // namespace

int CheckScriptVehicleScenario(HMODULE plugin, const std::vector<uint8_t>& before);
int CheckWorldVehicleScenario(HMODULE plugin, const std::vector<uint8_t>& before);
// The "characters" scenario, in characters_scenario.cpp.
void LayOutCharacterFakes();
int CheckCharacterHandlers(uintptr_t plugin_begin, uintptr_t plugin_end);
// The "system-path" scenario, in system_path_scenario.cpp.
int RunSystemPathScenario();

int main(int argc, char** argv) {
  const std::string scenario = argc > 1 ? argv[1] : "";
  if (IsWeaponsScenario(scenario))
    return RunWeaponsScenario(scenario, ExecutableFolder() + L"harlequinox.asi");
  if (scenario == "system-path") return RunSystemPathScenario() == 0 ? 0 : 1;
  // The default file's scenario, the game started through the long form of
  // its path.
  const bool long_form = scenario == "long-form";
  if (scenario != "no-data" && scenario != "default-config" && !long_form &&
      scenario != "replays" && scenario != "missions" && scenario != "autosave" &&
      scenario != "colours" && scenario != "vehicles" && scenario != "world-vehicles" &&
      scenario != "characters" && !IsVoiceScenario(scenario)) {
    std::printf(
        "usage: standin_host no-data|default-config|long-form|replays|missions|autosave|colours|"
        "vehicles|world-vehicles|characters|voice...|system-path\n");
    return 2;
  }
  if (reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)) != kImageBegin) {
    Check(false, "stand-in loaded at the host's base");
    return 1;
  }

  LayOutOriginalSites();
  if (scenario == "missions") LayOutFakeRoutines();
  if (scenario == "characters") LayOutCharacterFakes();
  Check(SetHostProtections(), "host protections set");
  const std::vector<uint8_t> bytes_before = HostBytes();
  const std::vector<Region> protections_before = ProtectionMap();

  const std::wstring plugin_path = ExecutableFolder() + L"harlequinox.asi";
  if (long_form) Check(StartThroughTheLongForm(), "the stand-in's path in the long form");
  const HMODULE plugin = LoadLibraryW(plugin_path.c_str());
  Check(plugin != nullptr, "plug-in loads",
        plugin ? "" : "error " + std::to_string(GetLastError()));
  if (plugin == nullptr) return 1;

  if (scenario == "default-config" || long_form) {
    // The default file switches the mission randomizer on.
    CheckAlwaysPatchedSites(ModuleImage(plugin));
    CheckMissionSitesRedirected(ModuleImage(plugin));
    ShowSitesCallingInto(ModuleImage(plugin));
  }
  if (scenario == "no-data") {
    CheckHostUnchanged(bytes_before, "no host byte changed but the always-patched sites");
    CheckAlwaysPatchedSites(ModuleImage(plugin));
  }
  if (scenario == "replays") CheckReplaysDisabled(bytes_before);
  if (scenario == "missions") {
    CheckMissionSitesRedirected(ModuleImage(plugin));
    CheckMissionHandlers();
  }
  if (scenario == "autosave") Failures += AutosaveScenario(plugin);
  if (scenario == "colours") Failures += RunColourScenario(plugin);
  if (scenario == "vehicles") Failures += CheckScriptVehicleScenario(plugin, bytes_before);
  if (scenario == "world-vehicles") Failures += CheckWorldVehicleScenario(plugin, bytes_before);
  if (scenario == "characters") {
    const Image image = ModuleImage(plugin);
    Failures += CheckCharacterHandlers(image.begin, image.end);
  }
  if (IsVoiceScenario(scenario)) Failures += RunVoiceScenario(scenario, plugin);
  Check(ProtectionMap() == protections_before, "host page protections as before");

  return Failures == 0 && FailureCount() == 0 ? 0 : 1;
}
