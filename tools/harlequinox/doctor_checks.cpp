/*
 * Examines a game folder through a DoctorFolder and turns what it finds into ok, warn and fail
 * lines, from which a one-sentence verdict is drawn. RunDoctorChecks lists the folder's files
 * once, then runs the checks in a fixed order, each behind Guarded and each appending to the same
 * list. Larger files go through ReadChunks, which keeps them within a bound for their kind. The
 * checks share the plug-in's global settings: the config check fills them, and the cutscene check
 * after it reads them, so these two must keep their order.
 */
#include "doctor_checks.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <span>
#include <variant>

#include "command_io.h"
#include "config_warnings.h"
#include "cutscene_models_warnings.h"
#include "frame/config_reader.h"
#include "frame/image_headers.h"
#include "game_folder.h"
#include "hqx_version.h"
#include "pe_image.h"
#include "plugin/site_tables.h"
#include "quoting.h"

namespace {

// The differing CALL targets the executable check names one by one.
constexpr size_t kNamedCallDifferences = 5;
// The warnings about one file the report lists one by one; the file's own
// command lists them all.
constexpr size_t kListedFileWarnings = 20;

using Checks = std::vector<DoctorCheck>;

// Changes ASCII letters only, whatever the locale; bytes above 0x7F stay as they are, so it also
// works on raw file contents.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// `digits` is a least width filled with zeros: Hex(0xE8, 2) gives "0xE8" and Hex(0x1000) gives
// "0x001000". Wider values print in full; eight digits, the prefix and the final zero still fit
// the buffer.
std::string Hex(uint32_t v, int digits = 6) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, v);
  return text;
}

// The names among `files` whose extension is one of `extensions` (any
// case), in the order given.
std::vector<std::string> FilesWith(const std::vector<std::string>& files,
                                   std::initializer_list<const char*> extensions) {
  std::vector<std::string> found;
  for (const std::string& f : files) {
    // The last dot decides, so "a.asi.bak" counts as ".bak". A name without a dot gets an empty
    // extension and matches nothing. The wanted extensions must be lower case with their dot,
    // since only the file's side is lowered.
    const size_t dot = f.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : Lower(f.substr(dot));
    for (const char* e : extensions)
      if (extension == e) found.push_back(f);
  }
  return found;
}

// Why the thing at `path` (shown as `shown`) is not the file expected
// there; empty when it is a file.
std::string NotAFile(const FolderEntry& kind, const std::string& shown) {
  // Each reason is a clause without a full stop, because callers append their own advice to it.
  switch (kind.kind) {
    case EntryKind::kFile:
      return {};
    case EntryKind::kMissing:
      return shown + " is not there";
    case EntryKind::kFolder:
      return shown + " is a folder, not a file";
    case EntryKind::kOther:
      return shown + " is not a plain file";
    case EntryKind::kUnknown:
      return shown + " cannot be looked at (" + kind.why + ")";
  }
  return {};
}

// When `too_large` is set, `why` is set as well, so a caller that words the two cases differently
// must test `too_large` first.
struct BoundedRead {
  std::string bytes;
  std::string why;         // why the file was not read, naming it; empty when it was
  bool too_large = false;  // beyond its kind's bound, so not read
};

// Reads the file at `path` (shown as `shown`), a file of `kind`, within the
// bound the tool's commands keep for the kind, chunk by chunk: `take` gets
// each chunk and returns true when it has seen enough. A file whose size
// is beyond the bound is not read at all.
template <typename Take>
BoundedRead ReadChunks(DoctorFolder& folder, const std::string& path, const FileKind& kind,
                       const std::string& shown, Take take) {
  constexpr size_t kChunk = 65536;
  const BoundedRead too_large{{}, shown + " " + TooLargeText(kind), true};
  // A size that cannot be told does not stop the read; the bound is then kept by the count in the
  // loop below.
  if (const std::optional<uint64_t> size = folder.Size(path); size && *size > kind.limit)
    return too_large;
  for (uint64_t at = 0;;) {
    FileRead chunk = folder.ReadAt(path, at, kChunk);
    if (!chunk.why.empty()) return {{}, shown + " cannot be read (" + chunk.why + ")"};
    // `at` never passes the limit, because this test comes before each addition, so the
    // subtraction cannot wrap. With a limit of 100000, the first chunk of 65536 leaves 34464, and
    // a second full chunk is refused. `take` may already have had earlier chunks by then.
    if (chunk.bytes.size() > kind.limit - at) return too_large;
    at += chunk.bytes.size();
    // A short chunk means the end of the file. A file of exactly 65536 bytes therefore takes a
    // second, empty read, and `take` must cope with an empty chunk. The size is looked at before
    // the bytes are moved away.
    const bool last = chunk.bytes.size() < kChunk;
    if (take(std::move(chunk.bytes)) || last) return {};
  }
}

