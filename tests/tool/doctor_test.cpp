// harlequinox doctor: what it says about a game folder, that it says "will
// run" only where the plug-in runs, and that damaged or misplaced files give
// a line of their own rather than a crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "hqx_version.h"
#include "json_check.h"
#include "pe_fixture.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using tool_test::Outcome;

// Takes its version from the same macros as the build, so a new release number does not turn the
// complete folder into one with a version warning. The product name is left to the fixture's
// default.
std::string OurPlugin() {
  return pe_fixture::Dll(
      pe_fixture::Version{HQX_VERSION_MAJOR, HQX_VERSION_MINOR, HQX_VERSION_PATCH});
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Tests build a working folder with Complete() or Fresh(), spoil something in it, and look at the
// lines Run() gets back. Starting from a folder that passes ties a failure to the thing spoiled.
class Doctor : public tool_test::ToolRunner {
 protected:
  // A game folder as a player has it when everything is in place.
  void Complete() {
    // The extension is in capitals, so the tool has to find the game whatever the case of ".exe".
    File(pe_fixture::Executable(), "Game.EXE");
    File(OurPlugin(), "harlequinox.asi");
    File(pe_fixture::Loader(), "loader.dll");
    fs::create_directory(folder_ / "harlequinox");
    // Switches one feature on, because an empty config.cfg gives a warning and the complete folder
    // must give none.
    File("MissionRandomizer = true\n", "harlequinox/config.cfg");
  }
  void Fresh() {
    // Deletes the whole folder, so that nothing a former case added, renamed or enlarged is left
    // for the next one.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Complete();
  }
  void Folder(const std::string& name) {
    // Removes whatever has the name first, so a file such as config.cfg can be turned into a
    // folder.
    fs::remove_all(folder_ / name);
    fs::create_directories(folder_ / name);
  }
  // Runs doctor on the game folder, or on its subfolder `checked`.
  Outcome Run(std::vector<std::string> extra = {}, const std::string& checked = "") {
    // Passes the folder ahead of the extra arguments; an empty `checked` means the game folder
    // itself.
    std::vector<std::string> args = {"doctor",
                                     (checked.empty() ? folder_ : folder_ / checked).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Harlequinox(args);
  }
};

// The lines of check `check` with status `status`.
std::vector<std::string> LinesOf(const Outcome& o, const std::string& status,
                                 const std::string& check) {
  std::vector<std::string> found;
  for (size_t at = 0; at < o.out.size();) {
    const size_t end = o.out.find('\n', at);
    const std::string line = o.out.substr(at, end - at);
    // The status must open the line and be followed by a space. The check's name may come after
    // further padding, but needs a space before it and a colon after it.
    if (line.rfind(status + " ", 0) == 0 && Has(line, " " + check + ": ")) found.push_back(line);
    at = end + 1;
  }
  return found;
}

// False for an empty list, so a test that expects a text also fails when the check has no line of
// the wanted status.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (Has(l, part)) return true;
  return false;
}

TEST_F(Doctor, ACompleteFolderWillRun) {
  Complete();
  const Outcome o = Run();
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  // A count of exactly one also catches a check that reports twice.
  for (const char* check :
       {"game folder", "executable", "plugin", "loader", "data folder", "config"})
    EXPECT_EQ(LinesOf(o, "ok", check).size(), 1u) << check << "\n" << o.out;
  EXPECT_FALSE(Has(o.out, "\nwarn ")) << o.out;
  EXPECT_TRUE(AnyLineHas(LinesOf(o, "ok", "executable"), "Game.EXE")) << o.out;
  // The full stop and line end matter: with warnings the sentence would go on as "Harlequinox will
  // run; 1 warning above ...".
  EXPECT_TRUE(Has(o.out, "\nHarlequinox will run.\n")) << o.out;
}

TEST_F(Doctor, JsonListsTheChecksInOrder) {
  Complete();
  const Outcome o = Run({"--json"});
  EXPECT_EQ(o.status, 0);
  EXPECT_TRUE(tool_test::JsonCheck::IsOneValue(o.out)) << o.out;
  // The quotes are part of what is searched, so "config" is not found in a message that mentions
  // config.cfg.
  const size_t g = o.out.find("\"game folder\""), e = o.out.find("\"executable\""),
               p = o.out.find("\"plugin\""), l = o.out.find("\"loader\""),
               d = o.out.find("\"data folder\""), c = o.out.find("\"config\"");
  EXPECT_TRUE(g < e && e < p && p < l && l < d && d < c) << o.out;
  EXPECT_TRUE(Has(o.out, "\"will_run\": true")) << o.out;
}

// Each way a folder can be wrong, and the line that says so. Files far
// larger than any of their kind (a disk image renamed, a broken download)
// get a line of their own without being read into memory: their sizes are
// holes in sparse files.
TEST_F(Doctor, EachProblemIsNamed) {
  // The address of one call the tool looks at; giving it to the fixture makes an executable that
  // fails as another edition.
  const uint32_t second_site = kListedCallSites[1].site;
  // Typed as uintmax_t so that products are computed in 64 bits: 3 * kGiB is 3221225472, more than
  // a 32-bit int can hold.
  constexpr uintmax_t kGiB = uintmax_t{1} << 30;
  // Grows a file to `size`, creating it empty if it is missing. A file that exists keeps its first
  // bytes, which is why the 3 GiB Game.EXE is still recognised as the right edition.
  const auto huge = [&](const std::string& name, uintmax_t size) {
    if (!fs::exists(folder_ / name)) File("", name);
    fs::resize_file(folder_ / name, size);
  };
  // Numbered lines that each earn a warning: lines("Slot =", 9, 30) gives "Slot = 9" to "Slot =
  // 38". Doctor shows the first 20 warnings, so these 30 leave "10 more", and the 21 names "nobody
  // 0" to "nobody 20" leave "1 more".
  const auto lines = [](const std::string& line, size_t from, size_t count) {
    std::string text;
    for (size_t i = from; i < from + count; ++i) text += line + " " + std::to_string(i) + "\n";
    return text;
  };
  // The package unpacked into a folder of its own inside the game folder.
  const std::string deeper = "harlequinox-windows";
  // Moves the plug-in and the data folder but leaves the game and the loader where they are. The
  // cases check the result from both sides: in the deeper folder, where the game is missing, and
  // in the game folder, where the plug-in is.
  const auto unpack_deeper = [&] {
    Folder(deeper);
    fs::rename(folder_ / "harlequinox.asi", folder_ / deeper / "harlequinox.asi");
    fs::rename(folder_ / "harlequinox", folder_ / deeper / "harlequinox");
  };
  // A string of 16-bit units from ASCII text.
  const auto wide = [](std::string_view text) {
    // Puts the low byte first, as UTF-16 on Windows does. The braces make a string of the two
    // characters; with parentheses `c` would be taken as a count.
    std::string units;
    for (char c : text) units += std::string{c, '\0'};
    return units;
  };
  // Kept apart from the status of the line looked for, since the two can differ: the huge d3d8.dll
  // gets a "warn" line, yet with no loader Harlequinox does not run.
  enum Verdict { kRuns, kDoesNotRun };
  const struct {
    const char* what;
    // Called right after Fresh(), so it changes a complete folder and need not undo its work.
    std::function<void()> spoil;
    const char* check;
    const char* status;
    // A part of the expected line, searched for among the lines of `check` that have `status`.
    std::string says;
    Verdict verdict;
    std::string checked = "";  // the folder checked, in the game folder
  } cases[] = {
      {"another edition", [&] { File(pe_fixture::Executable(second_site), "Game.EXE"); },
       "executable", "fail",
       "the executable here is not the 1.0 edition of the game, and Harlequinox changes nothing "
       "in another edition: the game runs as if Harlequinox were not there; install the 1.0 "
       "edition to play with it (for a bug report: Game.EXE: game address",
       kDoesNotRun},
      {"an image smaller than its sites",
       [&] { File(pe_fixture::Executable(0, 0x10000), "Game.EXE"); }, "executable", "fail",
       "image ends before game address", kDoesNotRun},
      {"no executable", [&] { fs::remove(folder_ / "Game.EXE"); }, "executable", "fail",
       "no .exe file", kDoesNotRun},
      {"only a copy of the tool",
       [&] {
         // Leaves the tool's own harlequinox.exe as the one .exe file. It is built as another
         // edition, so if it were taken for the game the line would speak of the edition instead
         // of a missing .exe file.
         fs::remove(folder_ / "Game.EXE");
         File(pe_fixture::Executable(second_site), "harlequinox.exe");
       },
       "executable", "fail", "no .exe file in the folder: run the check in the game folder",
       kDoesNotRun},
      {"not an executable", [&] { File("MZ", "Game.EXE"); }, "executable", "fail",
       "not a Windows executable", kDoesNotRun},
      {"empty executable", [&] { File("", "Game.EXE"); }, "executable", "fail", "empty",
       kDoesNotRun},
      {"unpacked one folder too deep", unpack_deeper, "executable", "fail",
       "no .exe file in this folder, but the folder above holds Game.EXE: the zip was unpacked "
       "one folder too deep; move harlequinox.asi and the folder harlequinox/ from this folder "
       "into the folder above, beside Game.EXE",
       kDoesNotRun, deeper},
      {"unpacked one folder too deep, no second loader", unpack_deeper, "loader", "fail",
       "the loader belongs beside the game, in the folder above; move harlequinox.asi and "
       "harlequinox/ there as the executable's line says, and install no second loader here",
       kDoesNotRun, deeper},
      {"unpacked one folder too deep, from the game folder", unpack_deeper, "plugin", "fail",
       "harlequinox.asi is not in this folder but in harlequinox-windows/: the zip was unpacked "
       "one folder too deep; move harlequinox.asi and the folder harlequinox/ out of "
       "harlequinox-windows/ into this folder",
       kDoesNotRun},
      {"unpacked one folder too deep, the data folder from the game folder", unpack_deeper,
       "data folder", "fail",
       "the folder harlequinox/ is not there: every feature is off; the zip was unpacked one "
       "folder too deep",
       kDoesNotRun},
      {"the plug-in inside the data folder",
       [&] {
         // The plug-in exists, just one folder down, so the advice is to move it rather than to
         // copy it from the package.
         fs::rename(folder_ / "harlequinox.asi", folder_ / "harlequinox" / "harlequinox.asi");
       },
       "plugin", "fail",
       "harlequinox.asi is not in this folder but in harlequinox/: move harlequinox.asi out of "
       "the folder harlequinox/ into this folder",
       kDoesNotRun},
      {"no plug-in", [&] { fs::remove(folder_ / "harlequinox.asi"); }, "plugin", "fail",
       "not in the folder: copy it beside", kDoesNotRun},
      {"empty plug-in", [&] { File("", "harlequinox.asi"); }, "plugin", "fail", "is empty",
       kDoesNotRun},
      {"plug-in not a DLL at all", [&] { File("MZ plug-in", "harlequinox.asi"); }, "plugin", "fail",
       "not a 32-bit Windows DLL", kDoesNotRun},
      {"a half-written plug-in", [&] { File(OurPlugin().substr(0, 0x440), "harlequinox.asi"); },
       "plugin", "fail", "harlequinox.asi is damaged", kDoesNotRun},
      {"a half-written plug-in, the zip to unpack again",
       [&] { File(OurPlugin().substr(0, 0x440), "harlequinox.asi"); }, "plugin", "fail",
       "unpack the zip again", kDoesNotRun},
      {"a program named as the plug-in", [&] { File(pe_fixture::Executable(), "harlequinox.asi"); },
       "plugin", "fail", "a Windows program, not a DLL", kDoesNotRun},
      {"a DLL without version", [&] { File(pe_fixture::Dll(std::nullopt), "harlequinox.asi"); },
       "plugin", "fail", "not Harlequinox (it has no version resource)", kDoesNotRun},
      {"another product's DLL",
       [&] {
         // A version number alone is not enough: the product name decides whether the DLL is
         // Harlequinox.
         File(pe_fixture::Dll(pe_fixture::Version{1, 0, 0, "Other"}), "harlequinox.asi");
       },
       "plugin", "fail", "names the product \"Other\"", kDoesNotRun},
      {"a DLL naming no product",
       [&] {
         // A null name gives a version resource without a product, unlike the nullopt of an
         // earlier case, which gives no version resource at all.
         File(pe_fixture::Dll(pe_fixture::Version{1, 0, 0, nullptr}), "harlequinox.asi");
       },
       "plugin", "fail", "names no product", kDoesNotRun},
      {"a folder named as the plug-in", [&] { Folder("harlequinox.asi"); }, "plugin", "fail",
       "harlequinox.asi is a folder, not a file", kDoesNotRun},
      {"other release",
       [&] {
         // The right product in another version is a warning and not a failure, so the verdict
         // stays "will run".
         File(pe_fixture::Dll(pe_fixture::Version{9, 8, 7}), "harlequinox.asi");
       },
       "plugin", "warn", "version 9.8.7", kRuns},
      {"a huge plug-in", [&] { huge("harlequinox.asi", 2 * kGiB); }, "plugin", "fail",
       "harlequinox.asi holds more than 64 MiB, far more than any .asi or .dll plug-in: copy "
       "harlequinox.asi again from the package",
       kDoesNotRun},
      {"no loader", [&] { fs::remove(folder_ / "loader.dll"); }, "loader", "fail",
       "a loader this check does not recognise can be the exception", kDoesNotRun},
      {"a forwarder of asin",
       [&] { File(pe_fixture::DllHolding(std::string("msvcrt.asin\0", 12)), "loader.dll"); },
       "loader", "fail", "no plug-in loader found", kDoesNotRun},
      {"a text file named as a DLL", [&] { File("loads every .asi file", "loader.dll"); }, "loader",
       "fail", "no plug-in loader found", kDoesNotRun},
      {"a DLL naming *.asi",
       [&] {
         // Without this, loader.dll would satisfy the check and dinput8.dll would prove nothing.
         fs::remove(folder_ / "loader.dll");
         File(pe_fixture::Loader(), "dinput8.dll");
       },
       "loader", "ok", "dinput8.dll is a DLL that names .asi files", kRuns},
      {"a DLL naming *.asi in UTF-16",
       [&] { File(pe_fixture::DllHolding(wide("*.ASI") + wide("\0")), "loader.dll"); }, "loader",
       "ok", "loader.dll is a DLL that names .asi files", kRuns},
      {"a DLL naming .asi across the border of two reads",
       [&] {
         // With the held text starting at file offset 0x400, the 64509 fill characters end at
         // 0xFFFD. The NUL goes there, "*" to 0xFFFE, "." to 0xFFFF and "asi" from 0x10000 on, so
         // a search that handles 64 KiB blocks one by one would miss the name.
         File(pe_fixture::DllHolding(std::string(0x10000 - 0x400 - 3, 'x') + '\0' + "*.asi" + '\0'),
              "loader.dll");
       },
       "loader", "ok", "loader.dll is a DLL that names .asi files", kRuns},
      {"a DLL naming .asi at its very end",
       [&] {
         // Appends the name after the finished DLL, so the file ends with its last letter. The
         // search must reach the final bytes and must not wait for a terminator.
         std::string loader = pe_fixture::DllHolding("");
         File(loader + "*.asi", "loader.dll");
       },
       "loader", "ok", "loader.dll is a DLL that names .asi files", kRuns},
      {"a huge .dll and no loader",
       [&] {
         // With the real loader gone, the huge file is the one candidate left. It might be a
         // loader, hence a warning about it, but none was found, hence the verdict that
         // Harlequinox will not run.
         fs::remove(folder_ / "loader.dll");
         huge("d3d8.dll", 3 * kGiB);
       },
       "loader", "warn",
       "d3d8.dll holds more than 64 MiB, far more than any .asi or .dll plug-in, so it was not "
       "looked at",
       kDoesNotRun},
      {"a huge .asi beside the loader", [&] { huge("big.asi", 3 * kGiB); }, "loader", "ok",
       "loader.dll is a DLL that names .asi files", kRuns},
      {"a huge executable of the edition", [&] { huge("Game.EXE", 3 * kGiB); }, "executable", "ok",
       "Game.EXE is the game edition Harlequinox patches", kRuns},
      {"no data folder", [&] { fs::remove_all(folder_ / "harlequinox"); }, "data folder", "fail",
       "every feature is off; copy the folder", kDoesNotRun},
      {"a file named as the data folder",
       [&] {
         // The folder has to go first, as a file cannot take the name while it exists.
         fs::remove_all(folder_ / "harlequinox");
         File("", "harlequinox");
       },
       "data folder", "fail", "harlequinox is a file, not a folder", kDoesNotRun},
      {"default file to come", [&] { fs::remove(folder_ / "harlequinox/config.cfg"); }, "config",
       "ok", "writes the default file", kRuns},
      {"default file to come, the folder tried",
       [&] { fs::remove(folder_ / "harlequinox/config.cfg"); }, "data folder", "ok",
       "harlequinox/ is there and writable (the check created and removed a file in it)", kRuns},
      {"settings saved as config.cfg.txt",
       [&] {
         // The settings still exist under the wrong name. The game runs, but with the default
         // file, so this is a warning.
         fs::rename(folder_ / "harlequinox/config.cfg", folder_ / "harlequinox/config.cfg.txt");
       },
       "config", "warn",
       "config.cfg is not there, but config.cfg.txt is: an editor added \".txt\" to the name, so "
       "the plug-in does not read your settings in it and writes the default config.cfg at the "
       "first start; rename harlequinox/config.cfg.txt to config.cfg",
       kRuns},
      {"a folder named as config.cfg", [&] { Folder("harlequinox/config.cfg"); }, "config", "fail",
       "harlequinox/config.cfg is a folder, not a file: the plug-in reads no settings, so every "
       "feature stays off; delete the folder config.cfg (in harlequinox/); the default file is "
       "written at the next start",
       kDoesNotRun},
      {"an empty config.cfg", [&] { File("", "harlequinox/config.cfg"); }, "config", "warn",
       "switches every feature off", kRuns},
      {"a config warning", [&] { File("Slot = 12\n", "harlequinox/config.cfg"); }, "config", "warn",
       "config.cfg:1:", kRuns},
      // The plug-in skips it too, and runs with the default file's settings.
      {"a huge config.cfg", [&] { huge("harlequinox/config.cfg", 17 << 20); }, "config", "warn",
       "harlequinox/config.cfg holds more than 16 MiB, far more than any config.cfg, so neither "
       "this check nor the plug-in reads it: the game runs with the default file's settings",
       kRuns},
      // A file of many mistakes: the first ones, then where to see the rest.
      {"many config warnings", [&] { File(lines("Slot =", 9, 30), "harlequinox/config.cfg"); },
       "config", "warn",
       "config: 10 more warnings about this file: \"harlequinox config harlequinox/config.cfg\" "
       "in the game folder lists them all",
       kRuns},
      {"special characters without groups",
       [&] { File("PedRandomizer = true CutsceneRandomizer\n", "harlequinox/config.cfg"); },
       "cutscene models", "ok", "special characters, in cutscenes too, are still exchanged", kRuns},
      {"cutscene groups to come, which are optional",
       [&] { File("CutsceneRandomizer = true\n", "harlequinox/config.cfg"); }, "cutscene models",
       "ok",
       "CutsceneModels.txt is not there, which is fine: it is optional, a list of groups within "
       "which cutscene characters are exchanged; without it, cutscene characters keep their own "
       "models",
       kRuns},
      {"groups ignored, special characters exchanged",
       [&] { File("PedRandomizer = true\n", "harlequinox/config.cfg"); }, "cutscene models", "ok",
       "not used", kRuns},
      {"a folder named as the groups file",
       [&] {
         // Turns on the feature that uses the groups; with PedRandomizer alone, as in the case
         // before, the file is reported as not used.
         File("CutsceneRandomizer = true\n", "harlequinox/config.cfg");
         Folder("harlequinox/CutsceneModels.txt");
       },
       "cutscene models", "warn", "CutsceneModels.txt is a folder, not a file", kRuns},
      {"cutscene groups",
       [&] {
         File("CutsceneRandomizer = true\n", "harlequinox/config.cfg");
         File("cgona\nnosuchname\n", "harlequinox/CutsceneModels.txt");
       },
       "cutscene models", "warn", "CutsceneModels.txt:2:", kRuns},
      {"a huge groups file",
       [&] {
         File("CutsceneRandomizer = true\n", "harlequinox/config.cfg");
         // One MiB above the limit of 64 MiB, as the huge config.cfg is one MiB above its 16.
         huge("harlequinox/CutsceneModels.txt", 65 << 20);
       },
       "cutscene models", "warn",
       "harlequinox/CutsceneModels.txt holds more than 64 MiB, far more than any "
       "CutsceneModels.txt, so neither this check nor the plug-in reads it and no groups are used",
       kRuns},
      {"many unknown names",
       [&] {
         File("CutsceneRandomizer = true\n", "harlequinox/config.cfg");
         File(lines("nobody", 0, 21), "harlequinox/CutsceneModels.txt");
       },
       "cutscene models", "warn",
       "1 more warning about this file: \"harlequinox cutscene-models "
       "harlequinox/CutsceneModels.txt\"",
       kRuns},
  };
  // Tests four things for a case: the line itself, the exit status, the verdict at the end and the
  // JSON form.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    c.spoil();
    const Outcome o = Run({}, c.checked);
    EXPECT_TRUE(AnyLineHas(LinesOf(o, c.status, c.check), c.says)) << o.out;
    // The exit status follows the verdict: 0 also when there are warnings.
    const bool runs = c.verdict == kRuns;
    EXPECT_EQ(o.status, runs ? 0 : 1) << o.out;
    // The "will run" text is cut short on purpose, since a full stop or the number of warnings can
    // follow it.
    EXPECT_TRUE(Has(o.out, runs ? "\nHarlequinox will run" : "\nHarlequinox will not run: "))
        << o.out;
    // Every check still reports, and the JSON form stays one object.
    for (const char* check : {"game folder", "executable", "plugin", "loader", "data folder"})
      EXPECT_TRUE(Has(o.out, std::string(" ") + check + ": ")) << check << "\n" << o.out;
    // Runs again on the same spoiled folder, so the two forms must agree, and the first run must
    // not have repaired or changed what it checked.
    const Outcome json = Run({"--json"}, c.checked);
    EXPECT_TRUE(tool_test::JsonCheck::IsOneValue(json.out)) << json.out;
    EXPECT_TRUE(Has(json.out, runs ? "\"will_run\": true" : "\"will_run\": false")) << json.out;
  }
}

