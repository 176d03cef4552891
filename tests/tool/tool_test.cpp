// The companion tool, run as a player runs it: a subprocess with its own
// standard output and error.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../tools/harlequinox/quoting.h"
#include "../common/default_file_values.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using tool_test::FileBytes;
using tool_test::Outcome;

class Tool : public tool_test::ToolRunner {};

// The value that `"name": ` is followed by in the tool's JSON, up to the end
// of its line (without a separating comma).
std::string JsonValue(const std::string& json, const std::string& name) {
  const std::string label = "\"" + name + "\": ";
  const size_t at = json.find(label);
  if (at == std::string::npos) return "(missing)";
  const size_t begin = at + label.size();
  std::string value = json.substr(begin, json.find('\n', begin) - begin);
  if (value.ends_with(',')) value.pop_back();
  return value;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
    lines.push_back(text.substr(begin, end - begin));
  if (begin < text.size()) lines.push_back(text.substr(begin));
  return lines;
}

uint32_t Fnv1a(const std::string& bytes) {
  uint32_t h = 0x811C9DC5u;
  for (unsigned char b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

struct EdgeCase {
  std::string file;
  std::vector<std::pair<std::string, std::string>> expected;  // name, JSON value
};

TEST_F(Tool, ConfigJsonFollowsTheReadingRules) {
  const std::vector<EdgeCase> cases = {
      {"AllowTearGas = false # true\n", {{"AllowTearGas", "true"}}},
      {"TrafficRandomizer = true\nTrafficRandomizer = True\n", {{"TrafficRandomizer", "false"}}},
      {"Autosave = true\n# Autosave\n", {{"Autosave", "false"}}},
      {"Slot = 3\nSlot = 0\n", {{"Slot", "8"}}},
      {"Slot = 3\nSlot = 9\n", {{"Slot", "8"}}},
      {"Slot = 3\nSlot = -3\n", {{"Slot", "8"}}},
      {"Slot = 5 6\n", {{"Slot", "5"}}},
      {"Slot = 3\nSlot = eight\n", {{"Slot", "3"}}},
      {"ForcedMission = 5\nForcedMission=3\n", {{"ForcedMission", "5"}}},
      {"ForcedVehicleID = 236\n", {{"ForcedVehicleID", "236"}, {"ForcedVehicleSet", "true"}}},
      {"ForcedVehicleID = 237\n", {{"ForcedVehicleID", "237"}, {"ForcedVehicleSet", "false"}}},
      {"ForcedVehicleID = 129\n", {{"ForcedVehicleID", "129"}, {"ForcedVehicleSet", "false"}}},
      {"ForcedVehicleID = 200\nForcedVehicleID = 0\n",
       {{"ForcedVehicleID", "0"}, {"ForcedVehicleSet", "true"}}},
      {"MissionCustomSeed = \"\"\n",
       {{"MissionCustomSeed", "\"\""}, {"MissionCustomSeedSet", "false"}}},
      {"MissionCustomSeed = \"0\"\n",
       {{"MissionCustomSeed", "\"0\""}, {"MissionCustomSeedSet", "true"}}},
      {"RandomizeRCVehicles = true EnableRC\n",
       {{"RandomizeRCVehicles", "true"}, {"EnableRC", "true"}}},
      {"PickupsCustomSeed = abc\r\n",
       {{"PickupsCustomSeed", "\"PickupsCustomSeed = abc\""}, {"PickupsCustomSeedSet", "true"}}},
  };
  for (const EdgeCase& c : cases) {
    const Outcome run = Harlequinox({"config", File(c.file), "--json"});
    ASSERT_EQ(run.status, 0) << c.file << run.err;
    for (const auto& [name, value] : c.expected)
      EXPECT_EQ(JsonValue(run.out, name), value) << c.file << name;
  }
}

TEST_F(Tool, DefaultConfigIsTheDefaultTextAndReadsAsTheDefaultColumn) {
  const Outcome text = Harlequinox({"default-config"});
  ASSERT_EQ(text.status, 0);
  EXPECT_EQ(text.out.size(), 4402u);
  EXPECT_EQ(Fnv1a(text.out), 0x569A6CDAu);  // the shipped text, LF line ends, no final one
  EXPECT_EQ(text.err, "");

  const Outcome json = Harlequinox({"config", File(text.out), "--json"});
  ASSERT_EQ(json.status, 0);
  EXPECT_EQ(json.err, "") << "the default file needs no warning";
  size_t previous = 0;
  for (const ExpectedSetting& e : kDefaultFileValues) {
    EXPECT_EQ(JsonValue(json.out, std::string(e.name)), e.json) << e.name;
    const size_t at = json.out.find("\"" + std::string(e.name) + "\":");
    EXPECT_GT(at, previous) << e.name << " out of table order";
    previous = at;
  }
  EXPECT_EQ(json.out.substr(0, 17), "{\n  \"settings\": {");
  for (const char* derived : {"ForcedVehicleSet", "MissionCustomSeedSet", "PickupsCustomSeedSet"})
    EXPECT_EQ(JsonValue(json.out, derived), "false");
  EXPECT_GT(json.out.find("\"derived\": {"), previous);
}

TEST_F(Tool, PlainOutputListsEverySettingThenTheDerivedOnes) {
  const Outcome run = Harlequinox({"config", File("Slot = 5\nMissionCustomSeed = \"s\"\n")});
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 66u + 1 + 3);
  for (size_t i = 0; i < kDefaultFileValues.size(); ++i)
    EXPECT_TRUE(lines[i].starts_with(std::string(kDefaultFileValues[i].name) + " = ")) << lines[i];
  EXPECT_EQ(lines[0], "DisableReplays = false");
  EXPECT_EQ(lines[65], "Slot = 5");
  EXPECT_NE(run.out.find("\nMissionCustomSeed = \"s\"\n"), std::string::npos);
  EXPECT_EQ(lines[66], "# derived");
  EXPECT_EQ(lines[67], "ForcedVehicleSet = false");
  EXPECT_EQ(lines[68], "MissionCustomSeedSet = true");
  EXPECT_EQ(lines[69], "PickupsCustomSeedSet = false");
}

TEST_F(Tool, WarnsAboutLinesThePlugInReadsDifferently) {
  const std::string path = File(
      "# my settings\n"             // 1: nothing to say
      "TraficRandomizer = true\n"   // 2
      "TrafficRandomizer = True\n"  // 3
      "Slot=8\n"                    // 4
      "Slot = 12\n"                 // 5
      "ForcedVehicleID = 300\n"     // 6
      "ForcedVehicleID = 0\n"       // 7: 0 is "off", nothing to say
      "ForcedVehicleID = 200\n"     // 8: a vehicle is forced
      "ForcedVehicleID = 0\n"       // 9: ...which no longer forces it
      "AllowTearGas = false\n"      // 10
      "  # AllowTearGas = true\n"   // 11: the last line naming it
      "ForcedMission = 80\n"        // 12
      "Foo = 3\n"                   // 13: nothing close to suggest
      "enablecars = true\n"         // 14
      "Slot = 4");                  // 15: fine
  const Outcome run = Harlequinox({"config", path});
  EXPECT_EQ(run.status, 0) << "warnings do not fail the command";
  const std::vector<std::pair<int, std::string>> expected = {
      {2,
       "\"TraficRandomizer\" is not a setting; the line sets nothing; "
       "did you mean \"TrafficRandomizer\"?"},
      {3, "\"TrafficRandomizer\" reads as false"},
      {4, "\"Slot\" takes no number from this line"},
      {5, "\"Slot\" = 12 is not a save slot (1 to 8) and reads as 8"},
      {6, "\"ForcedVehicleID\" = 300 is not a vehicle model"},
      {9, "\"ForcedVehicleID\" = 0 is not a vehicle model (130 to 236): no vehicle is forced"},
      {11, "starts with \"#\" but still sets \"AllowTearGas\" (to true)"},
      {12, "\"ForcedMission\" = 80 is not a mission"},
      {13, "\"Foo\" is not a setting; the line sets nothing"},
      {14, "\"enablecars\" is not a setting; the line sets nothing; did you mean \"EnableCars\"?"},
  };
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), expected.size()) << run.err;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string prefix = path + ":" + std::to_string(expected[i].first) + ": ";
    EXPECT_TRUE(lines[i].starts_with(prefix)) << lines[i];
    EXPECT_NE(lines[i].find(expected[i].second), std::string::npos) << lines[i];
  }
  EXPECT_EQ(lines[8], path + ":13: \"Foo\" is not a setting; the line sets nothing");
  EXPECT_NE(run.out.find("\nSlot = 4\n"), std::string::npos);
}

