// The real kernel32 services, for the product build.
#include <windows.h>

#include <ctime>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/kernel32.h"

namespace kernel32 {

bool VirtualProtect(void* address, size_t size, uint32_t protection, uint32_t* previous) {
  DWORD old = 0;
  if (!::VirtualProtect(address, size, protection, &old)) return false;
  *previous = old;
  return true;
}

bool QueryProtection(const void* address, uint32_t* protection, uintptr_t* region_end) {
  MEMORY_BASIC_INFORMATION info{};
  if (::VirtualQuery(address, &info, sizeof info) != sizeof info) return false;
  if (info.State != MEM_COMMIT) return false;
  *protection = info.Protect;
  *region_end = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
  return true;
}

uintptr_t MainModuleBase() { return reinterpret_cast<uintptr_t>(::GetModuleHandleA(nullptr)); }

uint32_t MainModuleFileName(char* buffer, uint32_t size) {
  return ::GetModuleFileNameA(nullptr, buffer, size);
}

}  // namespace kernel32

namespace platform {

int64_t CalendarSeconds() { return static_cast<int64_t>(_time64(nullptr)); }

static_assert(CLOCKS_PER_SEC == kProcessClockTicksPerSecond);
static_assert(sizeof(clock_t) == sizeof(int32_t));
int32_t ProcessClockTicks() { return static_cast<int32_t>(std::clock()); }

}  // namespace platform

namespace platform {

PathState QueryPath(const char* path) {
  // The A form takes the path in the system code page, as fopen does.
  if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return PathState::kPresent;
  const DWORD error = ::GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathState::kMissing
                                                                        : PathState::kUnknown;
}

}  // namespace platform
