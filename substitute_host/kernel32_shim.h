// Controls of the substitute host's kernel32 layer and clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shim {

// Windows page protection values the shim understands.
constexpr uint32_t kPageNoAccess = 0x01;
constexpr uint32_t kPageReadOnly = 0x02;
constexpr uint32_t kPageReadWrite = 0x04;
constexpr uint32_t kPageExecuteRead = 0x20;
constexpr uint32_t kPageExecuteReadWrite = 0x40;

// Pages of [begin, end) exist with `protection`, enforced with mprotect.
void RegisterRegion(uintptr_t begin, uintptr_t end, uint32_t protection);
// The protection the shim keeps for the page that holds `address`; 0 when
// the page is not known.
uint32_t ProtectionAt(uintptr_t address);
// From now on VirtualProtect fails for any range touching this page.
void FailProtectionChangesAt(uintptr_t address);
// Number of successful VirtualProtect calls so far.
int ProtectionChanges();
// Number of VirtualQuery calls so far.
int ProtectionQueries();
// Every range a VirtualProtect call asked to make writable, in order, whether
// or not the change succeeded.
struct WritableRange {
  uintptr_t address;
  size_t size;
};
const std::vector<WritableRange>& OpenedForWriting();
// Every range FlushInstructionCache was asked to flush, in order.
const std::vector<WritableRange>& FlushedInstructions();

// What GetModuleHandleA(nullptr) returns.
void SetModuleBase(uintptr_t base);
// The main module's path the platform reports, in UTF-8 as on Windows.
// With `fails` set the platform cannot give it.
void SetModulePath(const std::string& path, bool fails = false);

// What the calendar clock reads (the seed of the random source at load).
void SetCalendarSeconds(int64_t seconds);
// What the process clock reads, in milliseconds as on the host's platform.
void SetProcessClock(int32_t ticks);

}  // namespace shim