// Settings that depend on others are judged by the values the whole file
// leaves, on the last line that names the key; the exit status stays 0.
TEST_F(Tool, WarnsAboutTrafficSettingsThatCannotTakeEffect) {
  struct Case {
    const char* text;
    std::vector<std::pair<int, std::string>> expected;
  };
  const std::string no_kinds =
      "\"TrafficRandomizer\" is on, but every Enable key for traffic is off: traffic has no kind "
      "of vehicle to choose from";
  const char* all_off =
      "EnableCars = false\nEnableBikes = false\nEnableRC = false\nEnableBoats = false\n"
      "EnableHelis = false\nEnableDeadDodo = false\nEnableAirTrain = false\n";
  const Case cases[] = {
      // Every kind off (as a file without Enable lines leaves them): the
      // warning goes on the last line naming the key.
      {"TrafficRandomizer = true\nTrafficRandomizer = true\n", {{2, no_kinds}}},
      {nullptr, {{9, no_kinds}}},
      // One kind left on, or traffic off: nothing to say about kinds.
      {"TrafficRandomizer = true\nEnableAirTrain = true\n", {}},
      {"TrafficRandomizer = false\n", {}},
      // Police cars and roadblocks without traffic.
      {"RandomizeScriptedCopCars = true\nRandomizeRoadblocks = true\nRandomizeRoadblocks = true\n"
       "TrafficRandomizer = false\n",
       {{1, "\"RandomizeScriptedCopCars\" has no effect while \"TrafficRandomizer\" is off"},
        {3, "\"RandomizeRoadblocks\" has no effect while \"TrafficRandomizer\" is off"}}},
      {"RandomizeScriptedCopCars = true\nRandomizeRoadblocks = true\nTrafficRandomizer = true\n"
       "EnableCars = true\n",
       {}},
      {"RandomizeScriptedCopCars = false\nRandomizeRoadblocks = false\n", {}},
      // Forcing stops with 0 or any value that is not a vehicle model.
      {"ForcedVehicleID = 130\nForcedVehicleID = 236\n", {}},
      {"ForcedVehicleID = 200\nForcedVehicleID = -5\n",
       {{2, "\"ForcedVehicleID\" = -5 is not a vehicle model (130 to 236): no vehicle is forced"}}},
  };
  std::string with_all_off =
      std::string("TrafficRandomizer = true\n") + all_off + "TrafficRandomizer = true\n";
  for (const Case& c : cases) {
    const std::string text = c.text != nullptr ? c.text : with_all_off;
    const std::string path = File(text);
    const Outcome run = Harlequinox({"config", path});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), c.expected.size()) << text << run.err;
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i],
                path + ":" + std::to_string(c.expected[i].first) + ": " + c.expected[i].second);
  }
}

