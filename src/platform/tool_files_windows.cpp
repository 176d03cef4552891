// The companion tool's file-system services on Windows.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/system_path_windows.h"
#include "platform/tool_files.h"
#include "platform/wide_text.h"

namespace platform {

namespace {

EntryType TypeOf(DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryType::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryType::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryType::kOther;
  return EntryType::kFile;
}

EntryStatus Failure() {
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
      error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH)
    return {EntryType::kMissing, 0, 0};
  return {EntryType::kUnknown, 0, static_cast<uint32_t>(error)};
}

}  // namespace

std::wstring SystemName(const char* path) {
  const wchar_t* name = SystemPath(path);
  return name == nullptr ? std::wstring() : std::wstring(name);
}

EntryStatus StatusOf(const char* path, bool follow_links) {
  const wchar_t* name = SystemPath(path);
  if (name == nullptr) return {EntryType::kUnknown, 0, ERROR_FILENAME_EXCED_RANGE};
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(name, GetFileExInfoStandard, &data)) return Failure();
  EntryStatus status{TypeOf(data.dwFileAttributes),
                     uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow, 0};
  if (status.type != EntryType::kLink || !follow_links) return status;
  // What a link points to: the attributes of the file opened through it.
  const HANDLE file = ::CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failure();
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(file, &info);
  if (!known) status = Failure();
  ::CloseHandle(file);
  if (!known) return status;
  return {TypeOf(info.dwFileAttributes & ~DWORD{FILE_ATTRIBUTE_REPARSE_POINT}),
          uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow, 0};
}

namespace {

// The names in `folder` of the files, or else of the folders, in the
// system's order.
uint32_t ListEntries(const char* folder, bool folders, std::vector<std::string>& names) {
  const EntryStatus status = StatusOf(folder, true);
  if (status.type == EntryType::kMissing) return ERROR_PATH_NOT_FOUND;
  if (status.type == EntryType::kUnknown) return status.error;
  if (status.type != EntryType::kFolder) return ERROR_DIRECTORY;
  // A folder is never the empty path, which names nothing.
  std::string pattern(folder);
  if (pattern.back() != '/' && pattern.back() != '\\') pattern += '\\';
  pattern += '*';
  const wchar_t* name = SystemPath(pattern.c_str());
  if (name == nullptr) return ERROR_FILENAME_EXCED_RANGE;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(name, &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : static_cast<uint32_t>(error);
  }
  const std::string prefix = pattern.substr(0, pattern.size() - 1);
  const EntryType wanted = folders ? EntryType::kFolder : EntryType::kFile;
  DWORD error = ERROR_NO_MORE_FILES;
  do {
    const std::wstring_view entry(found.cFileName);
    if (entry == L"." || entry == L"..") continue;
    if (!folders && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    const std::string file = wide_text::ToUtf8(entry);
    if (StatusOf((prefix + file).c_str(), true).type == wanted) names.push_back(file);
  } while (::FindNextFileW(search, &found) || (error = ::GetLastError()) == 0);
  ::FindClose(search);
  return error == ERROR_NO_MORE_FILES ? 0 : static_cast<uint32_t>(error);
}

}  // namespace

uint32_t ListFiles(const char* folder, std::vector<std::string>& names) {
  return ListEntries(folder, false, names);
}

uint32_t ListFolders(const char* folder, std::vector<std::string>& names) {
  return ListEntries(folder, true, names);
}

uint32_t TryCreatingFileIn(const char* folder) {
  static unsigned tries = 0;
  std::string path(folder);
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '\\';
  path += ".harlequinox-write-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
          std::to_string(++tries);
  const wchar_t* name = SystemPath(path.c_str());
  if (name == nullptr) return ERROR_FILENAME_EXCED_RANGE;
  const HANDLE file =
      ::CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError();
  ::CloseHandle(file);
  ::DeleteFileW(name);
  return 0;
}

bool ReadOnlyAttribute(const char* path) {
  const wchar_t* name = SystemPath(path);
  if (name == nullptr) return false;
  const DWORD attributes = ::GetFileAttributesW(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

}  // namespace platform
