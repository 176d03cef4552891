// The plug-in's file-system services: whether a path is there, and reading
// and creating whole files.
//
// Paths are UTF-8, as MainModuleFileName gives them. On Windows they are
// turned into the system's UTF-16 names, in the long form ("\\?\") where a
// path is too long for the ordinary one, so that any folder the game runs
// from works, whatever its name and depth.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The separator the system's paths use between folders, which the plug-in
// puts between the names it adds to the game folder: '\\' on Windows,
// where a path in the long form ("\\?\") takes no '/', and '/' elsewhere.
extern const char kFolderSeparator;

enum class PathState {
  kPresent,  // a file or folder is there
  kMissing,  // certainly nothing there
  kUnknown,  // the query failed for another reason (access denied, ...)
};

PathState QueryPath(const char* path);

// An open file; kNoFile when a file could not be opened.
using FileHandle = intptr_t;
constexpr FileHandle kNoFile = -1;

// Opens an existing file for reading.
FileHandle OpenForReading(const char* path);
// Creates a file for writing; kNoFile when one is there already, so that a
// file that appeared meanwhile is never overwritten.
FileHandle CreateNewFile(const char* path);
// Reads up to `size` bytes: the number read, 0 at the end, -1 on an error.
ptrdiff_t ReadFrom(FileHandle file, void* buffer, size_t size);
// Writes all `size` bytes; false when they could not all be written.
bool WriteTo(FileHandle file, const void* bytes, size_t size);
void CloseFile(FileHandle file);

}  // namespace platform
