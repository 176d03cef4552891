// The checks of "harlequinox doctor": a game folder as the plug-in will see
// it at the next start. They read the folder through DoctorFolder, so that
// the command runs them on a real folder and the settings page on the files
// a browser handed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What is at a path, as far as the checks need to know.
enum class EntryKind { kMissing, kFile, kFolder, kOther, kUnknown };

struct FolderEntry {
  EntryKind kind;
  std::string why;  // for kUnknown: the system's reason
};

struct FileRead {
  std::string bytes;
  std::string why;  // why the bytes could not be read; empty when they were
};

// A game folder. Paths are relative to it, with '/' between names
// ("harlequinox/config.cfg").
class DoctorFolder {
 public:
  // The folder's absolute path (UTF-8); none when it is not known (the
  // check of the path is then left out).
  virtual std::optional<std::string> AbsolutePath() = 0;
  // The names of the folder's own regular files, sorted.
  virtual std::vector<std::string> FileNames() = 0;
  // The names of the regular files in the folder `path` (a subfolder's
  // name, or ".." for the folder above), sorted; none when they are not
  // known.
  virtual std::vector<std::string> FileNamesIn(std::string_view) { return {}; }
  // The names of the folder's own subfolders, sorted; none when they are
  // not known.
  virtual std::vector<std::string> FolderNames() { return {}; }
  virtual FolderEntry Kind(std::string_view path) = 0;
  virtual std::optional<uint64_t> Size(std::string_view path) = 0;
  // Up to `count` bytes from `offset`: fewer at the end of the file.
  virtual FileRead ReadAt(std::string_view path, uint64_t offset, size_t count) = 0;
  // Whether a file can be created in the folder `path`; none when it
  // cannot be told (then the check takes it as writable).
  virtual std::optional<bool> Writable(std::string_view path) = 0;
  // After Writable said no: why, in a player's words; empty when not known.
  virtual std::string NotWritableBecause(std::string_view) { return {}; }
  // How Writable tells, for the check's line; empty when it is not said.
  virtual std::string HowWritableIsTold() { return {}; }

 protected:
  ~DoctorFolder() = default;
};

enum class CheckStatus { kOk, kWarn, kFail };

struct DoctorCheck {
  std::string name;
  CheckStatus status;
  std::string message;
  // A failure of the player's settings alone: Harlequinox runs, but not
  // with the settings the file shows.
  bool settings_only = false;
};

// Every check in order: game folder, executable, plugin, loader, data
// folder, config, cutscene models. Leaves the settings as the folder's
// config.cfg (or the default file to come) gives them.
std::vector<DoctorCheck> RunDoctorChecks(DoctorFolder& folder);

// The first failed check; none when every check passed.
const DoctorCheck* FirstFailure(const std::vector<DoctorCheck>& checks);
// Whether Harlequinox will run: no check failed but the player's settings.
bool WillRun(const std::vector<DoctorCheck>& checks);

// "ok", "warn" or "fail".
const char* CheckStatusText(CheckStatus status);

// "Harlequinox will not run: " and the first failure's message; when only
// the player's settings failed, "Harlequinox will run, but not with the
// settings in config.cfg: " and that failure's message; else "Harlequinox
// will run.", or, when there are warnings, that it will run and how many
// warnings above say what it will not do as expected.
std::string DoctorVerdict(const std::vector<DoctorCheck>& checks);
