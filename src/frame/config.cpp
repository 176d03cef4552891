#include "frame/config.h"

#include <array>
#include <cstdio>
#include <memory>

#include "frame/config_reader.h"
#include "platform/file_system.h"
#include "platform/kernel32.h"

constinit std::string ConfigPath;

namespace {

// The size of the buffer the main module's path is asked into.
constexpr uint32_t kModulePathSize = 260;

constinit std::string DataFolder;
constinit bool PathsKnown = false;

// The default file as the plug-in writes it: CR LF line ends (the product
// is a Windows program), no final line end. Built at compile time so that
// it is written in one piece and nothing runs at load.
constexpr size_t kDefaultFileSize =
    DefaultConfigText.size() + config_text_checks::CountLineFeeds(DefaultConfigText);
constexpr std::array<char, kDefaultFileSize> kDefaultFile = [] {
  std::array<char, kDefaultFileSize> out{};
  size_t n = 0;
  for (char c : DefaultConfigText) {
    if (c == '\n') out[n++] = '\r';
    out[n++] = c;
  }
  return out;
}();
static_assert(std::string_view(kDefaultFile.data(), kDefaultFile.size()).ends_with("\r\nSlot = 8"));

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool ReadWholeFile(const char* path, std::string& bytes) {
  const File file(std::fopen(path, "rb"));
  if (!file) return false;
  char chunk[16384];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
  if (std::ferror(file.get())) {
    const size_t last_line_end = bytes.rfind('\n');
    bytes.resize(last_line_end == std::string::npos ? 0 : last_line_end + 1);
  }
  return true;
}

void InitConfigPath() {
  if (PathsKnown) return;
  PathsKnown = true;
  // The platform returns 0 when it cannot give the path and the buffer size
  // when it cut the path short (older systems leave the buffer without a
  // terminator then). Either way the folder is unknown: taking it from the
  // cut path would point at some other folder.
  char buffer[kModulePathSize];
  const uint32_t length = kernel32::MainModuleFileName(buffer, kModulePathSize);
  if (length == 0 || length >= kModulePathSize) return;
  const std::string_view path(buffer, length);
  const size_t separator = path.find_last_of("\\/");
  // A bare file name has no folder; a relative "harlequinox/" would be
  // looked up in whatever the current folder is.
  if (separator == std::string_view::npos) return;
  try {
    DataFolder.assign(path.substr(0, separator + 1)).append("harlequinox/");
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
  const File file(std::fopen(ConfigPath.c_str(), "wb"));
  if (!file) return;
  std::fwrite(kDefaultFile.data(), 1, kDefaultFile.size(), file.get());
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
    if (!ReadWholeFile(ConfigPath.c_str(), bytes)) return;
    ReadConfigText(bytes);
  } catch (...) {
    // Out of memory for a huge file: the settings keep what they have.
  }
}
