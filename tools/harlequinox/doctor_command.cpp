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
#include "config_warnings.h"
#include "cutscene_models_warnings.h"
#include "frame/config_reader.h"
#include "frame/image_headers.h"
#include "game_folder.h"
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

// The largest files the checks read: far beyond any plug-in or text file
// of a game folder, and small enough for the 32-bit tool.
constexpr uintmax_t kLargestPlugin = 64 << 20;
constexpr uintmax_t kLargestText = 16 << 20;

// The differing CALL targets the executable check names one by one.
constexpr size_t kNamedCallDifferences = 5;

enum class Status { kOk, kWarn, kFail };

struct Check {
  std::string name;
  Status status;
  std::string message;
};

using Checks = std::vector<Check>;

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

std::string Utf8(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// A file name as the player sees it (UTF-8 on every system).
std::string Name(const fs::path& p) { return Utf8(p.filename()); }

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

// What is at a path, as far as the checks need to know.
enum class Kind { kMissing, kFile, kFolder, kOther, kUnknown };

struct PathKind {
  Kind kind;
  std::string why;  // for kUnknown: the system's reason
};

PathKind KindOf(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  switch (status.type()) {
    case fs::file_type::not_found:
      return {Kind::kMissing, {}};
    case fs::file_type::regular:
      return {Kind::kFile, {}};
    case fs::file_type::directory:
      return {Kind::kFolder, {}};
    case fs::file_type::none:
    case fs::file_type::unknown:
      return {Kind::kUnknown, error ? error.message() : "its kind is not known"};
    default:
      return {Kind::kOther, {}};
  }
}

// Why the thing at `path` (shown as `shown`) is not the file expected
// there; empty when it is a file.
std::string NotAFile(const PathKind& kind, const std::string& shown) {
  switch (kind.kind) {
    case Kind::kFile:
      return {};
    case Kind::kMissing:
      return shown + " is not there";
    case Kind::kFolder:
      return shown + " is a folder, not a file";
    case Kind::kOther:
      return shown + " is not a plain file";
    case Kind::kUnknown:
      return shown + " cannot be looked at (" + kind.why + ")";
  }
  return {};
}

struct FileBytes {
  std::string bytes;
  std::string why;  // why the file was not read; empty when it was
};

// The bytes of the file at `path`, at most `limit` of them.
FileBytes ReadBounded(const fs::path& path, uintmax_t limit) {
  FileBytes out;
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.why = errno != 0 ? std::strerror(errno) : "it cannot be opened";
    return out;
  }
  char chunk[65536];
  while (in) {
    in.read(chunk, sizeof chunk);
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    if (out.bytes.size() + static_cast<uintmax_t>(got) > limit) {
      out.bytes.clear();
      out.why = "it is larger than " + std::to_string(limit >> 20) + " MB";
      return out;
    }
    out.bytes.append(chunk, static_cast<size_t>(got));
  }
  if (in.bad()) {
    out.bytes.clear();
    out.why = errno != 0 ? std::strerror(errno) : "a read failed";
  }
  return out;
}

// Runs one check into `checks`; anything it throws becomes a line of its
// own, so that the report always goes on to the end.
template <typename Run>
void Guarded(Checks& checks, const char* name, Run run) {
  try {
    run(checks);
  } catch (const std::exception& e) {
    checks.push_back({name, Status::kFail, std::string("the check stopped: ") + e.what()});
  } catch (...) {
    checks.push_back({name, Status::kFail, "the check stopped"});
  }
}

// ---- game folder

void GameFolderCheck(Checks& checks, const fs::path& folder) {
  const std::string shown = Utf8(fs::absolute(folder));
  const std::string problem = GameFolderPathProblem(shown);
  if (!problem.empty())
    checks.push_back({"game folder", Status::kFail, problem});
  else
    checks.push_back({"game folder", Status::kOk, shown});
}

// ---- executable

bool IsStandIn(uint32_t routine) {
  for (uint32_t r : kStandInRoutines)
    if (r == routine) return true;
  return false;
}