// The bytes of the file at `path`, as ReadChunks reads them.
BoundedRead ReadBounded(DoctorFolder& folder, const std::string& path, const FileKind& kind,
                        const std::string& shown) {
  std::string bytes;
  // Returning false each time asks for the whole file.
  BoundedRead read = ReadChunks(folder, path, kind, shown, [&](std::string chunk) {
    bytes += chunk;
    return false;
  });
  // The bytes are handed over only after a complete read, so a caller never gets the first part of
  // a file that failed midway.
  if (read.why.empty()) read.bytes = std::move(bytes);
  return read;
}

// The line after the first kListedFileWarnings warnings about a file.
std::string MoreWarnings(size_t more, const char* command) {
  return std::to_string(more) + (more == 1 ? " more warning" : " more warnings") +
         " about this file: \"harlequinox " + command + "\" in the game folder lists them all";
}

// Runs one check into `checks`; anything it throws becomes a line of its
// own, so that the report always goes on to the end.
template <typename Run>
void Guarded(Checks& checks, const char* name, Run run) {
  // Lines the check added before it threw stay in the report. The line added here is a failure, so
  // it can decide the verdict.
  try {
    run(checks);
  } catch (const std::exception& e) {
    checks.push_back({name, CheckStatus::kFail, std::string("the check stopped: ") + e.what()});
  } catch (...) {
    checks.push_back({name, CheckStatus::kFail, "the check stopped"});
  }
}

// ---- game folder

void GameFolderCheck(Checks& checks, const std::string& shown) {
  // An empty answer means the path has no problem; the ok line then shows the path itself.
  const std::string problem = GameFolderPathProblem(shown);
  if (!problem.empty())
    checks.push_back({"game folder", CheckStatus::kFail, problem});
  else
    checks.push_back({"game folder", CheckStatus::kOk, shown});
}

// ---- executable

bool IsStandIn(uint32_t routine) {
  for (uint32_t r : kStandInRoutines)
    if (r == routine) return true;
  return false;
}

// `differences` has a meaning only while `mismatch` is empty: each mismatch returns at once and
// drops the differences gathered so far.
struct Edition {
  std::string mismatch;                  // why it is not the edition; empty when it is
  std::vector<std::string> differences;  // CALLs to another routine than the tables name
};

