// harlequinox doctor [GAME_FOLDER]: checks a game folder the way the
// plug-in will see it at the next start, and says whether it will run. The
// plug-in itself is silent by design; this is where a player learns why it
// does nothing.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "command_io.h"
#include "commands.h"
#include "config_warnings.h"
#include "cutscene_models_warnings.h"
#include "frame/config_reader.h"
#include "frame/image_headers.h"
#include "hqx_version.h"
#include "pe_image.h"
#include "plugin/site_tables.h"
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
    "  executable   an .exe of the folder is the game edition Harlequinox patches\n"
    "  plugin       harlequinox.asi is there, of this tool's version\n"
    "  loader       a plug-in loader seems to be there (a guess)\n"
    "  data folder  harlequinox/ is there, and writable when config.cfg is missing\n"
    "  config       config.cfg and every warning \"harlequinox config\" gives\n"
    "  cutscene models  CutsceneModels.txt, when the settings read it\n"
    "\n"
    "  --json   print {\"checks\": [...], \"will_run\": ...} instead\n"
    "  --help   print this help\n"
    "\n"
    "Exit status: 0 when no check failed, 1 when one failed or the folder\n"
    "cannot be read, 2 on wrong usage.\n";

enum class Status { kOk, kWarn, kFail };

struct Check {
  std::string name;
  Status status;
  std::string message;
};

const char* StatusText(Status s) {
  switch (s) {
    case Status::kOk:
      return "ok";
    case Status::kWarn:
      return "warn";
    case Status::kFail:
      return "fail";
  }
  return "";
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string Hex(uint32_t v, int digits = 6) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, v);
  return text;
}

// A file name as the player sees it (UTF-8 on every system).
std::string Name(const fs::path& p) {
  const std::u8string u = p.filename().u8string();
  return std::string(u.begin(), u.end());
}

// The regular files of `folder` whose extension is one of `extensions`
// (any case), sorted by name.
std::vector<fs::path> FilesWith(const std::vector<fs::path>& files,
                                std::initializer_list<const char*> extensions) {
  std::vector<fs::path> found;
  for (const fs::path& f : files) {
    const std::string extension = Lower(Name(f.extension()));
    for (const char* e : extensions)
      if (extension == e) found.push_back(f);
  }
  return found;
}

// ---- executable

// Why `path` is not the edition the plug-in patches; empty when it is.
std::string EditionMismatch(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  if (!in || error) return "cannot be read";
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uintmax_t>(size, kPeHeaderBytes)));
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  if (!in) return "cannot be read";
  const std::variant<PeImage, std::string> parsed = ParsePeHeaders(head);
  if (const std::string* why = std::get_if<std::string>(&parsed)) return *why;
  const PeImage& image = std::get<PeImage>(parsed);
  // The plug-in's own rule: it reads the image size from the first page of
  // headers and patches nothing when a place lies beyond it.
  const uint32_t image_size =
      ImageSizeFromHeaders(head.data(), std::min<size_t>(head.size(), kImageHeaderPage));
  if (image_size == 0) return "its headers do not fit in the first page the plug-in reads";
  for (std::span<const uint32_t> table : kOtherPatchTables)
    for (uint32_t address : table)
      if (!SiteInImage(address, image_size))
        return "its image ends before game address " + Hex(address);
  for (const HostCallSite& s : kListedCallSites) {
    if (!SiteInImage(s.site, image_size))
      return "its image ends before game address " + Hex(s.site);
    const uint32_t rva = s.site - 0x400000;
    const std::optional<uint64_t> offset = FileOffsetOf(image, rva, 5, size);
    if (!offset) return "game address " + Hex(s.site) + " lies outside the file's code";
    uint8_t byte = 0;
    in.seekg(static_cast<std::streamoff>(*offset));
    in.read(reinterpret_cast<char*>(&byte), 1);
    if (!in) return "cannot be read";
    if (byte != 0xE8)
      return "game address " + Hex(s.site) + " holds " + Hex(byte, 2) + ", not the CALL (0xE8)" +
             " of the edition Harlequinox patches";
  }
  return {};
}

