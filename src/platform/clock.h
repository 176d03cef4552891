// The calendar clock that seeds the random source at load.
#pragma once

#include <cstdint>

namespace platform {

// Seconds since 1 January 1970 (UTC), as the C library's 64-bit time
// function gives them.
int64_t CalendarSeconds();

}  // namespace platform