// Whether the file `path` is the edition the plug-in patches, and where its
// CALLs differ from the site tables.
Edition EditionOf(DoctorFolder& folder, const std::string& path) {
  const std::optional<uint64_t> size = folder.Size(path);
  if (!size) return {"cannot be read", {}};
  // Never asks for more than the file holds, because a read shorter than asked counts as a failure
  // below. A file smaller than kPeHeaderBytes is still parsed and gets the parser's own reason.
  const size_t wanted = static_cast<size_t>(std::min<uint64_t>(*size, kPeHeaderBytes));
  const FileRead head_read = folder.ReadAt(path, 0, wanted);
  if (!head_read.why.empty() || head_read.bytes.size() != wanted) return {"cannot be read", {}};
  const std::span<const uint8_t> head(reinterpret_cast<const uint8_t*>(head_read.bytes.data()),
                                      head_read.bytes.size());
  const std::variant<PeImage, std::string> parsed = ParsePeHeaders(head);
  if (const std::string* why = std::get_if<std::string>(&parsed)) return {*why, {}};
  const PeImage& image = std::get<PeImage>(parsed);
  // The plug-in's own rule: it reads the image size from the first page of
  // headers and patches nothing when a place lies beyond it.
  const uint32_t image_size =
      ImageSizeFromHeaders(head.data(), std::min<size_t>(head.size(), kImageHeaderPage));
  // A size of 0 has to be caught here; otherwise the address tests below would blame a patch
  // address for what is a fault in the headers.
  if (image_size == 0) return {"its headers do not fit in the first page the plug-in reads", {}};
  for (std::span<const uint32_t> table : kOtherPatchTables)
    for (uint32_t address : table)
      if (!SiteInImage(address, image_size))
        return {"its image ends before game address " + Hex(address), {}};
  Edition edition;
  // The tables above are tested for their addresses only. These sites must also hold a CALL in the
  // file, which is read from disk, not from a running game.
  for (const HostCallSite& s : kListedCallSites) {
    if (!SiteInImage(s.site, image_size))
      return {"its image ends before game address " + Hex(s.site), {}};
    // Site addresses are those of an image loaded at 0x400000. Taking that off gives the offset
    // within the image: 0x401000 becomes 0x1000, which FileOffsetOf turns into a place in the
    // file.
    const uint32_t rva = s.site - 0x400000;
    // Five bytes are the whole instruction: the opcode 0xE8 and a displacement of four bytes.
    const std::optional<uint64_t> offset = FileOffsetOf(image, rva, 5, *size);
    if (!offset) return {"game address " + Hex(s.site) + " lies outside the file's code", {}};
    const FileRead read = folder.ReadAt(path, *offset, 5);
    if (!read.why.empty() || read.bytes.size() != 5) return {"cannot be read", {}};
    const auto* call = reinterpret_cast<const uint8_t*>(read.bytes.data());
    if (call[0] != 0xE8)
      return {"game address " + Hex(s.site) + " holds " + Hex(call[0], 2) +
                  ", not the CALL (0xE8) of the edition Harlequinox patches",
              {}};
    // The displacement is stored lowest byte first: E8 FB 0F 00 00 gives 0x00000FFB. The top byte
    // is cast before its shift so that it does not run into the sign bit of an int.
    const uint32_t displacement = static_cast<uint32_t>(call[1]) | call[2] << 8 | call[3] << 16 |
                                  static_cast<uint32_t>(call[4]) << 24;
    // A relative CALL counts from the instruction after it: at 0x401000 with 0xFFB the target is
    // 0x401005 + 0xFFB = 0x402000. Backward calls work through unsigned wrap-around: at 0x402000
    // with 0xFFFFEFFB it is 0x401000.
    const uint32_t target = s.site + 5 + displacement;
    // Another target is only a difference, not a mismatch, so the file still passes as the
    // edition. Sites whose routine is in kStandInRoutines are not compared at all.
    if (!IsStandIn(s.routine) && target != s.routine)
      edition.differences.push_back("game address " + Hex(s.site) + " calls " + Hex(target) +
                                    " where Harlequinox expects " + Hex(s.routine) +
                                    ": what it knows of that call may not hold for this "
                                    "executable");
  }
  return edition;
}

// One matching .exe is enough. The reasons against the others reach the report only when none
// matches, so a setup program lying beside the game does no harm.
void ExecutableCheck(Checks& checks, DoctorFolder& folder, const std::vector<std::string>& files) {
  const std::vector<std::string> exes = FilesWith(files, {".exe"});
  if (exes.empty()) {
    checks.push_back({"executable", CheckStatus::kFail,
                      "no .exe file in the folder: run the check in the game folder"});
    return;
  }
  std::string why;
  for (const std::string& exe : exes) {
    const Edition edition = EditionOf(folder, exe);
    if (!edition.mismatch.empty()) {
      // Collects one reason per file, as in "a.exe: cannot be read; b.exe: cannot be read", for
      // the single failure line at the end.
      why += (why.empty() ? "" : "; ") + exe + ": " + edition.mismatch;
      continue;
    }
    checks.push_back({"executable", CheckStatus::kOk,
                      exe + " is the game edition Harlequinox patches (all " +
                          std::to_string(kListedCallSites.size()) +
                          " places it changes hold the expected CALL)"});
    const std::vector<std::string>& d = edition.differences;
    // With 8 differences, five get a line each and one more line says that 3 more places differ.
    for (size_t i = 0; i < d.size() && i < kNamedCallDifferences; ++i)
      checks.push_back({"executable", CheckStatus::kWarn, exe + ": " + d[i]});
    if (d.size() > kNamedCallDifferences)
      checks.push_back({"executable", CheckStatus::kWarn,
                        exe + ": " + std::to_string(d.size() - kNamedCallDifferences) +
                            " more places call another routine than Harlequinox expects"});
    // The first match settles the check; later .exe files are not opened.
    return;
  }
  checks.push_back(
      {"executable", CheckStatus::kFail,
       "no executable here is the game edition Harlequinox patches, so it changes nothing (" + why +
           ")"});
}

