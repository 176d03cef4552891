#include "frame/patching.h"

#include <cstring>

#include "frame/image_headers.h"
#include "platform/kernel32.h"

namespace {

uintptr_t CachedModuleBase = 0;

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
}

// The whole five-byte instruction in one write: one protection change per
// site, and no moment at which the opcode is new but its target is not.
void WriteRelative(uint32_t site, uint8_t opcode, uintptr_t destination) {
  const uintptr_t p = HostAddress(site);
  const uint32_t displacement = static_cast<uint32_t>(destination) - static_cast<uint32_t>(p + 5);
  const uint8_t instruction[5] = {
      opcode, static_cast<uint8_t>(displacement), static_cast<uint8_t>(displacement >> 8),
      static_cast<uint8_t>(displacement >> 16), static_cast<uint8_t>(displacement >> 24)};
  ProtectedWrite(p, instruction, sizeof instruction);
}

}  // namespace

uintptr_t HostAddress(uint32_t a) {
  if (CachedModuleBase == 0) CachedModuleBase = kernel32::MainModuleBase();
  return CachedModuleBase + (static_cast<uintptr_t>(a) - kHostPreferredBase);
}

void RedirectCall(uint32_t site, uintptr_t handler) { WriteRelative(site, 0xE8, handler); }

void RedirectJump(uint32_t site, uintptr_t handler) { WriteRelative(site, 0xE9, handler); }

void PatchHostBytes(uint32_t site, const uint8_t* bytes, size_t n) {
  ProtectedWrite(HostAddress(site), bytes, n);
}

bool HostSiteHoldsCall(uint32_t site) {
  return *reinterpret_cast<const volatile uint8_t*>(HostAddress(site)) == 0xE8;
}

uint32_t HostImageSize() {
  const auto* base = reinterpret_cast<const uint8_t*>(HostAddress(kHostPreferredBase));
  return ImageSizeFromHeaders(base, kImageHeaderPage);
}
