// The path query for the substitute host's platform.
#include <sys/stat.h>

#include <cerrno>

#include "platform/file_system.h"

namespace platform {

PathState QueryPath(const char* path) {
  struct stat info;
  if (stat(path, &info) == 0) return PathState::kPresent;
  return errno == ENOENT || errno == ENOTDIR ? PathState::kMissing : PathState::kUnknown;
}

}  // namespace platform
