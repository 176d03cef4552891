// The real kernel32 services, for the product build.
#include <windows.h>

#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/kernel32.h"
#include "platform/system_path_windows.h"
#include "platform/wide_text.h"

namespace {

// The system's limit for a path, with its terminator.
constexpr DWORD kLongestPath = 32768;
// The longest path the ordinary form takes for every call (a folder's limit
// is 12 characters short of MAX_PATH); longer ones take the long form.
constexpr size_t kOrdinaryPathLength = MAX_PATH - 12;

// Room for the system's names. Start-up, the only time the plug-in asks for
// files, runs on one thread inside the loader's lock: fixed buffers keep it
// off the heap and off the loader thread's stack.
wchar_t ModulePath[kLongestPath];
wchar_t SystemName[kLongestPath];
wchar_t FullName[kLongestPath];

bool StartsWith(const wchar_t* text, const wchar_t* prefix) {
  return std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

}  // namespace

namespace platform {

// A long path becomes absolute, with backslashes and without "." or "..",
// as the long form needs, and then "\\?\C:\..." or, on a network share,
// "\\?\UNC\server\share\...".
const wchar_t* SystemPath(const char* path) {
  const std::string_view text(path);
  const size_t length = wide_text::Utf16Length(text);
  if (length >= kLongestPath) return nullptr;
  *wide_text::EncodeUtf16(text, SystemName) = L'\0';
  if (length <= kOrdinaryPathLength || StartsWith(SystemName, L"\\\\?\\")) return SystemName;
  const DWORD full = ::GetFullPathNameW(SystemName, kLongestPath, FullName, nullptr);
  if (full == 0 || full >= kLongestPath) return nullptr;
  if (StartsWith(FullName, L"\\\\?\\") || StartsWith(FullName, L"\\\\.\\")) {
    std::wmemcpy(SystemName, FullName, full + 1);
    return SystemName;
  }
  const bool share = StartsWith(FullName, L"\\\\");
  const wchar_t* prefix = share ? L"\\\\?\\UNC" : L"\\\\?\\";
  const wchar_t* rest = share ? FullName + 1 : FullName;  // keeps one of the two backslashes
  const size_t prefix_length = std::wcslen(prefix);
  const size_t rest_length = full - (rest - FullName);
  if (prefix_length + rest_length >= kLongestPath) return nullptr;
  std::wmemcpy(SystemName, prefix, prefix_length);
  std::wmemcpy(SystemName + prefix_length, rest, rest_length + 1);
  return SystemName;
}

}  // namespace platform

namespace kernel32 {

bool VirtualProtect(void* address, size_t size, uint32_t protection, uint32_t* previous) {
  DWORD old = 0;
  if (!::VirtualProtect(address, size, protection, &old)) return false;
  *previous = old;
  return true;
}

void FlushInstructionCache(const void* address, size_t size) {
  ::FlushInstructionCache(::GetCurrentProcess(), address, size);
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

bool MainModuleFileName(std::string& path) {
  // The buffer holds the longest path there is; a result that fills it was
  // cut short.
  const DWORD length = ::GetModuleFileNameW(nullptr, ModulePath, kLongestPath);
  if (length == 0 || length >= kLongestPath) return false;
  path.resize(wide_text::Utf8Length(ModulePath, length));
  wide_text::EncodeUtf8(ModulePath, length, path.data());
  return true;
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
  const wchar_t* name = SystemPath(path);
  if (name == nullptr) return PathState::kUnknown;
  if (::GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES) return PathState::kPresent;
  const DWORD error = ::GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathState::kMissing
                                                                        : PathState::kUnknown;
}

static FileHandle Handle(HANDLE file) {
  return file == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(file);
}

FileHandle OpenForReading(const char* path) {
  const wchar_t* name = SystemPath(path);
  if (name == nullptr) return kNoFile;
  return Handle(::CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle CreateNewFile(const char* path) {
  const wchar_t* name = SystemPath(path);
  if (name == nullptr) return kNoFile;
  return Handle(::CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

ptrdiff_t ReadFrom(FileHandle file, void* buffer, size_t size) {
  DWORD got = 0;
  const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!::ReadFile(reinterpret_cast<HANDLE>(file), buffer, wanted, &got, nullptr)) return -1;
  return static_cast<ptrdiff_t>(got);
}

bool WriteTo(FileHandle file, const void* bytes, size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD put = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(file), next, wanted, &put, nullptr) || put == 0)
      return false;
    next += put;
    size -= put;
  }
  return true;
}

void CloseFile(FileHandle file) { ::CloseHandle(reinterpret_cast<HANDLE>(file)); }

}  // namespace platform
