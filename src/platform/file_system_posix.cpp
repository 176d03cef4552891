// The file-system services for the substitute host's platform, where paths
// are UTF-8 already.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"

namespace platform {

// Constant-initialised, so code that runs during global initialisation already finds it set.
constinit const char kFolderSeparator = '/';

PathState QueryPath(const char* path) {
  struct stat info;
  if (stat(path, &info) == 0) return PathState::kPresent;
  // ENOTDIR means a parent in the path is no folder, so nothing can lie below it; other errors,
  // such as EACCES, leave the answer open.
  return errno == ENOENT || errno == ENOTDIR ? PathState::kMissing : PathState::kUnknown;
}

FileHandle OpenForReading(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }

FileHandle CreateNewFile(const char* path) {
  // O_EXCL makes the check and the creation one step; failure gives -1, which equals kNoFile.
  return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

ptrdiff_t ReadFrom(FileHandle file, void* buffer, size_t size) {
  ssize_t got;
  // A signal that arrives before any data is no error, so the read is repeated.
  do {
    got = read(static_cast<int>(file), buffer, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool WriteTo(FileHandle file, const void* bytes, size_t size) {
  const char* next = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t put = write(static_cast<int>(file), next, size);
    if (put < 0 && errno == EINTR) continue;
    // Zero progress counts as failure, or the loop might never end.
    if (put <= 0) return false;
    // A write may be partial: if 4 of 10 bytes go out, the next call sends the other 6.
    next += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

void CloseFile(FileHandle file) { close(static_cast<int>(file)); }

}  // namespace platform
