// harlequinox doctor: what it says about a game folder, and that a damaged
// executable gives a message rather than a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hqx_version.h"
#include "pe_fixture.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using tool_test::Outcome;

// The fixed part of a version resource: signature, structure version, then
// the file version as two 32-bit words.
std::string PluginBytes(uint32_t major, uint32_t minor, uint32_t patch) {
  std::string b = "MZ plug-in";
  b += std::string("\xBD\x04\xEF\xFE", 4) + std::string("\x00\x00\x01\x00", 4);
  auto put = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
  };
  put(major << 16 | minor);
  put(patch << 16);
  return b;
}

class Doctor : public tool_test::ToolRunner {
 protected:
  // A game folder as a player has it when everything is in place.
  void Complete() {
    File(pe_fixture::Executable(), "Game.EXE");
    File(PluginBytes(HQX_VERSION_MAJOR, HQX_VERSION_MINOR, HQX_VERSION_PATCH), "harlequinox.asi");
    File("loads every *.ASI file", "loader.dll");
    fs::create_directory(folder_ / "harlequinox");
    File("MissionRandomizer = true\n", "harlequinox/config.cfg");
  }
  Outcome Run(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"doctor", folder_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Harlequinox(args);
  }
  std::string LineOf(const Outcome& o, const std::string& check) {
    for (size_t at = 0; at < o.out.size();) {
      const size_t end = o.out.find('\n', at);
      const std::string line = o.out.substr(at, end - at);
      if (line.find(" " + check + ": ") != std::string::npos) return line;
      at = end + 1;
    }
    return "";
  }
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Doctor, ACompleteFolderWillRun) {
  Complete();
  const Outcome o = Run();
  EXPECT_EQ(o.status, 0) << o.out << o.err;
  for (const char* check : {"executable", "plugin", "loader", "data folder", "config"})
    EXPECT_EQ(LineOf(o, check).rfind("ok ", 0), 0u) << check << "\n" << o.out;
  EXPECT_TRUE(Has(LineOf(o, "executable"), "Game.EXE")) << o.out;
  EXPECT_TRUE(Has(o.out, "\nHarlequinox will run.\n")) << o.out;
}

TEST_F(Doctor, JsonListsTheChecksInOrder) {
  Complete();
  const Outcome o = Run({"--json"});
  EXPECT_EQ(o.status, 0);
  const size_t e = o.out.find("\"executable\""), p = o.out.find("\"plugin\""),
               l = o.out.find("\"loader\""), d = o.out.find("\"data folder\""),
               c = o.out.find("\"config\"");
  EXPECT_TRUE(e < p && p < l && l < d && d < c) << o.out;
  EXPECT_TRUE(Has(o.out, "\"will_run\": true")) << o.out;
}

// Each way a folder can be wrong, and the line that says so.
TEST_F(Doctor, EachProblemIsNamed) {
  const uint32_t second_site = kListedCallSites[1].site;
  const struct {
    const char* what;
    std::function<void()> spoil;
    const char* check;
    const char* status;
    std::string says;
  } cases[] = {
      {"another edition",
       [this, second_site] { File(pe_fixture::Executable(second_site), "Game.EXE"); }, "executable",
       "fail", "holds 0x55"},
      {"an image smaller than its sites",
       [this, second_site] { File(pe_fixture::Executable(0, 0x10000), "Game.EXE"); }, "executable",
       "fail", "image ends before game address"},
      {"no executable", [this, second_site] { fs::remove(folder_ / "Game.EXE"); }, "executable",
       "fail", "no .exe file"},
      {"not an executable", [this, second_site] { File("MZ", "Game.EXE"); }, "executable", "fail",
       "not a Windows executable"},
      {"empty executable", [this, second_site] { File("", "Game.EXE"); }, "executable", "fail",
       "empty"},
      {"no plug-in", [this, second_site] { fs::remove(folder_ / "harlequinox.asi"); }, "plugin",
       "fail", "not in the folder"},
      {"other release", [this, second_site] { File(PluginBytes(9, 8, 7), "harlequinox.asi"); },
       "plugin", "warn", "version 9.8.7"},
      {"no loader", [this, second_site] { fs::remove(folder_ / "loader.dll"); }, "loader", "warn",
       "a guess"},
      {"no data folder", [this, second_site] { fs::remove_all(folder_ / "harlequinox"); },
       "data folder", "fail", "every feature is off"},
      {"default file to come",
       [this, second_site] { fs::remove(folder_ / "harlequinox/config.cfg"); }, "config", "ok",
       "writes the default file"},
      {"cutscene groups to come",
       [this, second_site] { File("PedRandomizer = true\n", "harlequinox/config.cfg"); },
       "cutscene models", "warn", "keep their own models"},
      {"cutscene groups",
       [this, second_site] {
         File("CutsceneRandomizer = true\n", "harlequinox/config.cfg");
         File("cgona\nnosuchname\n", "harlequinox/CutsceneModels.txt");
       },
       "cutscene models", "warn", "CutsceneModels.txt:2:"},
      {"a config warning", [this, second_site] { File("Slot = 12\n", "harlequinox/config.cfg"); },
       "config", "warn", "config.cfg:1:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Complete();
    c.spoil();
    const Outcome o = Run();
    std::string found;
    for (size_t at = 0; at < o.out.size();) {
      const size_t end = o.out.find('\n', at);
      const std::string line = o.out.substr(at, end - at);
      if (line.rfind(std::string(c.status) + " ", 0) == 0 &&
          Has(line, " " + std::string(c.check) + ": "))
        found = line;
      at = end + 1;
    }
    EXPECT_TRUE(Has(found, c.says)) << o.out;
    const bool fails = std::string(c.status) == "fail";
    EXPECT_EQ(o.status, fails ? 1 : 0) << o.out;
    EXPECT_TRUE(Has(o.out, fails ? "Harlequinox will not run: " : "Harlequinox will run."))
        << o.out;
  }
}

TEST_F(Doctor, AFolderThatCannotBeReadOrAWrongCommandLine) {
  EXPECT_EQ(Harlequinox({"doctor", (folder_ / "missing").string()}).status, 1);
  EXPECT_EQ(Harlequinox({"doctor", "a", "b"}).status, 2);
  EXPECT_EQ(Harlequinox({"doctor", "--frobnicate"}).status, 2);
}

}  // namespace
