// The file-system services the companion tool's Windows build takes from
// the platform, so that it opens every path the plug-in opens: each takes a
// UTF-8 path and gives the system the long form ("\\?\") where the path is
// too long for the ordinary one, as the plug-in's own services do (the
// long form is built once, in kernel32_windows.cpp). Implemented in
// tool_files_windows.cpp, which only the Windows tool links.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The system's UTF-16 name of `path`; empty when even the long form cannot
// hold it.
std::wstring SystemName(const char* path);

enum class EntryType { kMissing, kFile, kFolder, kLink, kOther, kUnknown };

struct EntryStatus {
  EntryType type = EntryType::kUnknown;
  uint64_t size = 0;   // of a file
  uint32_t error = 0;  // for kUnknown: the system's error code
};

// What is at `path`. Unless `follow_links`, a symbolic link (or another
// reparse point) is reported as kLink instead of what it points to.
EntryStatus StatusOf(const char* path, bool follow_links);

// The names of the files (not folders) in `folder`, in the system's order;
// 0, or the system's error code when it cannot be read.
uint32_t ListFiles(const char* folder, std::vector<std::string>& names);

// The names of the folders in `folder`, as ListFiles gives its files.
uint32_t ListFolders(const char* folder, std::vector<std::string>& names);

// Creates a file of a name no other program uses in `folder` and removes it
// again: 0 when it could, else the system's error code.
uint32_t TryCreatingFileIn(const char* folder);

// Whether the file or folder at `path` has the read-only attribute.
bool ReadOnlyAttribute(const char* path);

// Sends what the tool writes to standard output and standard error, where
// they are the console, on to it in UTF-16 (WriteConsoleW), so that names
// outside ASCII show right whatever the console's code page; output to a
// file or a pipe stays the UTF-8 bytes written. Called once, before
// anything is written; what was written reaches the console before the tool
// exits. False when neither is the console or the relay cannot be set up.
bool RelayOutputToTheConsole();

}  // namespace platform
