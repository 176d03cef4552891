// The real kernel32 services, for the product build.
#include <windows.h>

#include <ctime>

#include "platform/clock.h"
#include "platform/kernel32.h"

namespace kernel32 {

bool VirtualProtect(void* address, size_t size, uint32_t protection, uint32_t* previous) {
  DWORD old = 0;
  if (!::VirtualProtect(address, size, protection, &old)) return false;
  *previous = old;
  return true;
}

uintptr_t MainModuleBase() { return reinterpret_cast<uintptr_t>(::GetModuleHandleA(nullptr)); }

uint32_t MainModuleFileName(char* buffer, uint32_t size) {
  return ::GetModuleFileNameA(nullptr, buffer, size);
}

}  // namespace kernel32

namespace platform {

int64_t CalendarSeconds() { return static_cast<int64_t>(_time64(nullptr)); }

}  // namespace platform