// ---- plugin

void PluginCheck(Checks& checks, DoctorFolder& folder) {
  // Returns nothing, so "return fail(...)" both adds the line and ends the check. Each test below
  // relies on the ones before it having passed.
  auto fail = [&checks](const std::string& message) {
    checks.push_back({"plugin", CheckStatus::kFail, message});
  };
  const std::string plugin = "harlequinox.asi";
  const FolderEntry kind = folder.Kind(plugin);
  // Handled apart from NotAFile because a missing plug-in gets its own wording.
  if (kind.kind == EntryKind::kMissing)
    return fail("harlequinox.asi is not in the folder: copy it beside the game's executable");
  if (const std::string why = NotAFile(kind, "harlequinox.asi"); !why.empty())
    return fail(why + ": copy the file harlequinox.asi beside the game's executable");
  // The whole file is needed, not only its headers, because the version resource is looked up in
  // these bytes further down. `bytes` is a view into `file`, which must stay alive and unchanged
  // until the end of the check.
  const BoundedRead file = ReadBounded(folder, plugin, kPluginFile, "harlequinox.asi");
  if (!file.why.empty()) return fail(file.why + ": copy harlequinox.asi again from the package");
  if (file.bytes.empty()) return fail("harlequinox.asi is empty: copy it again from the package");
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                       file.bytes.size());
  const std::variant<PeImage, std::string> parsed = ParsePeHeaders(bytes);
  if (const std::string* why = std::get_if<std::string>(&parsed))
    return fail("harlequinox.asi is not a 32-bit Windows DLL (" + *why +
                "): copy it again from the package");
  const PeImage& image = std::get<PeImage>(parsed);
  // Programs and DLLs share one format, so the headers of a renamed .exe parse well; only this
  // flag tells them apart.
  if ((image.characteristics & kPeFlagDll) == 0)
    return fail(
        "harlequinox.asi is a Windows program, not a DLL: copy harlequinox.asi from the package");
  const std::variant<PeVersion, std::string> read = ReadPeVersion(image, bytes);
  if (const std::string* why = std::get_if<std::string>(&read))
    return fail("harlequinox.asi is a DLL but not Harlequinox (" + *why +
                "): copy harlequinox.asi from the package");
  const PeVersion& v = std::get<PeVersion>(read);
  // The comparison is exact, case included. An empty product name is worded apart so that the
  // message does not show a pair of empty quotes.
  if (v.product_name != "Harlequinox")
    return fail("harlequinox.asi is a DLL but not Harlequinox (its version resource names " +
                (v.product_name.empty() ? std::string("no product")
                                        : "the product " + QuotedText(v.product_name)) +
                "): copy harlequinox.asi from the package");
  const std::string tool = HQX_VERSION_TEXT;
  const std::string found =
      std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
  // Older and newer versions are treated alike, and the result is a warning, so a version
  // difference alone does not change the verdict.
  if (found != tool)
    checks.push_back({"plugin", CheckStatus::kWarn,
                      "harlequinox.asi is version " + found + ", this tool is " + tool +
                          ": a tool of another release may not describe this plug-in"});
  else
    checks.push_back({"plugin", CheckStatus::kOk, "harlequinox.asi is there, version " + found});
}

// ---- loader

