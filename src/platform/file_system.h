// The one file-system query of the plug-in: whether a path is there.
//
// Paths are the narrow paths the operating system gave for the main module
// (the system code page on Windows), passed on unconverted, so that a game
// folder with non-ASCII characters is found the same way fopen finds it.
#pragma once

namespace platform {

enum class PathState {
  kPresent,  // a file or folder is there
  kMissing,  // certainly nothing there
  kUnknown,  // the query failed for another reason (access denied, ...)
};

PathState QueryPath(const char* path);

}  // namespace platform
