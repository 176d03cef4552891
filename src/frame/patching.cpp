#include "frame/patching.h"

#include <algorithm>
#include <cstring>

#include "frame/image_headers.h"
#include "platform/kernel32.h"

namespace {

constexpr uintptr_t kPage = 0x1000;

uintptr_t CachedModuleBase = 0;

// The writes being gathered, when a GatheredWrites lives.
std::span<PendingWrite> Room;
size_t Gathered = 0;
bool Gathering = false;

uintptr_t PageOf(uintptr_t p) { return p & ~(kPage - 1); }
// The end of the last page that [p, p + n) touches.
uintptr_t PagesEnd(uintptr_t p, size_t n) { return PageOf(p + n - 1) + kPage; }

// Writes through a temporarily opened protection. When the protection cannot
// be changed the bytes are left alone: writing into a page we could not open
// would fault inside the host's start.
void ProtectedWrite(uintptr_t p, const void* bytes, size_t n) {
  void* target = reinterpret_cast<void*>(p);
  uint32_t previous = 0;
  if (!kernel32::VirtualProtect(target, n, kernel32::kPageExecuteReadWrite, &previous)) return;
  std::memcpy(target, bytes, n);
  uint32_t ignored = 0;
  kernel32::VirtualProtect(target, n, previous, &ignored);
  kernel32::FlushInstructionCache(target, n);
}

// The writes of one run of pages [begin, end), which all share one
// protection: one change opens them all and one restore closes them. When
// the run cannot be opened, each write tries its own pages, so that only
// the writes on a page that stays closed are left undone.
void WriteRun(uintptr_t begin, uintptr_t end, std::span<const PendingWrite> writes) {
  void* run = reinterpret_cast<void*>(begin);
  uint32_t previous = 0;
  if (!kernel32::VirtualProtect(run, end - begin, kernel32::kPageExecuteReadWrite, &previous)) {
    for (const PendingWrite& w : writes) ProtectedWrite(w.address, w.bytes, w.size);
    return;
  }
  for (const PendingWrite& w : writes)
    std::memcpy(reinterpret_cast<void*>(w.address), w.bytes, w.size);
  uint32_t ignored = 0;
  kernel32::VirtualProtect(run, end - begin, previous, &ignored);
  kernel32::FlushInstructionCache(run, end - begin);
}

// A write across the end of a run of pages that share a protection (it
// touches two pages, one on each side): each side is opened and restored on
// its own, so each page gets its own protection back, and the write is made
// only when both sides open.
void WriteAcross(uintptr_t boundary, const PendingWrite& w) {
  void* low = reinterpret_cast<void*>(PageOf(w.address));
  void* high = reinterpret_cast<void*>(boundary);
  const size_t low_size = boundary - PageOf(w.address);
  uint32_t low_previous = 0;
  uint32_t high_previous = 0;
  uint32_t ignored = 0;
  if (!kernel32::VirtualProtect(low, low_size, kernel32::kPageExecuteReadWrite, &low_previous))
    return;
  if (kernel32::VirtualProtect(high, kPage, kernel32::kPageExecuteReadWrite, &high_previous)) {
    std::memcpy(reinterpret_cast<void*>(w.address), w.bytes, w.size);
    kernel32::VirtualProtect(high, kPage, high_previous, &ignored);
    kernel32::FlushInstructionCache(reinterpret_cast<void*>(w.address), w.size);
  }
  kernel32::VirtualProtect(low, low_size, low_previous, &ignored);
}

// True when two of the writes (sorted by address) overlap at different
// addresses: then address order is not arrival order where they overlap.
bool OverlapAtDifferentAddresses(std::span<const PendingWrite> writes) {
  uintptr_t below_end = 0;  // the furthest end of the writes at lower addresses
  uintptr_t here_end = 0;   // the furthest end of the writes at this address
  for (size_t i = 0; i < writes.size(); ++i) {
    if (i == 0 || writes[i].address != writes[i - 1].address) {
      below_end = std::max(below_end, here_end);
      here_end = 0;
    }
    if (writes[i].address < below_end) return true;
    here_end = std::max(here_end, writes[i].address + writes[i].size);
  }
  return false;
}

// Makes the gathered writes in address order (writes to one address in the
// order they came) and empties the room. Writes that overlap at different
// addresses are made one at a time in the order they came instead, since
// address order would let an earlier write win.
void MakeGatheredWrites() {
  std::span<PendingWrite> writes = Room.first(Gathered);
  Gathered = 0;
  std::sort(writes.begin(), writes.end(), [](const PendingWrite& a, const PendingWrite& b) {
    return a.address != b.address ? a.address < b.address : a.order < b.order;
  });
  if (OverlapAtDifferentAddresses(writes)) {
    std::sort(writes.begin(), writes.end(),
              [](const PendingWrite& a, const PendingWrite& b) { return a.order < b.order; });
    for (const PendingWrite& w : writes) ProtectedWrite(w.address, w.bytes, w.size);
    return;
  }
  // The pages from region_begin to region_end share one protection, as the
  // system last told; the runs come in address order, so one answer serves
  // every run inside it.
  uintptr_t region_begin = 0;
  uintptr_t region_end = 0;
  size_t i = 0;
  while (i < writes.size()) {
    const PendingWrite& first = writes[i];
    const uintptr_t begin = PageOf(first.address);
    if (begin < region_begin || begin >= region_end) {
      uint32_t protection = 0;
      if (!kernel32::QueryProtection(reinterpret_cast<void*>(begin), &protection, &region_end)) {
        region_begin = region_end = 0;
      } else {
        region_begin = begin;
      }
    }
    uintptr_t end = PagesEnd(first.address, first.size);
    if (region_end == 0) {
      // Pages the system cannot describe: written alone, as without
      // gathering (the change fails for a page that is not there).
      ProtectedWrite(first.address, first.bytes, first.size);
      ++i;
      continue;
    }
    if (end > region_end) {
      WriteAcross(region_end, first);
      ++i;
      continue;
    }
    size_t next = i + 1;
    while (next < writes.size() && PageOf(writes[next].address) <= end) {
      const uintptr_t next_end = PagesEnd(writes[next].address, writes[next].size);
      if (next_end > region_end) break;
      end = std::max(end, next_end);
      ++next;
    }
    WriteRun(begin, end, writes.subspan(i, next - i));
    i = next;
  }
}

void Write(uintptr_t p, const uint8_t* bytes, size_t n) {
  if (n == 0) return;
  if (!Gathering || Room.empty()) return ProtectedWrite(p, bytes, n);
  // The same write again (some sites are patched twice in a row) replaces
  // the last one and takes no more room.
  if (Gathered > 0 && Room[Gathered - 1].address == p && Room[Gathered - 1].size == n) {
    std::memcpy(Room[Gathered - 1].bytes, bytes, n);
    return;
  }
  if (Gathered == Room.size() || n > kMaxGatheredWrite) MakeGatheredWrites();
  if (n > kMaxGatheredWrite) return ProtectedWrite(p, bytes, n);
  PendingWrite& w = Room[Gathered];
  w.address = p;
  w.order = static_cast<uint16_t>(Gathered);
  w.size = static_cast<uint8_t>(n);
  std::memcpy(w.bytes, bytes, n);
  ++Gathered;
}

// The whole five-byte instruction in one write: no moment at which the
// opcode is new but its target is not.
void WriteRelative(uintptr_t p, uint8_t opcode, uintptr_t destination) {
  const uint32_t displacement = static_cast<uint32_t>(destination) - static_cast<uint32_t>(p + 5);
  const uint8_t instruction[5] = {
      opcode, static_cast<uint8_t>(displacement), static_cast<uint8_t>(displacement >> 8),
      static_cast<uint8_t>(displacement >> 16), static_cast<uint8_t>(displacement >> 24)};
  Write(p, instruction, sizeof instruction);
}

}  // namespace

