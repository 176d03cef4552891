// Host items that only the credits use. Shared items are in
// host/host_items.h.
#pragma once

#include <cstdint>

namespace host {

// Credits. Plain call, the caller removes the five arguments: float size x,
// float size y, const char16_t* text, int32_t* position, a float passed on
// bit for bit; returns a 32-bit value in EAX (assumed).
constexpr uint32_t kPrintCreditsLine = 0x5445FF;

}  // namespace host
