// A small program of the game folder (a launcher, a settings tool), into
// which a plug-in loader loads the plug-in as into the game itself. Its image
// is linked away from the game's base and ends long before the game's sites;
// the rest of the range that the game's image would take from its base is
// reserved without access, so that a read of any site faults. Checks that the
// plug-in loads, leaves that range as it was, and that the program goes on.
//
// Usage: small_program, with the plug-in beside the executable. Exit code 0:
// every check passed.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The host's image spans this many bytes from its base.
constexpr uintptr_t kHostImageSize = 0xB00000 - 0x400000;
constexpr uintptr_t kAllocationGranularity = 0x10000;

int Failures = 0;

void Check(bool ok, const char* name) {
  std::printf("%s %s\n", ok ? "PASS" : "FAIL", name);
  if (!ok) ++Failures;
}

}  // namespace

int main() {
  const uintptr_t base = reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const uintptr_t image_end = base + nt->OptionalHeader.SizeOfImage;
  Check(base != 0x400000, "linked away from the host's base");
  Check(image_end - base < 0x100000, "the image is small");

  const uintptr_t reserved =
      (image_end + kAllocationGranularity - 1) & ~(kAllocationGranularity - 1);
  const size_t reserved_size = base + kHostImageSize - reserved;
  void* range =
      VirtualAlloc(reinterpret_cast<void*>(reserved), reserved_size, MEM_RESERVE, PAGE_NOACCESS);
  Check(range == reinterpret_cast<void*>(reserved), "the range after the image reserved");
  if (range == nullptr) return 1;

  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  char* slash = n > 0 && n < MAX_PATH ? std::strrchr(path, '\\') : nullptr;
  if (slash == nullptr) return 1;
  std::snprintf(slash + 1, static_cast<size_t>(path + MAX_PATH - (slash + 1)), "harlequinox.asi");
  const HMODULE plugin = LoadLibraryA(path);
  Check(plugin != nullptr, "plug-in loads");

  MEMORY_BASIC_INFORMATION info{};
  const bool queried = VirtualQuery(range, &info, sizeof info) == sizeof info;
  Check(queried && info.State == MEM_RESERVE && info.RegionSize == reserved_size,
        "the reserved range as it was");

  std::printf("PASS the program goes on\n");
  return Failures == 0 ? 0 : 1;
}