Check ExecutableCheck(const std::vector<fs::path>& files) {
  const std::vector<fs::path> exes = FilesWith(files, {".exe"});
  if (exes.empty())
    return {"executable", Status::kFail,
            "no .exe file in the folder: run the check in the game folder"};
  std::string why;
  for (const fs::path& exe : exes) {
    const std::string mismatch = EditionMismatch(exe);
    if (mismatch.empty())
      return {"executable", Status::kOk,
              Name(exe) + " is the game edition Harlequinox patches (all " +
                  std::to_string(kListedCallSites.size()) + " places it changes are as expected)"};
    why += (why.empty() ? "" : "; ") + Name(exe) + ": " + mismatch;
  }
  return {"executable", Status::kFail,
          "no executable here is the game edition Harlequinox patches, so it changes nothing (" +
              why + ")"};
}

// ---- plugin

// The file version of a Windows version resource: the fixed part begins with
// the signature 0xFEEF04BD, the version follows 4 bytes later.
std::optional<std::array<uint32_t, 3>> ResourceVersion(const std::string& bytes) {
  static constexpr char kSignature[4] = {'\xBD', '\x04', '\xEF', '\xFE'};
  const size_t at = std::string_view(bytes).find(std::string_view(kSignature, 4));
  if (at == std::string::npos || bytes.size() - at < 16) return std::nullopt;
  auto word = [&](size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + offset + i]);
    return v;
  };
  const uint32_t ms = word(8), ls = word(12);
  return std::array<uint32_t, 3>{ms >> 16, ms & 0xFFFF, ls >> 16};
}

Check PluginCheck(const fs::path& folder) {
  const fs::path plugin = folder / "harlequinox.asi";
  std::error_code error;
  if (!fs::is_regular_file(plugin, error))
    return {"plugin", Status::kFail,
            "harlequinox.asi is not in the folder: copy it beside the game"};
  std::ifstream in(plugin, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string tool = HQX_VERSION_TEXT;
  const std::optional<std::array<uint32_t, 3>> v = ResourceVersion(bytes);
  if (!v)
    return {"plugin", Status::kWarn,
            "harlequinox.asi carries no version: it may not be the plug-in this tool (" + tool +
                ") describes"};
  const std::string found =
      std::to_string((*v)[0]) + "." + std::to_string((*v)[1]) + "." + std::to_string((*v)[2]);
  if (found != tool)
    return {"plugin", Status::kWarn,
            "harlequinox.asi is version " + found + ", this tool is " + tool +
                ": a tool of another release may not describe this plug-in"};
  return {"plugin", Status::kOk, "harlequinox.asi is there, version " + found};
}

// ---- loader

bool NamesAsiFiles(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string carry;
  char chunk[65536];
  while (in) {
    in.read(chunk, sizeof chunk);
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    std::string window = carry + std::string(chunk, static_cast<size_t>(got));
    if (Lower(window).find(".asi") != std::string::npos) return true;
    carry = window.substr(window.size() >= 3 ? window.size() - 3 : 0);
  }
  return false;
}

Check LoaderCheck(const std::vector<fs::path>& files) {
  for (const fs::path& f : FilesWith(files, {".dll", ".asi"})) {
    if (Lower(Name(f)) == "harlequinox.asi") continue;
    if (NamesAsiFiles(f))
      return {"loader", Status::kOk, Name(f) + " names .asi files: probably a plug-in loader"};
  }
  return {"loader", Status::kWarn,
          "no .dll or .asi file here names .asi files, so no plug-in loader seems to be installed "
          "(a guess: a loader that names its files differently is not recognised)"};
}

// ---- data folder and config

Check DataFolderCheck(const fs::path& folder, bool config_present) {
  const fs::path data = folder / "harlequinox";
  std::error_code error;
  if (!fs::is_directory(data, error))
    return {"data folder", Status::kFail,
            "the folder harlequinox/ is not there: every feature is off; copy it beside "
            "harlequinox.asi"};
  if (!config_present && HQX_ACCESS(data.c_str(), HQX_W_OK) != 0)
    return {"data folder", Status::kWarn,
            "harlequinox/ is not writable, so the plug-in cannot write the default config.cfg "
            "there: every feature stays off"};
  return {"data folder", Status::kOk, "harlequinox/ is there"};
}

std::vector<Check> ConfigChecks(const fs::path& folder) {
  const fs::path config = folder / "harlequinox" / "config.cfg";
  std::error_code error;
  if (!fs::is_directory(folder / "harlequinox", error)) return {};
  if (!fs::exists(config, error)) {
    // The plug-in writes the default file and reads it.
    ResetSettings();
    ReadConfigText(DefaultConfigText);
    return {{"config", Status::kOk,
             "config.cfg is not there: the plug-in writes the default file at the first start"}};
  }
  std::ifstream in(config, std::ios::binary);
  if (!in) return {{"config", Status::kFail, "config.cfg cannot be read"}};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Check> checks = {{"config", Status::kOk, "config.cfg is there"}};
  for (const ConfigWarning& w : ExplainConfig(bytes))
    checks.push_back(
        {"config", Status::kWarn, "config.cfg:" + std::to_string(w.line) + ": " + w.message});
  return checks;
}

// The groups file of the cutscene randomizer, read when "CutsceneRandomizer"
// or "PedRandomizer" is on. Runs after ConfigChecks, which leaves the
// settings as the file (or the default file to come) gives them.
std::vector<Check> CutsceneModelsChecks(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder / "harlequinox", error)) return {};
  if (!CutsceneConfig.CutsceneRandomizer && !PedConfig.PedRandomizer)
    return {{"cutscene models", Status::kOk,
             "not read: \"CutsceneRandomizer\" and \"PedRandomizer\" are off"}};
  const fs::path file = folder / "harlequinox" / "CutsceneModels.txt";
  if (!fs::exists(file, error))
    return {{"cutscene models", Status::kWarn,
             "CutsceneModels.txt is not there: cutscene characters keep their own models"}};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {{"cutscene models", Status::kWarn, "CutsceneModels.txt cannot be read"}};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const CutsceneModelsReport report = ExplainCutsceneModels(std::move(bytes));
  std::vector<Check> checks = {{"cutscene models", report.groups == 0 ? Status::kWarn : Status::kOk,
                                "CutsceneModels.txt gives " + std::to_string(report.groups) +
                                    (report.groups == 1 ? " group of " : " groups of ") +
                                    std::to_string(report.names) +
                                    (report.names == 1 ? " name" : " names")}};
  for (const ConfigWarning& w : report.warnings)
    checks.push_back({"cutscene models", Status::kWarn,
                      "CutsceneModels.txt:" + std::to_string(w.line) + ": " + w.message});
  return checks;
}

