// harlequinox doctor [GAME_FOLDER]: checks a game folder the way the
// plug-in will see it at the next start, and says whether it will run. The
// plug-in itself is silent by design; this is where a player learns why it
// does nothing.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "command_io.h"
#include "commands.h"
#include "doctor_checks.h"
#include "quoting.h"

namespace fs = std::filesystem;

namespace {

// Goes to stdout for --help and is also handed to UsageError, so one text serves both cases.
constexpr const char* kUsage =
    "usage: harlequinox doctor [GAME_FOLDER] [--json]\n"
    "\n"
    "Checks GAME_FOLDER (default: the current folder) the way Harlequinox will\n"
    "see it at the next start of the game, one line per check (ok, warn or\n"
    "fail), then says whether Harlequinox will run:\n"
    "\n"
    "  game folder  the plug-in can use the folder's path\n"
    "  executable   an .exe of the folder is the game edition Harlequinox patches\n"
    "  plugin       harlequinox.asi is a 32-bit Windows DLL of Harlequinox, of\n"
    "               this tool's version\n"
    "  loader       a DLL (.dll or .asi) that names .asi files (a plug-in loader)\n"
    "               is there\n"
    "  data folder  harlequinox/ is there, and when config.cfg is missing a file\n"
    "               can be created in it (the check creates and removes one)\n"
    "  config       config.cfg can be read, switches something on, and every\n"
    "               warning \"harlequinox config\" gives\n"
    "  cutscene models  CutsceneModels.txt, when the settings read it\n"
    "\n"
    "  --json   print {\"checks\": [...], \"will_run\": ...} instead\n"
    "  --help   print this help\n"
    "\n"
    "Exit status: 0 when no check failed, 1 when one failed or the folder\n"
    "cannot be read, 2 on wrong usage.\n";

// In C++20 u8string() returns char8_t units, which do not convert to std::string; copying them one
// by one keeps the bytes as they are.
std::string Utf8(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// What is at `path`.
FolderEntry KindOf(const std::string& path) {
  PathStatus status = StatusOfPath(path.c_str(), true);
  switch (status.type) {
    case PathType::kMissing:
      return {EntryKind::kMissing, {}};
    case PathType::kFile:
      return {EntryKind::kFile, {}};
    case PathType::kFolder:
      return {EntryKind::kFolder, {}};
    case PathType::kUnknown:
      return {EntryKind::kUnknown, std::move(status.why)};
    case PathType::kLink:
    case PathType::kOther:
      break;
  }
  // Reached for a link or another special entry. Of the kinds above, only kUnknown carries a
  // reason.
  return {EntryKind::kOther, {}};
}

// The game folder on disk, its paths in UTF-8 as the player gave the
// folder's. One file is kept open between reads, since the executable check
// reads a few bytes at each of many places.
class RealFolder final : public DoctorFolder {
 public:
  // `root` must not be empty, since At reads its last character. `names` is the listing
  // DoctorCommand has already made.
  RealFolder(std::string root, std::vector<std::string> names)
      : root_(std::move(root)), names_(std::move(names)) {}

  std::optional<std::string> AbsolutePath() override {
    // A relative root is completed with the current folder. A failure throws, and the caller of
    // DoctorCommand catches it.
    return Utf8(fs::absolute(PathFromUtf8(root_.c_str())));
  }
  // A snapshot from before the checks, so a file created during them does not appear here.
  std::vector<std::string> FileNames() override { return names_; }
  std::vector<std::string> FileNamesIn(std::string_view path) override {
    std::vector<std::string> names;
    std::string why;
    // A failed listing may leave some names behind; they are dropped, because an empty list is how
    // "not known" is told.
    if (!FilesOfFolder(At(path).c_str(), names, why)) names.clear();
    return names;
  }
  std::vector<std::string> FolderNames() override {
    std::vector<std::string> names;
    std::string why;
    if (!FoldersOfFolder(root_.c_str(), names, why)) names.clear();
    return names;
  }
  FolderEntry Kind(std::string_view path) override { return KindOf(At(path)); }

  std::optional<uint64_t> Size(std::string_view path) override {
    const PathStatus status = StatusOfPath(At(path).c_str(), true);
    // Only a regular file has a size of use to the checks; a folder or a missing path gives none.
    if (status.type != PathType::kFile) return std::nullopt;
    return status.size;
  }

  FileRead ReadAt(std::string_view path, uint64_t offset, size_t count) override {
    // Repeated reads of one path reuse the open stream. After a failed open the name matches but
    // the stream is closed, so the next call tries again.
    if (open_name_ != path || !in_.is_open()) {
      in_.close();
      // Closing a stream that is not open sets its fail bit, so the state is cleared after close,
      // not before.
      in_.clear();
      // Otherwise an older error could be reported as the reason this open failed.
      errno = 0;
      in_.open(OpenablePath(At(path).c_str()), std::ios::binary);
      open_name_ = path;
      if (!in_) {
        in_.close();
        return {{}, errno != 0 ? std::strerror(errno) : "it cannot be opened"};
      }
    }
    // A read that met the end of the file leaves the stream in a failed state, in which seekg
    // would do nothing.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    std::string bytes(count, '\0');
    in_.read(bytes.data(), static_cast<std::streamsize>(count));
    // Only bad() is an error here: a read cut short by the end of the file sets fail and eof, and
    // is a normal result.
    if (in_.bad()) {
      in_.close();
      return {{}, errno != 0 ? std::strerror(errno) : "a read failed"};
    }
    // Cuts the buffer to what arrived: 8 bytes asked at offset 96 of a 100-byte file give 4, and
    // an offset past the end gives none.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
    return {std::move(bytes), {}};
  }

  std::optional<bool> Writable(std::string_view path) override {
    WriteTest test = TryWritingIn(At(path).c_str());
    // Kept for NotWritableBecause, which ignores its path: ask it right after Writable, before
    // another folder is tried.
    not_writable_because_ = std::move(test.why);
    return test.writable;
  }
  std::string NotWritableBecause(std::string_view) override { return not_writable_because_; }
  std::string HowWritableIsTold() override { return kWriteTestText; }

 private:
  // The path of `path` in the folder ("harlequinox/config.cfg").
  std::string At(std::string_view path) const {
    // A root such as "C:\" or "/" already ends in a separator and gets no second one; "games" does
    // get one.
    const bool separated = root_.back() == '/' || root_.back() == '\\';
    return root_ + (separated ? "" : kSeparator) + std::string(path);
  }

#ifdef _WIN32
  static constexpr const char* kSeparator = "\\";
#else
  static constexpr const char* kSeparator = "/";
#endif
  std::string root_;
  std::vector<std::string> names_;
  std::ifstream in_;
  // The relative path last given to in_, whether or not it opened.
  std::string open_name_;
  std::string not_writable_because_;  // of the last folder Writable tried
};

std::string PlainReport(const std::vector<DoctorCheck>& checks) {
  std::string out;
  // The status is padded to five columns: "ok" gets three spaces, "warn" and "fail" one. A status
  // text longer than five would wrap the unsigned subtraction.
  for (const DoctorCheck& c : checks)
    out += std::string(CheckStatusText(c.status)) +
           std::string(5 - std::strlen(CheckStatusText(c.status)), ' ') + c.name + ": " +
           c.message + "\n";
  out += DoctorVerdict(checks) + "\n";
  return out;
}

// Built by hand in the order of the checks. QuotedText brings its own quotation marks; the status
// is one of three fixed words and needs no escaping.
std::string JsonReport(const std::vector<DoctorCheck>& checks) {
  std::string out = "{\n  \"checks\": [\n";
  for (size_t i = 0; i < checks.size(); ++i) {
    out += "    {\"check\": " + QuotedText(checks[i].name) + ", \"status\": \"" +
           CheckStatusText(checks[i].status) + "\", \"message\": " + QuotedText(checks[i].message) +
           "}";
    // JSON allows no comma after the last element.
    out += i + 1 < checks.size() ? ",\n" : "\n";
  }
  // This can be true while the exit status reports failure: a failure of the player's settings
  // alone does not stop Harlequinox from running.
  out += std::string("  ],\n  \"will_run\": ") + (WillRun(checks) ? "true" : "false") + "\n}\n";
  return out;
}

}  // namespace

// argv[0] is the subcommand's name, so reading starts at 1. Arguments are taken from left to
// right: --help ends the command at once, but a wrong argument before it is reported first.
int DoctorCommand(int argc, char** argv) {
  const char* folder_arg = nullptr;
  bool json = false;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_done && (arg == "--help" || arg == "-h")) {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
    if (!options_done && arg == "--json") {
      json = true;
    } else if (!options_done && arg == "--") {
      // What follows is a folder even with a leading dash, as in "-- -games".
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      return UsageError("doctor", "unknown option " + std::string(arg), kUsage);
    } else if (folder_arg != nullptr) {
      return UsageError("doctor", "more than one GAME_FOLDER: " + QuotedName(arg), kUsage);
    } else {
      // A lone "-" also ends up here, since an option needs at least two characters.
      folder_arg = argv[i];
    }
  }
  const std::string folder = folder_arg != nullptr ? folder_arg : ".";
  std::vector<std::string> files;
  std::string why;
  // Listed before any check, so an unreadable folder gives one error on stderr and no report.
  if (!FilesOfFolder(folder.c_str(), files, why)) {
    std::fprintf(stderr, "harlequinox doctor: cannot read the folder %s: %s\n",
                 QuotedName(folder_arg != nullptr ? folder_arg : ".").c_str(), why.c_str());
    return kExitFailure;
  }

  RealFolder real(folder, std::move(files));
  const std::vector<DoctorCheck> checks = RunDoctorChecks(real);
  if (!WriteReport("doctor", json ? JsonReport(checks) : PlainReport(checks))) return kExitFailure;
  // Any failed check counts, settings included; warnings do not. A report that could not be
  // written has already returned failure above.
  return FirstFailure(checks) == nullptr ? kExitOk : kExitFailure;
}
