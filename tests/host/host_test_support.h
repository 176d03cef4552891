// Small helpers the host tests share: the bits of a pointer or float as the
// host's stack words carry them, and where a patched site now leads.
#pragma once

#include <bit>
#include <cstdint>

#include "frame/patching.h"
#include "substitute_host/host_image.h"

namespace host_test {

inline uint32_t Bits(const void* p) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
inline uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// True when the CALL or JMP at host address `site` still leads into the
// host's image, that is, the plug-in did not redirect it.
inline bool CallsHost(uint32_t site) {
  return substitute::InHostImage(substitute::RelativeTarget(HostAddress(site)));
}

}  // namespace host_test
