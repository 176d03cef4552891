// The companion tool's file-system services on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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

namespace {

// The console's side of the relay: the pipe the C run-time's standard
// output and error write into, and the thread that passes it on.
HANDLE RelayConsole = nullptr;
HANDLE RelayPipe = nullptr;
HANDLE RelayThread = nullptr;
int RelayedStreams[2];  // the C run-time's descriptors sent through the pipe
int RelayedCount = 0;

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

void WriteToConsole(std::string_view text) {
  const std::wstring wide = wide_text::ToUtf16<wchar_t>(text);
  for (size_t at = 0; at < wide.size();) {
    DWORD written = 0;
    const DWORD count = static_cast<DWORD>(std::min<size_t>(wide.size() - at, 8192));
    if (!::WriteConsoleW(RelayConsole, wide.data() + at, count, &written, nullptr) || written == 0)
      return;
    at += written;
  }
}

// Reads the pipe to its end, passing whole characters on as they come.
DWORD WINAPI Relay(void*) {
  std::string pending;
  char chunk[4096];
  DWORD got = 0;
  while (::ReadFile(RelayPipe, chunk, sizeof chunk, &got, nullptr) && got > 0) {
    pending.append(chunk, got);
    const size_t complete = wide_text::CompleteUtf8Length(pending);
    WriteToConsole(std::string_view(pending).substr(0, complete));
    pending.erase(0, complete);
  }
  WriteToConsole(pending);
  return 0;
}

// At exit: what the streams hold goes into the pipe, the pipe is closed,
// and the relay writes the rest before the process ends.
void EndRelay() {
  std::fflush(stdout);
  std::fflush(stderr);
  for (int i = 0; i < RelayedCount; ++i) _close(RelayedStreams[i]);
  ::WaitForSingleObject(RelayThread, 10000);
}

}  // namespace

bool RelayOutputToTheConsole() {
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  const bool out_console = IsConsole(out), err_console = IsConsole(err);
  if (!out_console && !err_console) return false;
  // A handle of its own: moving the streams onto the pipe closes theirs.
  const HANDLE process = ::GetCurrentProcess();
  if (!::DuplicateHandle(process, out_console ? out : err, process, &RelayConsole, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
    return false;
  HANDLE write = nullptr;
  if (!::CreatePipe(&RelayPipe, &write, nullptr, 0)) return false;
  const int pipe = _open_osfhandle(reinterpret_cast<intptr_t>(write), _O_WRONLY);
  if (pipe < 0) {
    ::CloseHandle(write);
    ::CloseHandle(RelayPipe);
    return false;
  }
  RelayThread = ::CreateThread(nullptr, 0, Relay, nullptr, 0, nullptr);
  if (RelayThread == nullptr) {
    _close(pipe);
    ::CloseHandle(RelayPipe);
    return false;
  }
  // Both streams through the one pipe keep the order they were written in,
  // as they would on the console: neither keeps a buffer of its own.
  for (FILE* stream : {stdout, stderr}) {
    if (!(stream == stdout ? out_console : err_console)) continue;
    std::fflush(stream);
    std::setvbuf(stream, nullptr, _IONBF, 0);
    if (_dup2(pipe, _fileno(stream)) == 0) RelayedStreams[RelayedCount++] = _fileno(stream);
  }
  _close(pipe);
  std::atexit(EndRelay);
  return true;
}

}  // namespace platform