// True when the file's bytes hold ".asi" in any case; a file not read
// gives the reason in `why`. A file beyond the bound of plug-ins is not
// read: no loader is that large.
bool NamesAsiFiles(DoctorFolder& folder, const std::string& path, std::string& why) {
  // The last three bytes of the previous window. ".asi" has four bytes, so a match cut by a chunk
  // boundary leaves at most three before it: ".as" at the end of one chunk and "i" at the start of
  // the next are still found.
  std::string carry;
  bool found = false;
  why = ReadChunks(folder, path, kPluginFile, path, [&](std::string chunk) {
          const std::string window = Lower(carry + chunk);
          // Overwriting `found` for each chunk loses nothing, because a true value ends the
          // reading at once.
          found = window.find(".asi") != std::string::npos;
          // A window shorter than three bytes is kept whole; without that case the subtraction
          // would wrap.
          carry = window.substr(window.size() >= 3 ? window.size() - 3 : 0);
          return found;
        }).why;
  return found;
}

void LoaderCheck(Checks& checks, DoctorFolder& folder, const std::vector<std::string>& files) {
  // Files that could not be looked at wait here. They matter only when no loader turns up, since
  // one of them might be it; once a loader is found they are dropped.
  Checks unread;
  for (const std::string& f : FilesWith(files, {".dll", ".asi"})) {
    // The plug-in is not its own loader, so it must not count even if its bytes hold ".asi". Its
    // name is compared in any case.
    if (Lower(f) == "harlequinox.asi") continue;
    std::string why;
    if (NamesAsiFiles(folder, f, why)) {
      checks.push_back(
          {"loader", CheckStatus::kOk, f + " names .asi files: probably a plug-in loader"});
      return;
    }
    // An empty reason means the file was read to its end without a match; such a file gets no
    // line.
    if (!why.empty())
      unread.push_back({"loader", CheckStatus::kWarn, why + ", so it was not looked at"});
  }
  checks.insert(checks.end(), unread.begin(), unread.end());
  checks.push_back(
      {"loader", CheckStatus::kFail,
       "no plug-in loader found, so nothing loads harlequinox.asi: the check looked for a .dll "
       "or .asi file in the folder (other than harlequinox.asi) that names .asi files, and found "
       "none; install a plug-in loader that loads .asi files (a loader this check does not "
       "recognise can be the exception)"});
}

// ---- data folder and config

void DataFolderCheck(Checks& checks, DoctorFolder& folder) {
  const FolderEntry kind = folder.Kind("harlequinox");
  // Stays null only for a real folder; any text set here becomes the failure line below.
  const char* what = nullptr;
  switch (kind.kind) {
    case EntryKind::kFolder:
      break;
    case EntryKind::kMissing:
      what = "the folder harlequinox/ is not there";
      break;
    case EntryKind::kFile:
    case EntryKind::kOther:
      what = "harlequinox is a file, not a folder";
      break;
    case EntryKind::kUnknown:
      // Has its own line and return because the advice to copy the folder from the package would
      // not fit a folder that may well be there.
      checks.push_back({"data folder", CheckStatus::kFail,
                        "harlequinox/ cannot be looked at (" + kind.why +
                            "): the plug-in may not find it, and then every feature is off"});
      return;
  }
  if (what != nullptr) {
    checks.push_back({"data folder", CheckStatus::kFail,
                      std::string(what) +
                          ": every feature is off; copy the folder harlequinox/ from the package "
                          "beside harlequinox.asi"});
    return;
  }
  // Being writable matters only when the default file has yet to be written, so it is asked only
  // when config.cfg is missing. An unknown answer counts as writable and is not reported as a
  // failure.
  if (folder.Kind("harlequinox/config.cfg").kind == EntryKind::kMissing &&
      !folder.Writable("harlequinox").value_or(true)) {
    checks.push_back({"data folder", CheckStatus::kFail,
                      "harlequinox/ is not writable and holds no config.cfg, so the plug-in "
                      "cannot write the default config.cfg there: every feature stays off; make "
                      "the folder writable, or put a config.cfg in it"});
    return;
  }
  checks.push_back({"data folder", CheckStatus::kOk, "harlequinox/ is there"});
}

// The switches that each turn a feature on by themselves. With all of them
// false the plug-in only applies its fixes of the game.
bool AnyFeatureOn() {
  for (const SettingKey& key : SettingKeys)
    if (IsFeatureSwitch(key) && *key.boolean) return true;
  return false;
}