struct Edition {
  std::string mismatch;                  // why it is not the edition; empty when it is
  std::vector<std::string> differences;  // CALLs to another routine than the tables name
};

// Whether `path` is the edition the plug-in patches, and where its CALLs
// differ from the site tables.
Edition EditionOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  if (!in || error) return {"cannot be read", {}};
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uintmax_t>(size, kPeHeaderBytes)));
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  if (!in) return {"cannot be read", {}};
  const std::variant<PeImage, std::string> parsed = ParsePeHeaders(head);
  if (const std::string* why = std::get_if<std::string>(&parsed)) return {*why, {}};
  const PeImage& image = std::get<PeImage>(parsed);
  // The plug-in's own rule: it reads the image size from the first page of
  // headers and patches nothing when a place lies beyond it.
  const uint32_t image_size =
      ImageSizeFromHeaders(head.data(), std::min<size_t>(head.size(), kImageHeaderPage));
  if (image_size == 0) return {"its headers do not fit in the first page the plug-in reads", {}};
  for (std::span<const uint32_t> table : kOtherPatchTables)
    for (uint32_t address : table)
      if (!SiteInImage(address, image_size))
        return {"its image ends before game address " + Hex(address), {}};
  Edition edition;
  for (const HostCallSite& s : kListedCallSites) {
    if (!SiteInImage(s.site, image_size))
      return {"its image ends before game address " + Hex(s.site), {}};
    const uint32_t rva = s.site - 0x400000;
    const std::optional<uint64_t> offset = FileOffsetOf(image, rva, 5, size);
    if (!offset) return {"game address " + Hex(s.site) + " lies outside the file's code", {}};
    uint8_t call[5] = {};
    in.seekg(static_cast<std::streamoff>(*offset));
    in.read(reinterpret_cast<char*>(call), sizeof call);
    if (!in) return {"cannot be read", {}};
    if (call[0] != 0xE8)
      return {"game address " + Hex(s.site) + " holds " + Hex(call[0], 2) +
                  ", not the CALL (0xE8) of the edition Harlequinox patches",
              {}};
    const uint32_t displacement = static_cast<uint32_t>(call[1]) | call[2] << 8 | call[3] << 16 |
                                  static_cast<uint32_t>(call[4]) << 24;
    const uint32_t target = s.site + 5 + displacement;
    if (!IsStandIn(s.routine) && target != s.routine)
      edition.differences.push_back("game address " + Hex(s.site) + " calls " + Hex(target) +
                                    " where Harlequinox expects " + Hex(s.routine) +
                                    ": what it knows of that call may not hold for this "
                                    "executable");
  }
  return edition;
}

void ExecutableCheck(Checks& checks, const std::vector<fs::path>& files) {
  const std::vector<fs::path> exes = FilesWith(files, {".exe"});
  if (exes.empty()) {
    checks.push_back({"executable", Status::kFail,
                      "no .exe file in the folder: run the check in the game folder"});
    return;
  }
  std::string why;
  for (const fs::path& exe : exes) {
    const Edition edition = EditionOf(exe);
    if (!edition.mismatch.empty()) {
      why += (why.empty() ? "" : "; ") + Name(exe) + ": " + edition.mismatch;
      continue;
    }
    checks.push_back({"executable", Status::kOk,
                      Name(exe) + " is the game edition Harlequinox patches (all " +
                          std::to_string(kListedCallSites.size()) +
                          " places it changes hold the expected CALL)"});
    const std::vector<std::string>& d = edition.differences;
    for (size_t i = 0; i < d.size() && i < kNamedCallDifferences; ++i)
      checks.push_back({"executable", Status::kWarn, Name(exe) + ": " + d[i]});
    if (d.size() > kNamedCallDifferences)
      checks.push_back({"executable", Status::kWarn,
                        Name(exe) + ": " + std::to_string(d.size() - kNamedCallDifferences) +
                            " more places call another routine than Harlequinox expects"});
    return;
  }
  checks.push_back(
      {"executable", Status::kFail,
       "no executable here is the game edition Harlequinox patches, so it changes nothing (" + why +
           ")"});
}

