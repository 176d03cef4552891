#include "frame/config.h"

#include "frame/config_reader.h"
#include "frame/file_limits.h"
#include "platform/file_system.h"
#include "platform/kernel32.h"

constinit std::string ConfigPath;

namespace {

constinit std::string DataFolder;
constinit bool PathsKnown = false;

// Closes the file when it goes, whatever happens meanwhile.
class File {
 public:
  explicit File(platform::FileHandle handle) : handle_(handle) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    if (handle_ != platform::kNoFile) platform::CloseFile(handle_);
  }
  explicit operator bool() const { return handle_ != platform::kNoFile; }
  platform::FileHandle get() const { return handle_; }

 private:
  platform::FileHandle handle_;
};

}  // namespace

WholeFile ReadWholeFile(const char* path, size_t limit, std::string& bytes) {
  const File file(platform::OpenForReading(path));
  if (!file) return WholeFile::kNotOpened;
  const size_t start = bytes.size();
  char chunk[16384];
  ptrdiff_t got;
  while ((got = platform::ReadFrom(file.get(), chunk, sizeof chunk)) > 0) {
    if (static_cast<size_t>(got) > limit - (bytes.size() - start)) {
      bytes.resize(start);
      return WholeFile::kTooLarge;
    }
    bytes.append(chunk, static_cast<size_t>(got));
  }
  if (got < 0) {
    const size_t last_line_end = bytes.rfind('\n');
    bytes.resize(last_line_end == std::string::npos || last_line_end < start ? start
                                                                             : last_line_end + 1);
  }
  return WholeFile::kRead;
}

void InitConfigPath() {
  if (PathsKnown) return;
  PathsKnown = true;
  try {
    // Without the whole path the folder is unknown: a cut path would point
    // at some other folder.
    if (!kernel32::MainModuleFileName(DataFolder)) return;
    const size_t separator = DataFolder.find_last_of("\\/");
    // A bare file name has no folder; a relative "harlequinox/" would be
    // looked up in whatever the current folder is.
    if (separator == std::string::npos) {
      DataFolder.clear();
      return;
    }
    DataFolder.resize(separator + 1);
    DataFolder.append("harlequinox").push_back(platform::kFolderSeparator);
    ConfigPath.assign(DataFolder).append("config.cfg");
  } catch (...) {
    DataFolder.clear();
    ConfigPath.clear();
  }
}

const std::string& DataFolderPath() {
  InitConfigPath();
  return DataFolder;
}

void WriteDefaultConfig() {
  if (ConfigPath.empty()) return;
  const File file(platform::CreateNewFile(ConfigPath.c_str()));
  if (!file) return;
  platform::WriteTo(file.get(), DefaultConfigFile.data(), DefaultConfigFile.size());
}

void ReadConfig() {
  // Start-up runs inside the host's loading; nothing may escape from here.
  try {
    const std::string& folder = DataFolderPath();
    if (folder.empty()) return;
    if (platform::QueryPath(folder.c_str()) != platform::PathState::kPresent) return;
    // Only a file that is certainly missing is written; one that cannot be
    // queried (access denied, say) is left as it is.
    if (platform::QueryPath(ConfigPath.c_str()) == platform::PathState::kMissing)
      WriteDefaultConfig();
    std::string bytes;
    switch (ReadWholeFile(ConfigPath.c_str(), kLargestConfigFile, bytes)) {
      case WholeFile::kRead:
        ReadConfigText(bytes);
        break;
      case WholeFile::kTooLarge:
        // Not a file of settings: the game runs as without a file, whose
        // place this one takes.
        ReadConfigText(DefaultConfigText);
        break;
      case WholeFile::kNotOpened:
        break;
    }
  } catch (...) {
    // Out of memory for a huge file: the settings keep what they have.
  }
}