// Leaves the settings as the plug-in will have them, for the checks after.
void ConfigChecks(Checks& checks, DoctorFolder& folder) {
  // The settings are global, so they are reset before any early return; otherwise values from an
  // earlier run could reach the checks that follow.
  ResetSettings();
  // No line is needed here: the data folder check has already reported a failure for each of these
  // cases.
  if (folder.Kind("harlequinox").kind != EntryKind::kFolder) return;
  const std::string config = "harlequinox/config.cfg";
  const FolderEntry kind = folder.Kind(config);
  if (kind.kind == EntryKind::kMissing) {
    // The plug-in writes the default file and reads it.
    ReadConfigText(DefaultConfigText);
    checks.push_back(
        {"config", CheckStatus::kOk,
         "config.cfg is not there: the plug-in writes the default file at the first start"});
    return;
  }
  std::string why = NotAFile(kind, "harlequinox/config.cfg");
  BoundedRead file;
  if (why.empty()) file = ReadBounded(folder, config, kConfigFile, "harlequinox/config.cfg");
  // Must come before the general case, since `why` is filled here too. That case says the plug-in
  // reads no settings, which is not so for a file that is merely beyond this tool's bound.
  if (file.too_large) {
    checks.push_back({"config", CheckStatus::kFail,
                      file.why +
                          ", so this check did not read it, and the plug-in reads all of it at "
                          "every start of the game: replace it by a file of settings "
                          "(harlequinox default-config prints one)"});
    return;
  }
  // At most one of the two reasons is set, because the file is read only when NotAFile found
  // nothing against it.
  if (why.empty()) why = file.why;
  if (!why.empty()) {
    checks.push_back({"config", CheckStatus::kFail,
                      why + ": the plug-in reads no settings, so every feature stays off; " +
                          "replace it by a file (harlequinox default-config prints one)"});
    return;
  }
  checks.push_back({"config", CheckStatus::kOk, "config.cfg is there"});
  // Needed for more than the warnings: it also leaves the settings as the file gives them, which
  // AnyFeatureOn below and the cutscene check rely on.
  const std::vector<ConfigWarning> warnings = ExplainConfig(file.bytes);
  // With 23 warnings, 20 get a line and the line after them speaks of 3 more.
  for (size_t i = 0; i < warnings.size() && i < kListedFileWarnings; ++i)
    checks.push_back(
        {"config", CheckStatus::kWarn,
         "config.cfg:" + std::to_string(warnings[i].line) + ": " + warnings[i].message});
  if (warnings.size() > kListedFileWarnings)
    checks.push_back(
        {"config", CheckStatus::kWarn,
         MoreWarnings(warnings.size() - kListedFileWarnings, "config harlequinox/config.cfg")});
  if (!AnyFeatureOn())
    checks.push_back(
        {"config", CheckStatus::kWarn,
         "config.cfg switches every feature off (an empty file does too): Harlequinox will "
         "randomize nothing and only apply its small fixes of the game; set the features you "
         "want to \"true\", or delete the file to get the default one"});
}

