// The substitute host's kernel32 layer: per-page protections kept here and
// enforced with mprotect, so that a write to host code that does not go
// through VirtualProtect faults the test.
#include "substitute_host/kernel32_shim.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/kernel32.h"

namespace {

constexpr uintptr_t kPage = 0x1000;

// One entry per page of the 32-bit address space, indexed by page number:
// its protection (0: not known), and whether changes to it fail. Flat
// tables keep a protection change as cheap as the system's own, so start-up
// figures measure the plug-in rather than this layer.
constexpr size_t kPageCount = size_t{1} << 20;
uint8_t PageProtection[kPageCount];
bool PageFails[kPageCount];
size_t PageIndex(uintptr_t address) { return static_cast<uint32_t>(address) >> 12; }
int Changes = 0;
int Queries = 0;
// Room for every site of every subsystem is taken when the process starts,
// so that the record adds no allocation to a start-up's heap figure.
std::vector<shim::WritableRange> Opened = [] {
  std::vector<shim::WritableRange> ranges;
  ranges.reserve(4096);
  return ranges;
}();
std::vector<shim::WritableRange> Flushed = [] {
  std::vector<shim::WritableRange> ranges;
  ranges.reserve(4096);
  return ranges;
}();
uintptr_t ModuleBase = 0x400000;
std::string ModulePath = "/nonexistent/game.exe";
bool ModulePathFails = false;
int64_t Clock = 0;
int32_t ProcessClock = 0;

int PosixProtection(uint32_t protection) {
  switch (protection) {
    case shim::kPageReadOnly:
      return PROT_READ;
    case shim::kPageReadWrite:
      return PROT_READ | PROT_WRITE;
    case shim::kPageExecuteRead:
      return PROT_READ | PROT_EXEC;
    case shim::kPageExecuteReadWrite:
      return PROT_READ | PROT_WRITE | PROT_EXEC;
    case 0x10:
      return PROT_EXEC;
    default:
      return PROT_NONE;
  }
}

// Pages [begin, end) get `protection`, with one system call as the real
// VirtualProtect makes.
void Apply(uintptr_t begin, uintptr_t end, uint32_t protection) {
  for (uintptr_t page = begin; page < end; page += kPage)
    PageProtection[PageIndex(page)] = static_cast<uint8_t>(protection);
  mprotect(reinterpret_cast<void*>(begin), end - begin, PosixProtection(protection));
}

}  // namespace

namespace shim {

void RegisterRegion(uintptr_t begin, uintptr_t end, uint32_t protection) {
  const uintptr_t first = begin & ~(kPage - 1);
  Apply(first, first + ((end - first + kPage - 1) & ~(kPage - 1)), protection);
}

uint32_t ProtectionAt(uintptr_t address) { return PageProtection[PageIndex(address)]; }

void FailProtectionChangesAt(uintptr_t address) { PageFails[PageIndex(address)] = true; }
int ProtectionChanges() { return Changes; }
int ProtectionQueries() { return Queries; }
const std::vector<WritableRange>& OpenedForWriting() { return Opened; }
const std::vector<WritableRange>& FlushedInstructions() { return Flushed; }
void SetModuleBase(uintptr_t base) { ModuleBase = base; }
void SetModulePath(const std::string& path, bool fails) {
  ModulePath = path;
  ModulePathFails = fails;
}
void SetCalendarSeconds(int64_t seconds) { Clock = seconds; }
void SetProcessClock(int32_t ticks) { ProcessClock = ticks; }

}  // namespace shim

namespace kernel32 {

bool VirtualProtect(void* address, size_t size, uint32_t protection, uint32_t* previous) {
  const uintptr_t begin = reinterpret_cast<uintptr_t>(address) & ~(kPage - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(address) + (size == 0 ? 1 : size);
  if (PosixProtection(protection) & PROT_WRITE)
    Opened.push_back({reinterpret_cast<uintptr_t>(address), size});
  if (PosixProtection(protection) == PROT_NONE && protection != shim::kPageNoAccess) return false;
  for (uintptr_t page = begin; page < end; page += kPage) {
    if (PageProtection[PageIndex(page)] == 0 || PageFails[PageIndex(page)]) return false;
  }
  *previous = PageProtection[PageIndex(begin)];
  Apply(begin, (end + kPage - 1) & ~(kPage - 1), protection);
  ++Changes;
  return true;
}

void FlushInstructionCache(const void* address, size_t size) {
  // The x86 processors the host runs on keep their instruction caches
  // coherent with writes; the record is what tests check.
  Flushed.push_back({reinterpret_cast<uintptr_t>(address), size});
}

bool QueryProtection(const void* address, uint32_t* protection, uintptr_t* region_end) {
  ++Queries;
  const size_t first = PageIndex(reinterpret_cast<uintptr_t>(address));
  const uint8_t kept = PageProtection[first];
  if (kept == 0) return false;
  size_t page = first + 1;
  while (page < kPageCount - 1 && PageProtection[page] == kept) ++page;
  *protection = kept;
  *region_end = static_cast<uintptr_t>(page) << 12;
  return true;
}

uintptr_t MainModuleBase() { return ModuleBase; }

bool MainModuleFileName(std::string& path) {
  if (ModulePathFails) return false;
  path = ModulePath;
  return true;
}

}  // namespace kernel32

namespace platform {

int64_t CalendarSeconds() { return Clock; }
int32_t ProcessClockTicks() { return ProcessClock; }

}  // namespace platform
