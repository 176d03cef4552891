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

#ifdef _WIN32
#include <io.h>
#define HQX_ACCESS _waccess
#define HQX_W_OK 2
#else
#include <unistd.h>
#define HQX_ACCESS access
#define HQX_W_OK W_OK
#endif

namespace fs = std::filesystem;

namespace {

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
    "  loader       a .dll or .asi that names .asi files (a plug-in loader) is there\n"
    "  data folder  harlequinox/ is there, and writable when config.cfg is missing\n"
    "  config       config.cfg can be read, switches something on, and every\n"
    "               warning \"harlequinox config\" gives\n"
    "  cutscene models  CutsceneModels.txt, when the settings read it\n"
    "\n"
    "  --json   print {\"checks\": [...], \"will_run\": ...} instead\n"
    "  --help   print this help\n"
    "\n"
    "Exit status: 0 when no check failed, 1 when one failed or the folder\n"
    "cannot be read, 2 on wrong usage.\n";

std::string Utf8(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// What is at `path`.
FolderEntry KindOf(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  switch (status.type()) {
    case fs::file_type::not_found:
      return {EntryKind::kMissing, {}};
    case fs::file_type::regular:
      return {EntryKind::kFile, {}};
    case fs::file_type::directory:
      return {EntryKind::kFolder, {}};
    case fs::file_type::none:
    case fs::file_type::unknown:
      return {EntryKind::kUnknown, error ? error.message() : "its kind is not known"};
    default:
      return {EntryKind::kOther, {}};
  }
}

// The game folder on disk. One file is kept open between reads, since the
// executable check reads a few bytes at each of many places.
class RealFolder final : public DoctorFolder {
 public:
  RealFolder(fs::path root, std::vector<fs::path> files) : root_(std::move(root)) {
    for (const fs::path& f : files) names_.push_back(Utf8(f.filename()));
  }

  std::optional<std::string> AbsolutePath() override { return Utf8(fs::absolute(root_)); }
  std::vector<std::string> FileNames() override { return names_; }
  FolderEntry Kind(std::string_view path) override { return KindOf(At(path)); }

  std::optional<uint64_t> Size(std::string_view path) override {
    std::error_code error;
    const uintmax_t size = fs::file_size(At(path), error);
    if (error) return std::nullopt;
    return static_cast<uint64_t>(size);
  }

  FileRead ReadAt(std::string_view path, uint64_t offset, size_t count) override {
    if (open_name_ != path || !in_.is_open()) {
      in_.close();
      in_.clear();
      errno = 0;
      in_.open(At(path), std::ios::binary);
      open_name_ = path;
      if (!in_) {
        in_.close();
        return {{}, errno != 0 ? std::strerror(errno) : "it cannot be opened"};
      }
    }
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    std::string bytes(count, '\0');
    in_.read(bytes.data(), static_cast<std::streamsize>(count));
    if (in_.bad()) {
      in_.close();
      return {{}, errno != 0 ? std::strerror(errno) : "a read failed"};
    }
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
    return {std::move(bytes), {}};
  }

  std::optional<bool> Writable(std::string_view path) override {
    return HQX_ACCESS(At(path).c_str(), HQX_W_OK) == 0;
  }

 private:
  fs::path At(std::string_view path) const {
    return root_ / PathFromUtf8(std::string(path).c_str());
  }

  fs::path root_;
  std::vector<std::string> names_;
  std::ifstream in_;
  std::string open_name_;
};

std::string PlainReport(const std::vector<DoctorCheck>& checks) {
  std::string out;
  for (const DoctorCheck& c : checks)
    out += std::string(CheckStatusText(c.status)) +
           std::string(5 - std::strlen(CheckStatusText(c.status)), ' ') + c.name + ": " +
           c.message + "\n";
  out += DoctorVerdict(checks) + "\n";
  return out;
}

std::string JsonReport(const std::vector<DoctorCheck>& checks) {
  std::string out = "{\n  \"checks\": [\n";
  for (size_t i = 0; i < checks.size(); ++i) {
    out += "    {\"check\": " + QuotedText(checks[i].name) + ", \"status\": \"" +
           CheckStatusText(checks[i].status) + "\", \"message\": " + QuotedText(checks[i].message) +
           "}";
    out += i + 1 < checks.size() ? ",\n" : "\n";
  }
  out += std::string("  ],\n  \"will_run\": ") +
         (FirstFailure(checks) == nullptr ? "true" : "false") + "\n}\n";
  return out;
}

}  // namespace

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
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      return UsageError("doctor", "unknown option " + std::string(arg), kUsage);
    } else if (folder_arg != nullptr) {
      return UsageError("doctor", "more than one GAME_FOLDER: " + QuotedText(arg), kUsage);
    } else {
      folder_arg = argv[i];
    }
  }
  const fs::path folder = folder_arg != nullptr ? PathFromUtf8(folder_arg) : fs::path(".");

  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored)) files.push_back(it->path());
  }
  if (error) {
    std::fprintf(stderr, "harlequinox doctor: cannot read the folder %s: %s\n",
                 QuotedText(folder_arg != nullptr ? folder_arg : ".").c_str(),
                 error.message().c_str());
    return kExitFailure;
  }
  std::sort(files.begin(), files.end());

  RealFolder real(folder, std::move(files));
  const std::vector<DoctorCheck> checks = RunDoctorChecks(real);
  if (!WriteReport("doctor", json ? JsonReport(checks) : PlainReport(checks))) return kExitFailure;
  return FirstFailure(checks) == nullptr ? kExitOk : kExitFailure;
}