// The groups file of the cutscene randomizer. Runs after ConfigChecks,
// which leaves the settings as the file (or the default file to come) gives
// them.
void CutsceneModelsChecks(Checks& checks, DoctorFolder& folder) {
  if (folder.Kind("harlequinox").kind != EntryKind::kFolder) return;
  // These come from the global settings that ConfigChecks left behind. Where it could not read the
  // file, they are the reset values.
  const bool cutscenes = CutsceneConfig.CutsceneRandomizer;
  const bool peds = PedConfig.PedRandomizer;
  const std::string ped_swap =
      std::string(
          "with \"PedRandomizer\" on, the story's special characters, in cutscenes too, "
          "are still exchanged at random for other special characters") +
      (PedConfig.IncludePlayerModels ? " or your outfits" : "");
  if (!cutscenes) {
    checks.push_back({"cutscene models", CheckStatus::kOk,
                      peds ? "not used: \"CutsceneRandomizer\" is off; " + ped_swap
                           : std::string("not read: \"CutsceneRandomizer\" and \"PedRandomizer\" "
                                         "are off")});
    return;
  }
  // What happens to the characters when no groups apply. The same ending serves a missing file, an
  // unreadable one and one that gives no groups.
  const std::string without = peds ? ped_swap : "cutscene characters keep their own models";
  const std::string file = "harlequinox/CutsceneModels.txt";
  const FolderEntry kind = folder.Kind(file);
  if (kind.kind == EntryKind::kMissing) {
    // Trouble with this file is a warning, never a failure, because the rest of the plug-in works
    // without it. Only an exception, caught by Guarded, can make this check fail.
    checks.push_back({"cutscene models", CheckStatus::kWarn,
                      "CutsceneModels.txt is not there, so no groups are used; " + without});
    return;
  }
  std::string why = NotAFile(kind, "harlequinox/CutsceneModels.txt");
  BoundedRead text;
  if (why.empty()) text = ReadBounded(folder, file, kCutsceneModelsFile, file);
  if (text.too_large) {
    checks.push_back({"cutscene models", CheckStatus::kWarn,
                      text.why +
                          ", so this check did not look at its groups: a file of groups holds a "
                          "few kilobytes, put the right one in its place"});
    return;
  }
  if (why.empty()) why = text.why;
  if (!why.empty()) {
    checks.push_back(
        {"cutscene models", CheckStatus::kWarn, why + ", so no groups are used; " + without});
    return;
  }
  // The bytes are given away, since nothing below needs them. Unlike ExplainConfig, this call
  // takes the cap itself and counts the rest in `unlisted`.
  const CutsceneModelsReport report =
      ExplainCutsceneModels(std::move(text.bytes), kListedFileWarnings);
  std::string message = "CutsceneModels.txt gives " + std::to_string(report.groups) +
                        (report.groups == 1 ? " group of " : " groups of ") +
                        std::to_string(report.names) + (report.names == 1 ? " name" : " names");
  if (report.groups == 0) message += "; " + without;
  checks.push_back({"cutscene models", report.groups == 0 ? CheckStatus::kWarn : CheckStatus::kOk,
                    std::move(message)});
  for (const ConfigWarning& w : report.warnings)
    checks.push_back({"cutscene models", CheckStatus::kWarn,
                      "CutsceneModels.txt:" + std::to_string(w.line) + ": " + w.message});
  if (report.unlisted != 0)
    checks.push_back(
        {"cutscene models", CheckStatus::kWarn,
         MoreWarnings(report.unlisted, "cutscene-models harlequinox/CutsceneModels.txt")});
}

}  // namespace

// The texts are literals, so the pointer stays valid for good. A value outside the three gives an
// empty text, not null.
const char* CheckStatusText(CheckStatus s) {
  switch (s) {
    case CheckStatus::kOk:
      return "ok";
    case CheckStatus::kWarn:
      return "warn";
    case CheckStatus::kFail:
      return "fail";
  }
  return "";
}

std::vector<DoctorCheck> RunDoctorChecks(DoctorFolder& folder) {
  const std::vector<std::string> files = folder.FileNames();
  Checks checks;
  // Without an absolute path to show, the report simply has no "game folder" line.
  if (const std::optional<std::string> shown = folder.AbsolutePath())
    Guarded(checks, "game folder", [&](Checks& c) { GameFolderCheck(c, *shown); });
  Guarded(checks, "executable", [&](Checks& c) { ExecutableCheck(c, folder, files); });
  Guarded(checks, "plugin", [&](Checks& c) { PluginCheck(c, folder); });
  Guarded(checks, "loader", [&](Checks& c) { LoaderCheck(c, folder, files); });
  Guarded(checks, "data folder", [&](Checks& c) { DataFolderCheck(c, folder); });
  Guarded(checks, "config", [&](Checks& c) { ConfigChecks(c, folder); });
  Guarded(checks, "cutscene models", [&](Checks& c) { CutsceneModelsChecks(c, folder); });
  return checks;
}

// The pointer leads into `checks`, so it is valid only while that vector lives unchanged; do not
// pass a temporary. Null means nothing failed.
const DoctorCheck* FirstFailure(const std::vector<DoctorCheck>& checks) {
  for (const DoctorCheck& c : checks)
    if (c.status == CheckStatus::kFail) return &c;
  return nullptr;
}

// Warnings do not count. With several failures the earliest check gives the reason, so the order
// in RunDoctorChecks also decides what the player is told first.
std::string DoctorVerdict(const std::vector<DoctorCheck>& checks) {
  const DoctorCheck* failed = FirstFailure(checks);
  return failed == nullptr ? "Harlequinox will run."
                           : "Harlequinox will not run: " + failed->message;
}
