// A stand-in for the host executable, run under Wine. It occupies the 1.0
// executable's address range, lays out the original code at the hook sites,
// gives the code part its read+execute protection, loads the real plug-in as
// a plug-in loader does, and then checks what the plug-in changed.
//
// Usage: standin_host SCENARIO, with the plug-in beside the executable and
// the game folder prepared for the scenario. Exit code 0: every check passed.
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "missions/mission_randomizer.h"
#include "substitute_host/original_sites.h"

namespace {

constexpr uintptr_t kImageBegin = 0x400000;
constexpr uintptr_t kCodeEnd = 0x640000;  // code below, data from here on
constexpr uintptr_t kImageEnd = 0xB00000;

// Sites that some installer patches whatever the configuration says.
constexpr std::array<uint32_t, 0> kAlwaysPatchedSites = {};

int Failures = 0;

void Check(bool ok, const char* name, const std::string& detail = {}) {
  std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", name, detail.empty() ? "" : ": ",
              detail.c_str());
  if (!ok) ++Failures;
}

std::string Hex(uintptr_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

uint8_t* At(uintptr_t address) { return reinterpret_cast<uint8_t*>(address); }

// The destination of the rel32 CALL or JMP at `site`.
uintptr_t RelativeTarget(uintptr_t site) {
  int32_t displacement;
  std::memcpy(&displacement, At(site + 1), 4);
  return site + 5 + static_cast<uint32_t>(displacement);
}

void LayOutOriginalSites() {
  for (const substitute::OriginalCall& call : substitute::kOriginalCalls) {
    const uint32_t displacement = call.routine - (call.site + 5);
    At(call.site)[0] = 0xE8;
    std::memcpy(At(call.site + 1), &displacement, 4);
  }
  std::memcpy(At(substitute::kReplayInstruction), substitute::kReplayInstructionBytes,
              sizeof substitute::kReplayInstructionBytes);
}

bool Protect(uintptr_t begin, uintptr_t end, DWORD protection) {
  DWORD previous = 0;
  return VirtualProtect(At(begin), end - begin, protection, &previous) != 0;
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

std::vector<uint8_t> HostBytes() { return {At(kImageBegin), At(kImageEnd)}; }

// The first host byte that differs from `before` outside the five-byte
// instructions at `allowed`; 0 when there is none.
uintptr_t FirstChangeOutside(const std::vector<uint8_t>& before,
                             std::span<const uint32_t> allowed) {
  for (uintptr_t p = kImageBegin; p < kImageEnd; ++p) {
    if (before[p - kImageBegin] == *At(p)) continue;
    bool inside = false;
    for (uint32_t site : allowed) inside = inside || (p >= site && p < site + 5);
    if (!inside) return p;
  }
  return 0;
}

std::string ExecutableFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

struct Image {
  uintptr_t begin = 0;
  uintptr_t end = 0;
  bool Contains(uintptr_t p) const { return p >= begin && p < end; }
};

Image ModuleImage(HMODULE module) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return {base, base + nt->OptionalHeader.SizeOfImage};
}

void CheckHostUnchanged(const std::vector<uint8_t>& before, const char* name) {
  const uintptr_t change = FirstChangeOutside(before, kAlwaysPatchedSites);
  Check(change == 0, name, change ? "first change at " + Hex(change) : "");
}

void CheckReplaysDisabled(const std::vector<uint8_t>& before) {
  const uint8_t nops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};
  Check(std::memcmp(At(substitute::kReplayInstruction), nops, 5) == 0,
        "replay instruction replaced by five NOPs");
  std::vector<uint32_t> allowed(kAlwaysPatchedSites.begin(), kAlwaysPatchedSites.end());
  allowed.push_back(substitute::kReplayInstruction);
  const uintptr_t change = FirstChangeOutside(before, allowed);
  Check(change == 0, "no other host byte changed", change ? "changed at " + Hex(change) : "");
}

void CheckMissionSitesRedirected(const Image& plugin) {
  std::string wrong;
  for (uint32_t site : MissionCallSites) {
    const bool redirected =
        *At(site) == 0xE8 && plugin.Contains(RelativeTarget(site)) &&
        (RelativeTarget(site) < kImageBegin || RelativeTarget(site) >= kImageEnd);
    if (!redirected) wrong += (wrong.empty() ? "" : ", ") + Hex(site);
  }
  Check(wrong.empty(), "every mission site calls into the plug-in", wrong);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scenario = argc > 1 ? argv[1] : "";
  if (scenario != "no-data" && scenario != "default-config" && scenario != "replays" &&
      scenario != "missions") {
    std::printf("usage: standin_host no-data|default-config|replays|missions\n");
    return 2;
  }
  if (reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)) != kImageBegin) {
    Check(false, "stand-in loaded at the host's base");
    return 1;
  }

  LayOutOriginalSites();
  Check(Protect(kImageBegin, kCodeEnd, PAGE_EXECUTE_READ) &&
            Protect(kCodeEnd, kImageEnd, PAGE_READWRITE),
        "host protections set");
  const std::vector<uint8_t> bytes_before = HostBytes();
  const std::vector<Region> protections_before = ProtectionMap();

  const std::string plugin_path = ExecutableFolder() + "harlequinox.asi";
  const HMODULE plugin = LoadLibraryA(plugin_path.c_str());
  Check(plugin != nullptr, "plug-in loads", plugin ? "" : plugin_path);
  if (plugin == nullptr) return 1;

  if (scenario == "no-data") CheckHostUnchanged(bytes_before, "no host byte changed");
  if (scenario == "replays") CheckReplaysDisabled(bytes_before);
  if (scenario == "missions") CheckMissionSitesRedirected(ModuleImage(plugin));
  Check(ProtectionMap() == protections_before, "host page protections as before");

  return Failures == 0 ? 0 : 1;
}