std::string PlainReport(const std::vector<Check>& checks, const Check* failed) {
  std::string out;
  for (const Check& c : checks)
    out += std::string(StatusText(c.status)) +
           std::string(5 - std::strlen(StatusText(c.status)), ' ') + c.name + ": " + c.message +
           "\n";
  out += failed == nullptr ? "Harlequinox will run.\n"
                           : "Harlequinox will not run: " + failed->message + "\n";
  return out;
}

std::string JsonReport(const std::vector<Check>& checks, const Check* failed) {
  std::string out = "{\n  \"checks\": [\n";
  for (size_t i = 0; i < checks.size(); ++i) {
    out += "    {\"check\": " + QuotedText(checks[i].name) + ", \"status\": \"" +
           StatusText(checks[i].status) + "\", \"message\": " + QuotedText(checks[i].message) + "}";
    out += i + 1 < checks.size() ? ",\n" : "\n";
  }
  out += std::string("  ],\n  \"will_run\": ") + (failed == nullptr ? "true" : "false") + "\n}\n";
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

  const bool config_present = fs::exists(folder / "harlequinox" / "config.cfg", error);
  std::vector<Check> checks = {ExecutableCheck(files), PluginCheck(folder), LoaderCheck(files),
                               DataFolderCheck(folder, config_present)};
  for (Check& c : ConfigChecks(folder)) checks.push_back(std::move(c));
  for (Check& c : CutsceneModelsChecks(folder)) checks.push_back(std::move(c));

  const Check* failed = nullptr;
  for (const Check& c : checks)
    if (c.status == Status::kFail && failed == nullptr) failed = &c;
  if (!WriteReport("doctor", json ? JsonReport(checks, failed) : PlainReport(checks, failed)))
    return kExitFailure;
  return failed == nullptr ? kExitOk : kExitFailure;
}