// Only a comment that gives the setting its final value is reported; one
// that names an integer key without a number sets nothing.
TEST_F(Tool, ACommentNamingAnIntegerKeyWithoutANumberSetsNothing) {
  const std::string path = File(
      "Slot = 3\n"                           // 1
      "# Slot is the save slot\n"            // 2: sets nothing
      "# ForcedMission 5 picks a mission\n"  // 3: sets 5
      "ForcedMission = none\n");             // 4: sets nothing either
  const Outcome run = Harlequinox({"config", path});
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\nSlot = 3\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nForcedMission = 5\n"), std::string::npos) << run.out;
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_TRUE(lines[0].starts_with(path + ":3: this line starts with \"#\" but still sets "
                                          "\"ForcedMission\" (to 5)"))
      << lines[0];
  EXPECT_TRUE(lines[1].starts_with(path + ":4: \"ForcedMission\" takes no number")) << lines[1];
}

TEST_F(Tool, JsonTextsKeepCharactersAndEscapeOtherBytes) {
  // A value never holds a quote (quotes delimit it), so the escaping of one
  // is seen on the function the tool prints with.
  EXPECT_EQ(QuotedText("a\"b\\c\x01\x7F\xE9~ "), R"("a\"b\\c\u0001\u007F\u00E9~ ")");
  const struct {
    const char* bytes;
    const char* shown;
  } cases[] = {
      {"caf\xC3\xA9 \xE3\x82\xB2 \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE3\x82\xB2 \xF0\x9F\x98\x80\""},
      {"\xC2\xA0", "\"\xC2\xA0\""},                 // the first character kept
      {"\xC2\x85", R"("\u00C2\u0085")"},            // a control character
      {"caf\xE9", R"("caf\u00E9")"},                // Latin-1, not UTF-8
      {"\xE3\x82", R"("\u00E3\u0082")"},            // a character cut short
      {"\xC0\xAF", R"("\u00C0\u00AF")"},            // an overlong "/"
      {"\xED\xA0\x80", R"("\u00ED\u00A0\u0080")"},  // half a surrogate pair
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedText(c.bytes), c.shown) << c.shown;
  const Outcome run = Harlequinox(
      {"config", File("MissionCustomSeed = \"back\\slash\ttab\x01\xFF caf\xC3\xA9\"\n"), "--json"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(JsonValue(run.out, "MissionCustomSeed"),
            "\"back\\\\slash\\u0009tab\\u0001\\u00FF caf\xC3\xA9\"");
}

TEST_F(Tool, ExitStatusesAndHelp) {
  const std::string missing = (folder_ / "no-such.cfg").string();
  const Outcome absent = Harlequinox({"config", missing});
  EXPECT_EQ(absent.status, 1);
  EXPECT_NE(absent.err.find(missing), std::string::npos) << absent.err;
  EXPECT_EQ(absent.out, "");
  EXPECT_EQ(Harlequinox({"config", folder_.string()}).status, 1) << "a folder is not a file";

  const std::string file = File("");
  for (const std::vector<std::string>& usage : std::vector<std::vector<std::string>>{
           {},
           {"frobnicate"},
           {"config"},
           {"config", "--jsn", file},
           {"config", file, file},
           {"default-config", "extra"},
       }) {
    const Outcome run = Harlequinox(usage);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(usage);
    EXPECT_NE(run.err.find("usage: harlequinox"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }

  const Outcome top = Harlequinox({"--help"});
  EXPECT_EQ(top.status, 0);
  EXPECT_NE(top.out.find("config "), std::string::npos);
  EXPECT_NE(top.out.find("default-config "), std::string::npos);
  for (const char* command : {"config", "default-config"}) {
    const Outcome help = Harlequinox({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find(std::string("usage: harlequinox ") + command), std::string::npos);
    EXPECT_EQ(help.err, "");
  }
  EXPECT_EQ(Harlequinox({"config", file}).status, 0);
}

}  // namespace