// ---- plugin

void PluginCheck(Checks& checks, const fs::path& folder) {
  auto fail = [&checks](const std::string& message) {
    checks.push_back({"plugin", Status::kFail, message});
  };
  const fs::path plugin = folder / "harlequinox.asi";
  const PathKind kind = KindOf(plugin);
  if (kind.kind == Kind::kMissing)
    return fail("harlequinox.asi is not in the folder: copy it beside the game's executable");
  if (const std::string why = NotAFile(kind, "harlequinox.asi"); !why.empty())
    return fail(why + ": copy the file harlequinox.asi beside the game's executable");
  const FileBytes file = ReadBounded(plugin, kLargestPlugin);
  if (!file.why.empty())
    return fail("harlequinox.asi cannot be read (" + file.why +
                "): copy it again from the package");
  if (file.bytes.empty()) return fail("harlequinox.asi is empty: copy it again from the package");
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                       file.bytes.size());
  const std::variant<PeImage, std::string> parsed = ParsePeHeaders(bytes);
  if (const std::string* why = std::get_if<std::string>(&parsed))
    return fail("harlequinox.asi is not a 32-bit Windows DLL (" + *why +
                "): copy it again from the package");
  const PeImage& image = std::get<PeImage>(parsed);
  if ((image.characteristics & kPeFlagDll) == 0)
    return fail(
        "harlequinox.asi is a Windows program, not a DLL: copy harlequinox.asi from the package");
  const std::variant<PeVersion, std::string> read = ReadPeVersion(image, bytes);
  if (const std::string* why = std::get_if<std::string>(&read))
    return fail("harlequinox.asi is a DLL but not Harlequinox (" + *why +
                "): copy harlequinox.asi from the package");
  const PeVersion& v = std::get<PeVersion>(read);
  if (v.product_name != "Harlequinox")
    return fail("harlequinox.asi is a DLL but not Harlequinox (its version resource names " +
                (v.product_name.empty() ? std::string("no product")
                                        : "the product " + QuotedText(v.product_name)) +
                "): copy harlequinox.asi from the package");
  const std::string tool = HQX_VERSION_TEXT;
  const std::string found =
      std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  if (found != tool)
    checks.push_back({"plugin", Status::kWarn,
                      "harlequinox.asi is version " + found + ", this tool is " + tool +
                          ": a tool of another release may not describe this plug-in"});
  else
    checks.push_back({"plugin", Status::kOk, "harlequinox.asi is there, version " + found});
}

// ---- loader

// True when the file's bytes hold ".asi" in any case; a read that fails
// gives the reason in `why`.
bool NamesAsiFiles(const fs::path& path, std::string& why) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = errno != 0 ? std::strerror(errno) : "it cannot be opened";
    return false;
  }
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
  if (in.bad()) why = errno != 0 ? std::strerror(errno) : "a read failed";
  return false;
}

void LoaderCheck(Checks& checks, const std::vector<fs::path>& files) {
  std::vector<Check> unread;
  for (const fs::path& f : FilesWith(files, {".dll", ".asi"})) {
    if (Lower(Name(f)) == "harlequinox.asi") continue;
    std::string why;
    if (NamesAsiFiles(f, why)) {
      checks.push_back(
          {"loader", Status::kOk, Name(f) + " names .asi files: probably a plug-in loader"});
      return;
    }
    if (!why.empty())
      unread.push_back({"loader", Status::kWarn,
                        Name(f) + " cannot be read (" + why + "), so it was not looked at"});
  }
  checks.insert(checks.end(), unread.begin(), unread.end());
  checks.push_back(
      {"loader", Status::kFail,
       "no plug-in loader found, so nothing loads harlequinox.asi: the check looked for a .dll "
       "or .asi file in the folder (other than harlequinox.asi) that names .asi files, and found "
       "none; install a plug-in loader that loads .asi files (a loader this check does not "
       "recognise can be the exception)"});
}

// ---- data folder and config

bool Writable(const fs::path& folder) { return HQX_ACCESS(folder.c_str(), HQX_W_OK) == 0; }

