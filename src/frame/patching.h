// Rewriting single instructions of the host executable.
//
// All sites are addresses of the host's 1.0 executable (preferred base
// 0x400000) and are rebased onto the running executable. A site is named by
// its row of a site table (frame/host_sites.h), never by a bare address.
// Only the loading thread uses these, during start-up; nothing is ever
// undone. After each write, or each run of pages written together, the
// instruction cache of the pages written is flushed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/host_sites.h"
#include "host/call_forms.h"

// The 1.0 executable's preferred load address.
constexpr uint32_t kHostPreferredBase = 0x400000;

// Host address `a` in the running process: main-module base + (a - 0x400000).
uintptr_t HostAddress(uint32_t a);

// Makes the instruction at HostAddress(site) a CALL rel32 to `handler`.
void RedirectCall(ListedSite site, uintptr_t handler);
// The same for each of `sites`, in their table's order.
void RedirectCall(ListedSites sites, uintptr_t handler);
// Makes the instruction at HostAddress(site) a JMP rel32 to `handler`.
void RedirectJump(ListedSite site, uintptr_t handler);
// Writes `n` bytes at HostAddress(site).
void PatchHostBytes(ListedSite site, const uint8_t* bytes, size_t n);

// The longest write that is gathered rather than made at once.
constexpr size_t kMaxGatheredWrite = 8;

// One write waiting to be made: `size` bytes at the running address
// `address`; `order` keeps writes to one address in the order they came.
struct PendingWrite {
  uintptr_t address;
  uint16_t order;
  uint8_t size;
  uint8_t bytes[kMaxGatheredWrite];
};

// While one of these lives, RedirectCall, RedirectJump and PatchHostBytes
// record their writes in `room` instead of making them; when it goes, every
// recorded write is made with one protection change and one restore per run
// of adjacent pages that share a protection. The outcome is that of making
// each write at once: the same bytes, every page's protection as before, and
// a write touching a page that cannot be made writable left undone (each
// such write alone, the others made). Writes that overlap at different
// addresses are made one at a time in the order they came, so the last one
// wins where they overlap (the site tables are checked at compile time to
// hold no such pair). A full room is emptied the same way before the next
// write; a longer write than kMaxGatheredWrite bytes is made at once after
// those recorded. Gathering does not nest.
class GatheredWrites {
 public:
  explicit GatheredWrites(std::span<PendingWrite> room);
  ~GatheredWrites();
  GatheredWrites(const GatheredWrites&) = delete;
  GatheredWrites& operator=(const GatheredWrites&) = delete;
};

// True when the byte at HostAddress(site) is a CALL rel32 opcode (0xE8).
bool HostSiteHoldsCall(uint32_t site);
// SizeOfImage from the headers at the main module's base (reading only its
// first page); 0 when they are not those of a 32-bit x86 image.
uint32_t HostImageSize();

template <typename F, int kForm = host::CallFormOf(static_cast<F*>(nullptr))>
inline void RedirectCall(ListedSite site, F* handler) {
  RedirectCall(site, reinterpret_cast<uintptr_t>(handler));
}
template <typename F, int kForm = host::CallFormOf(static_cast<F*>(nullptr))>
inline void RedirectCall(ListedSites sites, F* handler) {
  RedirectCall(sites, reinterpret_cast<uintptr_t>(handler));
}
template <typename F, int kForm = host::CallFormOf(static_cast<F*>(nullptr))>
inline void RedirectJump(ListedSite site, F* handler) {
  RedirectJump(site, reinterpret_cast<uintptr_t>(handler));
}