// The last line: the first failure, or that Harlequinox will run and how
// many warnings above say what it will not do as the player expects.
TEST_F(Doctor, TheVerdictPointsToTheWarnings) {
  // `verdict` is compared with the start of the last line. The entries ending in a line end
  // therefore fix the whole line, while the failure's entry leaves the rest of its reason open.
  const struct {
    const char* what;
    std::function<void()> spoil;
    const char* verdict;
  } cases[] = {
      {"nothing to say", [] {}, "Harlequinox will run.\n"},
      {"one warning",
       [&] {
         File(pe_fixture::Dll(pe_fixture::Version{9, 8, 7}), "harlequinox.asi");
       },
       "Harlequinox will run; 1 warning above says what it will not do as you expect.\n"},
      {"two warnings",
       [&] {
         File(pe_fixture::Dll(pe_fixture::Version{9, 8, 7}), "harlequinox.asi");
         File("MissionRandomizer = true\nSlot = 12\n", "harlequinox/config.cfg");
       },
       "Harlequinox will run; 2 warnings above say what it will not do as you expect.\n"},
      {"a failure and a warning",
       [&] {
         // This would be a warning by itself; with the loader missing, the failure takes the last
         // line and the warnings are not counted there.
         File("Slot = 12\n", "harlequinox/config.cfg");
         fs::remove(folder_ / "loader.dll");
       },
       "Harlequinox will not run: no plug-in loader found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    c.spoil();
    const Outcome o = Run();
    // Starts the search before the final line end, which finds the one that ends the line before.
    // In "a\nb\n" the search begins at index 2 and finds index 1, so the last line starts at 2.
    const size_t last = o.out.rfind('\n', o.out.size() - 2);
    EXPECT_TRUE(o.out.substr(last + 1).starts_with(c.verdict)) << o.out;
  }
}

// The check of a data folder without config.cfg creates a file there to
// tell whether the plug-in can, and leaves nothing behind.
TEST_F(Doctor, TheWriteTestLeavesNothingBehind) {
  Complete();
  // Makes the tool try the folder: with config.cfg missing, the plug-in would have to create it.
  fs::remove(folder_ / "harlequinox/config.cfg");
  const Outcome o = Run();
  EXPECT_EQ(o.status, 0) << o.out;
  // Empty means that neither the trial file nor a default config.cfg stays; writing that one is
  // left to the plug-in.
  EXPECT_TRUE(fs::is_empty(folder_ / "harlequinox")) << o.out;
}

// A CALL whose target is not the routine the tables name is a warning of
// its own, except where the table names a stand-in for a routine it does
// not know.
TEST_F(Doctor, ACallToAnotherRoutineIsNamed) {
  // The loop leaves the last listed site of each kind here. The conditional expression on its
  // left-hand side picks which of the two pointers is assigned.
  const HostCallSite* real = nullptr;
  const HostCallSite* stand_in = nullptr;
  for (const HostCallSite& s : kListedCallSites) {
    const bool is_stand_in = std::find(std::begin(kStandInRoutines), std::end(kStandInRoutines),
                                       s.routine) != std::end(kStandInRoutines);
    (is_stand_in ? stand_in : real) = &s;
  }
  // Both are dereferenced below, so the test has to stop if the tables lack either kind.
  ASSERT_NE(real, nullptr);
  ASSERT_NE(stand_in, nullptr);
  Complete();
  // The third argument picks the call whose target is altered; as the expected text shows, it then
  // leads to the address one past the listed routine.
  File(pe_fixture::Executable(0, 0, real->site), "Game.EXE");
  const Outcome o = Run();
  // The text takes 71 characters with addresses of six digits and 77 with eight, so it fits with
  // its terminator.
  char expected[96];
  std::snprintf(expected, sizeof expected,
                "game address 0x%06X calls 0x%06X where Harlequinox expects 0x%06X", real->site,
                real->routine + 1, real->routine);
  const std::vector<std::string> warnings = LinesOf(o, "warn", "executable");
  // Stops the test unless there is exactly one line, since the next check reads the first.
  ASSERT_EQ(warnings.size(), 1u) << o.out;
  EXPECT_TRUE(Has(warnings[0], expected)) << o.out;
  EXPECT_EQ(o.status, 0) << o.out;

  File(pe_fixture::Executable(0, 0, stand_in->site), "Game.EXE");
  EXPECT_TRUE(LinesOf(Run(), "warn", "executable").empty());
}

// Files the tool cannot read or a folder it cannot write, checked by a user
// that the permissions hold back (the test may run as the superuser).
class DoctorUnprivileged : public Doctor {
 protected:
  Outcome RunHeldBack() {
    // An ordinary user is held back by the permissions already, so the normal run will do. The
    // superuser would read and write in spite of them, and the cases would see no failure.
    if (geteuid() != 0) return Run();
    // The superuser runs the tool as "nobody", who may read the fixture
    // folder but not what a case takes away.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    // The process id keeps test processes that run at the same time from sharing the file.
    const std::string out_path = "/tmp/hqx-doctor-out-" + std::to_string(getpid());
    const pid_t pid = fork();
    if (pid == 0) {
      // Opened before the rights are dropped: the file belongs to the superuser with mode 0600,
      // and "nobody" can go on writing through the open descriptor.
      const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // Captures standard output only; the `err` of the returned Outcome is not filled in.
      dup2(out, 1);
      // The group goes first, because after setuid the process would no longer have the right to
      // change it. Status 99 marks a failure here, a value no case expects.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
      const std::string folder = folder_.string();
      execl(HQX_TOOL_PATH, HQX_TOOL_PATH, "doctor", folder.c_str(), static_cast<char*>(nullptr));
      // Reached only if the tool could not be started. _exit ends the forked child without running
      // the exit handlers it shares with the test program.
      _exit(98);
    }
    int wait_status = 0;
    // Waits for the tool to end, so that its output is complete before the file is read and
    // removed.
    waitpid(pid, &wait_status, 0);
    Outcome o;
    // A tool ended by a signal has no exit status; -1 matches neither 0 nor 1, so the case fails.
    o.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    o.out = tool_test::FileBytes(out_path);
    fs::remove(out_path);
    return o;
  }
};

TEST_F(DoctorUnprivileged, UnreadableFilesAndAFolderThatCannotBeWritten) {
  const struct {
    const char* what;
    const char* path;  // in the game folder, its permissions taken away
    // Null keeps the config.cfg that Fresh() wrote; other text replaces it. The groups case needs
    // its feature switched on for the file to matter.
    const char* before_config;
    const char* check;
    const char* status;
    const char* says;
  } cases[] = {
      {"an unreadable plug-in", "harlequinox.asi", nullptr, "plugin", "fail",
       "harlequinox.asi cannot be read"},
      {"an unreadable config.cfg", "harlequinox/config.cfg", nullptr, "config", "fail",
       "harlequinox/config.cfg cannot be read"},
      {"an unreadable groups file", "harlequinox/CutsceneModels.txt", "CutsceneRandomizer = true\n",
       "cutscene models", "warn", "harlequinox/CutsceneModels.txt cannot be read"},
      {"a data folder that cannot be written", "harlequinox", "", "data folder", "fail",
       "harlequinox/ holds no config.cfg and no file can be created in it (Permission denied), so "
       "the plug-in cannot write the default config.cfg there"},
      {"a data folder that cannot be written, config.cfg to come", "harlequinox", "", "config",
       "fail",
       "config.cfg is not there, and the plug-in cannot write the default file (see the data "
       "folder's line)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // Fresh() makes no groups file, and one must exist before its permissions can be taken away.
    File("", "harlequinox/CutsceneModels.txt");
    if (c.before_config != nullptr) File(c.before_config, "harlequinox/config.cfg");
    // For the data folder the aim is a folder that can be read but not written, with config.cfg
    // missing, so that the default file would have to be created. The file is removed first, while
    // the folder still allows it.
    if (std::string(c.path) == "harlequinox") {
      fs::remove(folder_ / "harlequinox/config.cfg");
      // The owner's bits hold back an ordinary user who runs the test, the others' bits hold back
      // "nobody".
      fs::permissions(folder_ / c.path, fs::perms::owner_read | fs::perms::owner_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    } else {
      fs::permissions(folder_ / c.path, fs::perms::none);
    }
    const Outcome o = RunHeldBack();
    // Gives the rights back before the checks, so that the next Fresh() can delete the folder's
    // contents.
    fs::permissions(folder_ / c.path, fs::perms::owner_all);
    EXPECT_TRUE(AnyLineHas(LinesOf(o, c.status, c.check), c.says)) << o.out;
    // An unreadable groups file costs one optional feature and stays a warning; the other cases
    // are failures with status 1.
    EXPECT_EQ(o.status, std::string(c.status) == "fail" ? 1 : 0) << o.out;
    // No check says the opposite of another.
    EXPECT_FALSE(Has(o.out, "writes the default file")) << o.out;
  }
}

// A config.cfg an editor saved in a form the plug-in reads otherwise fails
// as the player's settings: Harlequinox runs, but not with them, and the
// file's own words are not taken for what it does.
TEST_F(Doctor, AConfigFileSavedInAnotherFormFailsAsTheSettings) {
  std::string utf16 = "\xFF\xFE";
  // Follows the mark with the low byte of a character and then a zero byte, which is UTF-16 in
  // little-endian order.
  for (char c : std::string("MissionRandomizer = true\r\nAutosave = true\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  const std::string says_utf16 =
      "config.cfg:1: config.cfg is saved as UTF-16 (\"Unicode\" in some editors' list of "
      "encodings): the plug-in reads it as every feature off; save it as UTF-8 or ANSI";
  const struct {
    const char* what;
    std::string config;
    std::string says;
    // False removes Game.EXE, which tests which of two failures the verdict names.
    bool executable = true;
  } cases[] = {
      {"UTF-16", utf16, says_utf16},
      {"old Mac line ends", "MissionRandomizer = true\rAllowPlayerToDriveRCVehicles = false\r",
       "config.cfg:1: config.cfg has old Mac line ends (CR only): the plug-in reads the whole "
       "file as one line"},
      // Another failure still says that Harlequinox will not run.
      {"UTF-16 and no executable", utf16, says_utf16, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    File(c.config, "harlequinox/config.cfg");
    if (!c.executable) fs::remove(folder_ / "Game.EXE");
    const Outcome o = Run();
    // Status 1 even where Harlequinox will run: a config.cfg that cannot be read as the player
    // meant counts as a failure.
    EXPECT_EQ(o.status, 1) << o.out;
    const std::vector<std::string> failed = LinesOf(o, "fail", "config");
    ASSERT_EQ(failed.size(), 1u) << o.out;
    EXPECT_TRUE(Has(failed[0], c.says)) << o.out;
    // That is the wording for an empty config.cfg; here the line must name the form of the file
    // instead.
    EXPECT_FALSE(Has(o.out, "switches every feature off")) << o.out;
    // Takes the text from the last line that starts with "Harlequinox "; the 1 added skips the
    // line end in front of it.
    const std::string verdict = o.out.substr(o.out.rfind("\nHarlequinox ") + 1);
    if (c.executable)
      EXPECT_TRUE(
          verdict.starts_with("Harlequinox will run, but not with the settings in "
                              "config.cfg: " +
                              c.says))
          << verdict;
    else
      EXPECT_TRUE(verdict.starts_with("Harlequinox will not run: no .exe file")) << verdict;
    const Outcome json = Run({"--json"});
    EXPECT_TRUE(tool_test::JsonCheck::IsOneValue(json.out)) << json.out;
    // "will_run" tells whether the plug-in runs, not whether the checks passed, so it is true here
    // beside an exit status of 1.
    EXPECT_TRUE(Has(json.out, c.executable ? "\"will_run\": true" : "\"will_run\": false"))
        << json.out;
  }
}

TEST_F(Doctor, AFolderThatCannotBeReadOrAWrongCommandLine) {
  // A folder that is not there is a failed check with status 1; two folders or an unknown option
  // are a wrong command line with status 2.
  EXPECT_EQ(Harlequinox({"doctor", (folder_ / "missing").string()}).status, 1);
  EXPECT_EQ(Harlequinox({"doctor", "a", "b"}).status, 2);
  EXPECT_EQ(Harlequinox({"doctor", "--frobnicate"}).status, 2);
}

}  // namespace