void DataFolderCheck(Checks& checks, const fs::path& folder) {
  const fs::path data = folder / "harlequinox";
  const PathKind kind = KindOf(data);
  const char* what = nullptr;
  switch (kind.kind) {
    case Kind::kFolder:
      break;
    case Kind::kMissing:
      what = "the folder harlequinox/ is not there";
      break;
    case Kind::kFile:
    case Kind::kOther:
      what = "harlequinox is a file, not a folder";
      break;
    case Kind::kUnknown:
      checks.push_back({"data folder", Status::kFail,
                        "harlequinox/ cannot be looked at (" + kind.why +
                            "): the plug-in may not find it, and then every feature is off"});
      return;
  }
  if (what != nullptr) {
    checks.push_back({"data folder", Status::kFail,
                      std::string(what) +
                          ": every feature is off; copy the folder harlequinox/ from the package "
                          "beside harlequinox.asi"});
    return;
  }
  if (KindOf(data / "config.cfg").kind == Kind::kMissing && !Writable(data)) {
    checks.push_back({"data folder", Status::kFail,
                      "harlequinox/ is not writable and holds no config.cfg, so the plug-in "
                      "cannot write the default config.cfg there: every feature stays off; make "
                      "the folder writable, or put a config.cfg in it"});
    return;
  }
  checks.push_back({"data folder", Status::kOk, "harlequinox/ is there"});
}

// The switches that each turn a feature on by themselves. With all of them
// false the plug-in only applies its fixes of the game.
bool AnyFeatureOn() {
  const bool switches[] = {
      GeneralConfig.DisableReplays,
      GeneralConfig.ModifyCredits,
      ScriptVehicleConfig.ScriptVehiclesRandomizer,
      RCVehicleConfig.RandomizeRCVehicles,
      RCVehicleConfig.AllowPlayerToDriveRCVehicles,
      ParkedVehicleConfig.ParkedVehiclesRandomizer,
      TrafficConfig.TrafficRandomizer,
      WeaponConfig.WeaponRandomizer,
      ColourConfig.RandomizeVehicleColours,
      ColourConfig.RandomizeHUDColours,
      ColourConfig.RandomizeMarkerColours,
      ColourConfig.RandomizePickupColours,
      ColourConfig.RandomizeLazerScopeColour,
      ColourConfig.RandomizeExplosionColours,
      VoiceLineConfig.VoiceLineRandomizer,
      PickupConfig.PickupsRandomizer,
      PlayerConfig.PlayerRandomizer,
      PedConfig.PedRandomizer,
      CutsceneConfig.CutsceneRandomizer,
      MissionConfig.MissionRandomizer,
      AutosaveConfig.Autosave,
  };
  for (bool on : switches)
    if (on) return true;
  return false;
}

// Leaves the settings as the plug-in will have them, for the checks after.
void ConfigChecks(Checks& checks, const fs::path& folder) {
  ResetSettings();
  const fs::path data = folder / "harlequinox";
  if (KindOf(data).kind != Kind::kFolder) return;
  const fs::path config = data / "config.cfg";
  const PathKind kind = KindOf(config);
  if (kind.kind == Kind::kMissing) {
    // The plug-in writes the default file and reads it.
    ReadConfigText(DefaultConfigText);
    checks.push_back(
        {"config", Status::kOk,
         "config.cfg is not there: the plug-in writes the default file at the first start"});
    return;
  }
  std::string why = NotAFile(kind, "harlequinox/config.cfg");
  FileBytes file;
  if (why.empty()) {
    file = ReadBounded(config, kLargestText);
    if (!file.why.empty()) why = "harlequinox/config.cfg cannot be read (" + file.why + ")";
  }
  if (!why.empty()) {
    checks.push_back({"config", Status::kFail,
                      why + ": the plug-in reads no settings, so every feature stays off; " +
                          "replace it by a file (harlequinox default-config prints one)"});
    return;
  }
  checks.push_back({"config", Status::kOk, "config.cfg is there"});
  for (const ConfigWarning& w : ExplainConfig(file.bytes))
    checks.push_back(
        {"config", Status::kWarn, "config.cfg:" + std::to_string(w.line) + ": " + w.message});
  if (!AnyFeatureOn())
    checks.push_back(
        {"config", Status::kWarn,
         "config.cfg switches every feature off (an empty file does too): Harlequinox will "
         "randomize nothing and only apply its small fixes of the game; set the features you "
         "want to \"true\", or delete the file to get the default one"});
}

