// The calendar clock that seeds the random source at load, and the C
// library's process clock that drives the cycling colours.
#pragma once

#include <cstdint>

namespace platform {

// Seconds since 1 January 1970 (UTC), as the C library's 64-bit time
// function gives them.
int64_t CalendarSeconds();

// The C library's clock(): on the host's platform (msvcrt) wall-clock
// milliseconds since the process started, a 32-bit value that wraps after
// 24.8 days and is -1 when the library cannot tell.
int32_t ProcessClockTicks();
// Ticks of ProcessClockTicks per second (CLOCKS_PER_SEC of msvcrt).
constexpr int32_t kProcessClockTicksPerSecond = 1000;

}  // namespace platform
