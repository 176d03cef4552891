/*
 * Writes relative calls and jumps into the host's image and calls the plug-in's handlers through
 * them. LayOutOriginalCalls writes without changing protection, so it belongs before
 * SetHostProtections, which takes write access from the code; PlaceRoutine lifts the protection
 * itself and works after that too. The two site callers share Invoke, which refuses a site that
 * does not call out of the host and checks how many argument bytes the handler removed.
 */
#include "wine_check/standin.h"

#include <cstring>

#include "substitute_host/original_sites.h"

namespace {

bool Protect(uintptr_t begin, uintptr_t end, DWORD protection) {
  DWORD previous = 0;
  return VirtualProtect(At(begin), end - begin, protection, &previous) != 0;
}

uint32_t Invoke(const std::string& name, uint32_t site, bool member, uint32_t ecx,
                std::initializer_list<uint32_t> args) {
  // Without this stop the call would run whatever lies at the host address; instead the failure is
  // counted and 0 returned.
  if (!CallsOutOfHost(site)) {
    Check(false, name + " site calls out of the host", Hex(site));
    return 0;
  }
  const uint32_t count = static_cast<uint32_t>(args.size());
  uint32_t removed = ~0u;
  const uint32_t eax = hqx_invoke(RelativeTarget(site), ecx, std::data(args), count, &removed);
  // In a member call the callee removes its stack arguments, in a plain call the caller does: two
  // arguments give 8 or 0.
  const uint32_t expected = member ? 4 * count : 0;
  Check(removed == expected, name + (member ? " as a member call" : " as a plain call"),
        std::to_string(removed) + " of " + std::to_string(4 * count) +
            " argument bytes removed by the handler");
  return eax;
}

}  // namespace

// The displacement counts from the end of the 5-byte instruction: at 0x401000 a displacement of -5
// gives 0x401000 again. The sum wraps at 32 bits, so targets below the site work too.
uintptr_t RelativeTarget(uintptr_t site) {
  int32_t displacement;
  std::memcpy(&displacement, At(site + 1), 4);
  return site + 5 + static_cast<uint32_t>(displacement);
}

bool CallsOutOfHost(uint32_t site) {
  const uintptr_t target = RelativeTarget(site);
  return *At(site) == 0xE8 && (target < kImageBegin || target >= kImageEnd);
}

void LayOutOriginalCalls() {
  for (const substitute::OriginalCall& call : substitute::kOriginalCalls) {
    const uint32_t displacement = call.routine - (call.site + 5);
    At(call.site)[0] = 0xE8;
    std::memcpy(At(call.site + 1), &displacement, 4);
  }
}

bool SetHostProtections() {
  return Protect(kImageBegin, kCodeEnd, PAGE_EXECUTE_READ) &&
         Protect(kCodeEnd, kImageEnd, PAGE_READWRITE);
}

bool PlaceRoutine(uint32_t routine, const void* fake) {
  DWORD previous = 0;
  if (!VirtualProtect(At(routine), 5, PAGE_EXECUTE_READWRITE, &previous)) return false;
  // A jump leaves the caller's return address and arguments in place, so the fake returns straight
  // to whoever called the routine.
  const uint32_t displacement = Bits(fake) - (routine + 5);
  At(routine)[0] = 0xE9;
  std::memcpy(At(routine + 1), &displacement, 4);
  DWORD ignored = 0;
  return VirtualProtect(At(routine), 5, previous, &ignored) != 0;
}

Image ModuleImage(HMODULE module) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return {base, base + nt->OptionalHeader.SizeOfImage};
}

std::string SitesNotCallingInto(const Image& plugin, std::span<const uint32_t> sites) {
  std::string wrong;
  for (uint32_t site : sites)
    if (*At(site) != 0xE8 || !plugin.Contains(RelativeTarget(site)))
      wrong += (wrong.empty() ? "" : ", ") + Hex(site);
  return wrong;
}

std::string SitesNotCallingInto(const Image& plugin, std::span<const HostCallSite> sites) {
  std::string wrong;
  for (const HostCallSite& s : sites) {
    const std::string one = SitesNotCallingInto(plugin, std::span<const uint32_t>(&s.site, 1));
    if (!one.empty()) wrong += (wrong.empty() ? "" : ", ") + one;
  }
  return wrong;
}

bool InInstruction(uintptr_t p, std::span<const uint32_t> sites) {
  for (uint32_t site : sites)
    if (InInstruction(p, site)) return true;
  return false;
}

bool InInstruction(uintptr_t p, std::span<const HostCallSite> sites) {
  for (const HostCallSite& s : sites)
    if (InInstruction(p, s.site)) return true;
  return false;
}

std::vector<uint8_t> HostBytes() { return {At(kImageBegin), At(kImageEnd)}; }

// A null object selects the plain form, with a filler in ecx; a member call with ecx 0 needs
// CallMemberThroughSite.
uint32_t CallThroughSite(const std::string& name, uint32_t site, const void* object,
                         std::initializer_list<uint32_t> args) {
  return Invoke(name, site, object != nullptr, object ? Bits(object) : 0xDEADBEEF, args);
}

uint32_t CallMemberThroughSite(const std::string& name, uint32_t site, uint32_t ecx,
                               std::initializer_list<uint32_t> args) {
  return Invoke(name, site, true, ecx, args);
}