// The groups file of the cutscene randomizer. Runs after ConfigChecks,
// which leaves the settings as the file (or the default file to come) gives
// them.
void CutsceneModelsChecks(Checks& checks, const fs::path& folder) {
  if (KindOf(folder / "harlequinox").kind != Kind::kFolder) return;
  const bool cutscenes = CutsceneConfig.CutsceneRandomizer;
  const bool peds = PedConfig.PedRandomizer;
  const std::string ped_swap =
      std::string(
          "with \"PedRandomizer\" on, the story's special characters, in cutscenes too, "
          "are still exchanged at random for other special characters") +
      (PedConfig.IncludePlayerModels ? " or your outfits" : "");
  if (!cutscenes) {
    checks.push_back({"cutscene models", Status::kOk,
                      peds ? "not used: \"CutsceneRandomizer\" is off; " + ped_swap
                           : std::string("not read: \"CutsceneRandomizer\" and \"PedRandomizer\" "
                                         "are off")});
    return;
  }
  const std::string without = peds ? ped_swap : "cutscene characters keep their own models";
  const fs::path file = folder / "harlequinox" / "CutsceneModels.txt";
  const PathKind kind = KindOf(file);
  if (kind.kind == Kind::kMissing) {
    checks.push_back({"cutscene models", Status::kWarn,
                      "CutsceneModels.txt is not there, so no groups are used; " + without});
    return;
  }
  std::string why = NotAFile(kind, "harlequinox/CutsceneModels.txt");
  FileBytes text;
  if (why.empty()) {
    text = ReadBounded(file, kLargestText);
    if (!text.why.empty()) why = "harlequinox/CutsceneModels.txt cannot be read (" + text.why + ")";
  }
  if (!why.empty()) {
    checks.push_back(
        {"cutscene models", Status::kWarn, why + ", so no groups are used; " + without});
    return;
  }
  const CutsceneModelsReport report = ExplainCutsceneModels(std::move(text.bytes));
  std::string message = "CutsceneModels.txt gives " + std::to_string(report.groups) +
                        (report.groups == 1 ? " group of " : " groups of ") +
                        std::to_string(report.names) + (report.names == 1 ? " name" : " names");
  if (report.groups == 0) message += "; " + without;
  checks.push_back(
      {"cutscene models", report.groups == 0 ? Status::kWarn : Status::kOk, std::move(message)});
  for (const ConfigWarning& w : report.warnings)
    checks.push_back({"cutscene models", Status::kWarn,
                      "CutsceneModels.txt:" + std::to_string(w.line) + ": " + w.message});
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

  Checks checks;
  Guarded(checks, "game folder", [&](Checks& c) { GameFolderCheck(c, folder); });
  Guarded(checks, "executable", [&](Checks& c) { ExecutableCheck(c, files); });
  Guarded(checks, "plugin", [&](Checks& c) { PluginCheck(c, folder); });
  Guarded(checks, "loader", [&](Checks& c) { LoaderCheck(c, files); });
  Guarded(checks, "data folder", [&](Checks& c) { DataFolderCheck(c, folder); });
  Guarded(checks, "config", [&](Checks& c) { ConfigChecks(c, folder); });
  Guarded(checks, "cutscene models", [&](Checks& c) { CutsceneModelsChecks(c, folder); });

  const Check* failed = nullptr;
  for (const Check& c : checks)
    if (c.status == Status::kFail && failed == nullptr) failed = &c;
  if (!WriteReport("doctor", json ? JsonReport(checks, failed) : PlainReport(checks, failed)))
    return kExitFailure;
  return failed == nullptr ? kExitOk : kExitFailure;
}