GatheredWrites::GatheredWrites(std::span<PendingWrite> room) {
  Room = room;
  Gathered = 0;
  Gathering = true;
}

GatheredWrites::~GatheredWrites() {
  MakeGatheredWrites();
  Gathering = false;
  Room = {};
}

uintptr_t HostAddress(uint32_t a) {
  if (CachedModuleBase == 0) CachedModuleBase = kernel32::MainModuleBase();
  return CachedModuleBase + (static_cast<uintptr_t>(a) - kHostPreferredBase);
}

void RedirectCall(ListedSite site, uintptr_t handler) {
  WriteRelative(HostAddress(site.address()), 0xE8, handler);
}

void RedirectCall(ListedSites sites, uintptr_t handler) {
  for (const HostCallSite& row : sites.rows()) WriteRelative(HostAddress(row.site), 0xE8, handler);
}

void RedirectJump(ListedSite site, uintptr_t handler) {
  WriteRelative(HostAddress(site.address()), 0xE9, handler);
}

void PatchHostBytes(ListedSite site, const uint8_t* bytes, size_t n) {
  Write(HostAddress(site.address()), bytes, n);
}

bool HostSiteHoldsCall(uint32_t site) {
  return *reinterpret_cast<const volatile uint8_t*>(HostAddress(site)) == 0xE8;
}

uint32_t HostImageSize() {
  const auto* base = reinterpret_cast<const uint8_t*>(HostAddress(kHostPreferredBase));
  return ImageSizeFromHeaders(base, kImageHeaderPage);
}
