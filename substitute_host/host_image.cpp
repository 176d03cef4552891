/*
 * Sets aside a fixed address range that plays the host executable and writes headers, call sites
 * and jumps to fakes into it. MapHostImage has to run first, because the writes go to absolute
 * addresses in that range. Header fields, calls and routine jumps all go through HostWrite, which
 * lifts the page protection, copies, and restores what the kernel32 layer has on record. Two sets
 * of routine addresses sit beside this: one catches clashes during the layout, the other answers
 * HasFake.
 */
#include "substitute_host/host_image.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "substitute_host/kernel32_shim.h"

namespace substitute {

namespace {
bool Mapped = false;
}

void MapHostImage() {
  if (Mapped) return;
  void* want = reinterpret_cast<void*>(kImageBegin);
  // MAP_FIXED_NOREPLACE fails where something is already mapped instead of replacing it. Kernels
  // that do not know the flag may return another address, so the result is compared with the
  // wanted one, which covers MAP_FAILED too.
  void* got = mmap(want, kImageEnd - kImageBegin, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (got != want) {
    std::fprintf(stderr, "substitute host: cannot map the host range at 0x%x\n", kImageBegin);
    std::abort();
  }
  Mapped = true;
  shim::RegisterRegion(kImageBegin, kCodeEnd, shim::kPageExecuteRead);
  shim::RegisterRegion(kCodeEnd, kImageEnd, shim::kPageReadWrite);
}

void HostWrite(uintptr_t address, const void* bytes, size_t n) {
  const uintptr_t begin = address & ~uintptr_t{0xFFF};
  // Four bytes written at offset 0xFFE of a page give a length of 0x1002; mprotect rounds that up
  // to two pages, and the loop below restores both, each with its own protection.
  const size_t length = (address + n) - begin;
  mprotect(reinterpret_cast<void*>(begin), length, PROT_READ | PROT_WRITE | PROT_EXEC);
  std::memcpy(reinterpret_cast<void*>(address), bytes, n);
  // Put back what the kernel32 layer says each page has.
  for (uintptr_t page = begin; page < address + n; page += 0x1000) {
    shim::RegisterRegion(page, page + 1, shim::ProtectionAt(page));
  }
}

namespace {

template <typename T>
void HeaderField(uint32_t offset, T value) {
  HostWrite(kImageBegin + offset, &value, sizeof value);
}

}  // namespace

void LayOutImageHeaders(uint32_t size_of_image) {
  constexpr uint32_t kLfanew = 0x80;
  constexpr uint32_t kOptional = kLfanew + 4 + 20;
  HeaderField<uint16_t>(0, 0x5A4D);  // "MZ"
  HeaderField<uint32_t>(0x3C, kLfanew);
  HeaderField<uint32_t>(kLfanew, 0x00004550);          // "PE\0\0"
  HeaderField<uint16_t>(kLfanew + 4, 0x14C);           // i386
  HeaderField<uint16_t>(kLfanew + 6, 2);               // sections
  HeaderField<uint16_t>(kLfanew + 20, 0xE0);           // SizeOfOptionalHeader
  HeaderField<uint16_t>(kLfanew + 22, 0x010F);         // executable, 32-bit
  HeaderField<uint16_t>(kOptional, 0x10B);             // PE32
  HeaderField<uint32_t>(kOptional + 28, kImageBegin);  // ImageBase
  HeaderField<uint32_t>(kOptional + 32, 0x1000);       // SectionAlignment
  HeaderField<uint32_t>(kOptional + 36, 0x200);        // FileAlignment
  HeaderField<uint32_t>(kOptional + 56, size_of_image);
  HeaderField<uint32_t>(kOptional + 60, 0x1000);  // SizeOfHeaders
}

void DamageImageHeaders() {
  constexpr uint32_t kLfanew = 0x1000 - 2;
  HeaderField<uint32_t>(0x3C, kLfanew);
  HeaderField<uint16_t>(kLfanew, 0x4550);  // "PE", the rest beyond the page
}

void RemoveAccessFrom(uintptr_t address) {
  const uintptr_t begin = (address + 0xFFF) & ~uintptr_t{0xFFF};
  // Rounding up leaves the page that holds `address` accessible unless `address` is its first
  // byte. Past kImageEnd there is nothing to close, and the length would wrap.
  if (begin < kImageEnd) shim::RegisterRegion(begin, kImageEnd, shim::kPageNoAccess);
}

namespace {
void PlaceRelative(uintptr_t at, uint8_t opcode, uintptr_t target) {
  uint8_t bytes[5] = {opcode};
  // The displacement counts from the end of the five-byte instruction, modulo 2^32: from 0x401000
  // to 0x402000 it is 0xFFB, and a target below the site wraps to a negative value.
  const uint32_t displacement = static_cast<uint32_t>(target - (at + 5));
  std::memcpy(bytes + 1, &displacement, 4);
  HostWrite(at, bytes, 5);
}
}  // namespace

void PlaceCall(uintptr_t site, uintptr_t target) { PlaceRelative(site, 0xE8, target); }

namespace {
// While the fakes are laid out, each routine address may get one fake only:
// two subsystems' fakes at one address would silently replace each other.
bool LayingOut = false;
std::set<uint32_t>& PlacedRoutines() {
  static std::set<uint32_t> placed;
  return placed;
}
}  // namespace

void BeginFakeLayOut() { LayingOut = true; }
void EndFakeLayOut() { LayingOut = false; }

namespace {
// Every routine address some fake was placed at, in or after the layout.
std::set<uint32_t>& RoutinesWithFakes() {
  static std::set<uint32_t> routines;
  return routines;
}
}  // namespace

void PlaceRoutine(uint32_t routine, uintptr_t fake) {
  RoutinesWithFakes().insert(routine);
  // The address enters the clash set only while LayingOut is true, so a fake placed later may
  // overwrite the jump of an earlier one.
  if (LayingOut && !PlacedRoutines().insert(routine).second) {
    std::fprintf(stderr, "substitute host: two fakes laid out at routine 0x%X\n", routine);
    std::abort();
  }
  PlaceRelative(routine, 0xE9, fake);
}

// Rounds up to whole pages, adds one without access and counts back from it: for 5 bytes the
// result is offset 0xFFB of the first page. With size 0 it is the closed page itself. The result
// has no particular alignment.
uint8_t* BeforeGuardPage(size_t size) {
  constexpr size_t kPage = 0x1000;
  const size_t pages = (size + kPage - 1) / kPage;
  void* region = mmap(nullptr, (pages + 1) * kPage, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) std::abort();
  auto* base = static_cast<uint8_t*>(region);
  mprotect(base + pages * kPage, kPage, PROT_NONE);
  return base + pages * kPage - size;
}

char* AtPageEnd(std::string_view bytes, bool writable) {
  uint8_t* at = BeforeGuardPage(bytes.size());
  std::memcpy(at, bytes.data(), bytes.size());
  if (!writable) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(at) & ~uintptr_t{0xFFF};
    mprotect(reinterpret_cast<void*>(first), reinterpret_cast<uintptr_t>(at + bytes.size()) - first,
             PROT_READ);
  }
  return reinterpret_cast<char*>(at);
}

uintptr_t RelativeTarget(uintptr_t address) {
  int32_t displacement;
  std::memcpy(&displacement, reinterpret_cast<const void*>(address + 1), 4);
  return static_cast<uintptr_t>(static_cast<uint32_t>(address + 5) +
                                static_cast<uint32_t>(displacement));
}

bool HasFake(uint32_t routine) { return RoutinesWithFakes().count(routine) != 0; }

bool InHostImage(uintptr_t address) { return address >= kImageBegin && address < kImageEnd; }

}  // namespace substitute
