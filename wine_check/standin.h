// What every scenario of the stand-in host uses: the host's range, its bytes
// and sites, the fake host routines placed in it, and handlers called
// through their sites as the host calls them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "frame/host_sites.h"
#include "host/host_routines.h"
#include "wine_check/checks.h"

// Calls `target` with `count` stack arguments and ECX = `ecx`; `removed`
// gets the argument bytes the callee took off the stack. Returns EAX.
extern "C" uint32_t hqx_invoke(uintptr_t target, uint32_t ecx, const uint32_t* args, uint32_t count,
                               uint32_t* removed);

// The 1.0 executable's range: code below kCodeEnd, data from there on.
inline constexpr uintptr_t kImageBegin = host::kPreferredBase;
inline constexpr uintptr_t kCodeEnd = 0x640000;
inline constexpr uintptr_t kImageEnd = 0xB00000;

inline uint8_t* At(uintptr_t address) { return reinterpret_cast<uint8_t*>(address); }
inline uint32_t Bits(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
inline uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}

// The destination of the rel32 CALL or JMP at `site`.
uintptr_t RelativeTarget(uintptr_t site);

// True when `site` holds a CALL to somewhere outside the host's range.
bool CallsOutOfHost(uint32_t site);

// A CALL at every listed site to the routine the 1.0 executable calls there.
void LayOutOriginalCalls();

// The code part read+execute, the data part read+write.
bool SetHostProtections();

// A JMP rel32 at host routine `routine` to `fake`, as the substitute host
// places its fakes; the page is opened for the write and given its
// protection back.
bool PlaceRoutine(uint32_t routine, const void* fake);
template <typename F>
bool PlaceRoutine(uint32_t routine, F* fake) {
  return PlaceRoutine(routine, reinterpret_cast<const void*>(fake));
}

// The loaded plug-in's image.
struct Image {
  uintptr_t begin = 0;
  uintptr_t end = 0;
  bool Contains(uintptr_t p) const { return p >= begin && p < end; }
};
Image ModuleImage(HMODULE module);

// The sites of `sites` that hold no CALL into `plugin`, as "0x1, 0x2";
// empty when every one does.
std::string SitesNotCallingInto(const Image& plugin, std::span<const HostCallSite> sites);
std::string SitesNotCallingInto(const Image& plugin, std::span<const uint32_t> sites);

// True when `p` lies in the five-byte instruction at `site`, or in one of
// those at `sites`.
inline bool InInstruction(uintptr_t p, uint32_t site) { return p >= site && p < site + 5; }
bool InInstruction(uintptr_t p, std::span<const uint32_t> sites);
bool InInstruction(uintptr_t p, std::span<const HostCallSite> sites);

// The host's range as it is now.
std::vector<uint8_t> HostBytes();

// The first host byte that differs from `before` and that `allowed` does not
// accept; 0 when there is none.
template <typename Allowed>
uintptr_t FirstChange(const std::vector<uint8_t>& before, Allowed allowed) {
  for (uintptr_t p = kImageBegin; p < kImageEnd; ++p)
    if (before[p - kImageBegin] != *At(p) && !allowed(p)) return p;
  return 0;
}

// Checks that the host's range differs from `before` only where `allowed`
// accepts a change.
template <typename Allowed>
void CheckNoOtherHostByteChanged(const std::vector<uint8_t>& before, Allowed allowed) {
  const uintptr_t change = FirstChange(before, allowed);
  Check(change == 0, "no other host byte changed", change ? "changed at " + Hex(change) : "");
}

// Calls the handler that the CALL at `site` reaches, as the host does there:
// a member call on `object` (ECX, the callee removes its stack arguments),
// or a plain call when `object` is null (the caller removes them). Checks
// that the site calls out of the host and how many argument bytes the
// handler removed; returns its EAX.
uint32_t CallThroughSite(const std::string& name, uint32_t site, const void* object,
                         std::initializer_list<uint32_t> args);
// The same as a member call whose object is `ecx`, null included.
uint32_t CallMemberThroughSite(const std::string& name, uint32_t site, uint32_t ecx,
                               std::initializer_list<uint32_t> args);
