// The companion tool, run as a player runs it: a subprocess with its own
// standard output and error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../tools/harlequinox/quoting.h"
#include "../common/default_file_values.h"
#include "frame/config_reader.h"
#include "hqx_version.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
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
  // The shipped text with CR LF line ends, as the plug-in writes it, and no
  // final line end (the text's own size and checksum are held by the
  // reader's unit test).
  EXPECT_EQ(text.out, WithFileLineEnds(DefaultConfigText));
  EXPECT_FALSE(text.out.ends_with('\n')) << "no line end after the last line";
  EXPECT_EQ(text.err, "");

  // Every config.cfg the tool writes has these bytes for these settings.
  const std::string shared = Harlequinox({"share", File(text.out, "default.cfg")}).out;
  const std::string code = shared.substr(0, shared.find('\n'));
  EXPECT_EQ(Harlequinox({"unshare", code}).out, text.out);
  const std::string written = (folder_ / "unshared.cfg").string();
  ASSERT_EQ(Harlequinox({"unshare", code, "--output", written}).status, 0);
  EXPECT_EQ(FileBytes(written), text.out);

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
  const size_t keys = SettingKeys.size();
  ASSERT_EQ(lines.size(), keys + 1 + DerivedSettings.size());
  ASSERT_EQ(kDefaultFileValues.size(), keys) << "tests/common/default_file_values.h lacks keys";
  for (size_t i = 0; i < keys; ++i)
    EXPECT_TRUE(lines[i].starts_with(std::string(kDefaultFileValues[i].name) + " = ")) << lines[i];
  EXPECT_EQ(lines[0], "DisableReplays = false");
  EXPECT_NE(std::find(lines.begin(), lines.begin() + keys, "Slot = 5"), lines.begin() + keys);
  EXPECT_NE(run.out.find("\nMissionCustomSeed = \"s\"\n"), std::string::npos);
  EXPECT_EQ(lines[keys], "# derived");
  EXPECT_EQ(lines[keys + 1], "ForcedVehicleSet = false");
  EXPECT_EQ(lines[keys + 2], "MissionCustomSeedSet = true");
  EXPECT_EQ(lines[keys + 3], "PickupsCustomSeedSet = false");
}

TEST_F(Tool, WarnsAboutLinesThePlugInReadsDifferently) {
  const std::string path = File(
      "# my settings\n"             // 1: nothing to say
      "TraficRandomizer = true\n"   // 2
      "TrafficRandomizer = True\n"  // 3
      "Slot=8\n"                    // 4
      "Slot = 12\n"                 // 5
      "ForcedVehicleID = 300\n"     // 6
      "ForcedVehicleID = 0\n"       // 7: 0 is "off", but this undoes line 6
      "ForcedVehicleID = 200\n"     // 8: a vehicle is forced, undoing line 7
      "ForcedVehicleID = 0\n"       // 9: ...which no longer forces it
      "AllowTearGas = false\n"      // 10
      "  # AllowTearGas = true\n"   // 11: the last line naming it
      "ForcedMission = 80\n"        // 12
      "Foo = 3\n"                   // 13: nothing close to suggest
      "enablecars = true\n"         // 14
      "Slot = 4");                  // 15: undoes line 5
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
      {7, "this line sets \"ForcedVehicleID\" to 0, though line 6 set it to 300"},
      {8, "this line sets \"ForcedVehicleID\" to 200, though line 7 set it to 0"},
      {9, "\"ForcedVehicleID\" = 0 is not a vehicle model (130 to 236): no vehicle is forced"},
      {11, "starts with \"#\" but still sets \"AllowTearGas\" (to true)"},
      {12, "\"ForcedMission\" = 80 is not a mission"},
      {13, "\"Foo\" is not a setting; the line sets nothing"},
      {14, "\"enablecars\" is not a setting; the line sets nothing; did you mean \"EnableCars\"?"},
      {15, "this line sets \"Slot\" to 4, though line 5 set it to 8"},
  };
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), expected.size()) << run.err;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string prefix = path + ":" + std::to_string(expected[i].first) + ": ";
    EXPECT_TRUE(lines[i].starts_with(prefix)) << lines[i];
    EXPECT_NE(lines[i].find(expected[i].second), std::string::npos) << lines[i];
  }
  EXPECT_EQ(lines[10], path + ":13: \"Foo\" is not a setting; the line sets nothing");
  EXPECT_NE(run.out.find("\nSlot = 4\n"), std::string::npos);
}

// The mistakes that cost a race: a switch that looks on but reads off (or
// the reverse), and seed texts that hold more, or other, than they seem to.
TEST_F(Tool, WarnsAboutSwitchesAndTextsThatReadOtherwiseThanTheyLook) {
  const auto reads_false = [](const std::string& key, const std::string& word) {
    return "\"" + key + "\" reads as false: only the word \"true\" switches a setting on, \"" +
           word + "\" does not; write \"" + key + " = true\"";
  };
  const auto misspelt = [](const std::string& key, const std::string& word) {
    return "\"" + key + "\" reads as false: \"" + word + "\" is not \"true\", so the setting is " +
           "off; write \"" + key + " = true\"";
  };
  const auto reads_true = [](const std::string& key, const std::string& word) {
    return "\"" + key + "\" reads as true: the line holds \"true\" as well as \"" + word +
           "\", and \"true\" anywhere on a line switches it on, even after \"#\"; to switch it " +
           "off, write \"" + key + " = false\" with no \"true\" on the line";
  };
  const std::string curly =
      "this line has typographic quotes (\xE2\x80\x9C or \xE2\x80\x9D), as a word processor or "
      "phone types them; the plug-in does not take them for quotes, so \"MissionCustomSeed\" "
      "reads as ";
  // The earlier line was most likely added, and this one left as the
  // default file has it: this one is the line to change.
  const auto empty_seed = [](const std::string& key, const std::string& given,
                             const std::string& effect, const std::string& advice) {
    return "an empty \"" + key + "\" does not mean a random seed here: " + given +
           " already gave it a text, and once a seed text is given the plug-in keeps a custom " +
           "seed to the end of the file, so the empty text is the seed (" + effect + "); " + advice;
  };
  const struct {
    std::string line;
    std::string warning;  // empty: none
    int at = 1;           // the line warned about
  } cases[] = {
      {"Autosave = yes", reads_false("Autosave", "yes")},
      {"Autosave = on # every mission", reads_false("Autosave", "on")},
      {"Autosave=1", reads_false("Autosave", "1")},
      {"Autosave: Enabled", reads_false("Autosave", "Enabled")},
      {"Autosave = \"yes\"", reads_false("Autosave", "yes")},
      {"Autosave = ture", misspelt("Autosave", "ture")},
      {"Autosave = treu", misspelt("Autosave", "treu")},
      {"Autosave = tru", misspelt("Autosave", "tru")},
      {"Autosave = false", ""},
      {"Autosave = off # on later", ""},
      {"CutsceneRandomizer = \"false\" # true later", reads_true("CutsceneRandomizer", "false")},
      {"CutsceneRandomizer = no, true is too much", reads_true("CutsceneRandomizer", "no")},
      {"CutsceneRandomizer = true", ""},
      {"CutsceneRandomizer = true # false alarms are rare", ""},  // says true, reads true
      // A comment that names a key has a warning of its own when it is the
      // last to name it.
      {"# CutsceneRandomizer = yes\nCutsceneRandomizer = true", ""},
      {"MissionCustomSeed = race day",
       "\"MissionCustomSeed\" has no double quotes on this line, so its text is the whole line, "
       "\"MissionCustomSeed = race day\"; put the text in double quotes: MissionCustomSeed = "
       "\"race day\""},
      {"PickupsCustomSeed =",
       "\"PickupsCustomSeed\" has no double quotes on this line, so its text is the whole line, "
       "\"PickupsCustomSeed =\"; for a random seed write PickupsCustomSeed = \"\""},
      {"EnableCars = true # MissionCustomSeed",
       "this line names \"MissionCustomSeed\" and has no double quotes, so the whole line becomes "
       "its text, \"EnableCars = true # MissionCustomSeed\"; take the key's name out of this "
       "line"},
      {"MissionCustomSeed = \xE2\x80\x9Crace\xE2\x80\x9D",
       curly + "\"MissionCustomSeed = \xE2\x80\x9Crace\xE2\x80\x9D\"; type the quotes again as "
               "plain double quotes (\")"},
      {"MissionCustomSeed = \"\xE2\x80\x9Drace\xE2\x80\x9D\"",
       curly + "\"\xE2\x80\x9Drace\xE2\x80\x9D\"; type the quotes again as "
               "plain double quotes (\")"},
      {"MissionCustomSeed = \x93race\x94",  // the Windows Western code page's quotes
       curly + "\"MissionCustomSeed = \\u0093race\\u0094\"; type the quotes again as plain "
               "double quotes (\")"},
      {"MissionCustomSeed = \"caf\xC3\xA9 \xC4\x93\"", ""},  // letters, not quotes
      {"MissionCustomSeed = \"Slot 3\"",
       "the text of \"MissionCustomSeed\", \"Slot 3\", holds the key name \"Slot\", so this line "
       "sets \"Slot\" too (to 3): every line that names a key sets it; choose a text without a "
       "key's name"},
      {"MissionCustomSeed = \"Autosave on\"",
       "the text of \"MissionCustomSeed\", \"Autosave on\", holds the key name \"Autosave\", so "
       "this line sets \"Autosave\" too (to false): every line that names a key sets it; choose a "
       "text without a key's name"},
      {"MissionCustomSeed = \"the Slot\"", ""},  // no number: the slot stays as it was
      {"MissionCustomSeed = \"race\"", ""},
      // An empty text after a given one is not the random seed it looks like.
      {"MissionCustomSeed = \"race 1\"\nMissionCustomSeed = \"\"",
       empty_seed("MissionCustomSeed", "line 1", "the same mission order in every new game",
                  "change this line to the text you want, such as MissionCustomSeed = \"race 1\" "
                  "for the text of line 1"),
       2},
      // No example where the earlier text would not read back as itself.
      {"MissionCustomSeed = \"Slot\"\nMissionCustomSeed = \"\"",
       empty_seed("MissionCustomSeed", "line 1", "the same mission order in every new game",
                  "change this line to the text you want"),
       2},
      {"# PickupsCustomSeed = \"old\"\n\nPickupsCustomSeed = \"\" # random",
       empty_seed("PickupsCustomSeed", "line 1, though it starts with \"#\",",
                  "the same pickups every game",
                  "for a random seed, take \"PickupsCustomSeed\" out of line 1 (\"#\" does not "
                  "keep a line from setting a key); for a seed text, change this line to the text "
                  "you want"),
       3},
      {"MissionCustomSeed = \"\"\nMissionCustomSeed = \"\"", ""},
      {"PickupsCustomSeed = \"a\"\nMissionCustomSeed = \"\"", ""},  // each text its own
      // An empty text in a comment has the comment's warning alone.
      {"MissionCustomSeed = \"a\"\n# MissionCustomSeed = \"\"",
       "this line starts with \"#\" but still sets \"MissionCustomSeed\" (to \"\"): every line "
       "that names a key sets it, and this is the last one",
       2},
  };
  for (const auto& c : cases) {
    const std::string path = File(c.line + "\n");
    const Outcome run = Harlequinox({"config", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              c.warning.empty() ? "" : path + ":" + std::to_string(c.at) + ": " + c.warning + "\n")
        << c.line;
  }
}

// `text` (ASCII) as an editor saves it in UTF-16.
std::string Utf16(std::string_view text, bool big_endian, bool mark) {
  std::string out = mark ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : text) {
    out += big_endian ? '\0' : c;
    out += big_endian ? c : '\0';
  }
  return out;
}

std::string Replaced(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// Files as editors save them: where that makes the plug-in read them
// otherwise than the editor shows them, the first warning says so, and
// --strict fails; where it does not, nothing is said.
TEST_F(Tool, ConfigNamesHowAnEditorSavedTheFileFirst) {
  const std::string utf16 =
      "config.cfg is saved as UTF-16 (\"Unicode\" in some editors' list of encodings): the "
      "plug-in reads it as every feature off; save it as UTF-8 or ANSI";
  const std::string utf16_big =
      "config.cfg is saved as UTF-16 big-endian (\"Unicode\" in some editors' list of "
      "encodings): the plug-in reads it as every feature off; save it as UTF-8 or ANSI";
  const std::string mac =
      "config.cfg has old Mac line ends (CR only): the plug-in reads the whole file as one line, "
      "so every switch it names takes the same value; change its line ends to Windows ones (CR "
      "LF) in your editor, or delete the file to get the default one at the next start";
  const std::string one_mac_line =
      "config.cfg has an old Mac line end (CR only) inside this line: an editor shows a line end "
      "there, but the plug-in reads on to the next line end of the file as one line; change the "
      "line ends to Windows ones (CR LF) in your editor";
  const std::string zero =
      "config.cfg holds zero bytes (NUL), the first on this line, which editors do not show or "
      "show as blanks: a key name, a \"true\", a number or a text with one inside reads "
      "otherwise than it looks; type the lines that hold them again, or delete the file to get "
      "the default one at the next start";
  const std::string mark =
      "config.cfg starts with a UTF-8 byte-order mark (three bytes an editor saves before the "
      "text and does not show), and the plug-in reads them as part of line 1, so that line reads "
      "otherwise than it looks; start the file with a line that names no key, such as a blank "
      "line, or save it as UTF-8 without the mark";
  const std::string defaults(DefaultConfigText);
  const struct {
    const char* what;
    std::string bytes;
    int line;            // of the first warning; 0: no warning at all
    std::string first;   // the first warning
    bool alone = false;  // and no other
  } cases[] = {
      {"UTF-16 with a mark", Utf16(defaults, false, true), 1, utf16, true},
      {"UTF-16 big-endian with a mark", Utf16(defaults, true, true), 1, utf16_big, true},
      {"UTF-16 without a mark", Utf16(defaults, false, false), 1, utf16, true},
      {"UTF-16 big-endian without a mark", Utf16("Autosave = true\r\n", true, false), 1, utf16_big,
       true},
      {"CR line ends", Replaced(defaults, '\n', '\r'), 1, mac},
      {"one CR line end among LF",
       "Autosave = true\nPizzaBoy = false\rCutsceneRandomizer = true\nSlot = 3\n", 2, one_mac_line},
      {"a CR that changes nothing", "Autosave = true\r", 0, ""},
      {"a zero byte inside \"true\"", "Slot = 3\nAutosave = tr\0ue\n"s, 2, zero},
      {"a zero byte before a number",
       "Slot = \0"
       "3\n"s,
       1, zero},
      {"a zero byte inside a text", "MissionCustomSeed = \"race\0\"\n"s, 1, zero, true},
      {"zero bytes that change nothing", "# \0\0\nAutosave = true \0\n"s, 0, ""},
      {"a byte-order mark before an unquoted text",
       "\xEF\xBB\xBF"
       "MissionCustomSeed = race\nAutosave = true\n",
       1, mark},
      // The mark before a line that reads the same with or without it: the
      // warnings are about the line as an editor shows it.
      {"a byte-order mark before a comment", "\xEF\xBB\xBF# settings\nAutosave = true\n", 0, ""},
      {"a byte-order mark before a misspelt key",
       "\xEF\xBB\xBF"
       "Autosav = true\n",
       1, "\"Autosav\" is not a setting; the line sets nothing; did you mean \"Autosave\"?", true},
      {"a byte-order mark before a comment that sets a key", "\xEF\xBB\xBF# Autosave = true\n", 1,
       "this line starts with \"#\" but still sets \"Autosave\" (to true): every line that names "
       "a key sets it, and this is the last one",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = File(c.bytes);
    const Outcome run = Harlequinox({"config", path});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.err);
    if (c.line == 0) {
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(Harlequinox({"config", path, "--strict"}).status, 0);
      continue;
    }
    EXPECT_EQ(lines.empty() ? "(no warning)" : lines[0],
              path + ":" + std::to_string(c.line) + ": " + c.first);
    if (c.alone) {
      EXPECT_EQ(lines.size(), 1u) << run.err;
    }
    EXPECT_EQ(Harlequinox({"config", path, "--strict"}).status, 1);
    const Outcome json = Harlequinox({"config", path, "--json"});
    EXPECT_NE(json.out.find("\"warnings\": [\n    {\"line\": " + std::to_string(c.line) +
                            ", \"message\": " + QuotedText(c.first) + ", \"count\": "),
              std::string::npos)
        << json.out;
  }
}

// Two lines that disagree about a setting: the later one wins, so it is the
// one warned about, naming the line it undoes.
TEST_F(Tool, WarnsWhereALaterLineUndoesAnEarlierOne) {
  const auto undoes = [](const std::string& key, const std::string& value, int earlier,
                         const std::string& earlier_value) {
    return "this line sets \"" + key + "\" to " + value + ", though line " +
           std::to_string(earlier) + " set it to " + earlier_value +
           ": the last line that names a key wins; delete the line you do not mean";
  };
  const struct {
    std::string text;
    std::vector<std::pair<int, std::string>> expected;
  } cases[] = {
      {"PizzaBoy = true\nPizzaBoy = false", {{2, undoes("PizzaBoy", "false", 1, "true")}}},
      {"Slot = 3\n\nSlot = 5", {{3, undoes("Slot", "5", 1, "3")}}},
      {"ForcedMission = 5\nForcedMission = 0", {{2, undoes("ForcedMission", "0", 1, "5")}}},
      {"MissionCustomSeed = \"a\"\nMissionCustomSeed = \"b\"",
       {{2, undoes("MissionCustomSeed", "\"b\"", 1, "\"a\"")}}},
      // The nearest earlier line is named; a key set in passing counts.
      {"Autosave = true\nAutosave = true\nAutosave = false",
       {{3, undoes("Autosave", "false", 2, "true")}}},
      {"EnableRC = false\nRandomizeRCVehicles = true EnableRC",
       {{2, undoes("EnableRC", "true", 1, "false")}}},
      // Lines that agree, lines that set nothing, and comments, which the
      // player does not take for settings (the last of them has its own
      // warning).
      {"PizzaBoy = true\nPizzaBoy = true # again", {}},
      {"Slot = 3\nSlot = eight",
       {{2,
         "\"Slot\" takes no number from this line (write \"Slot = 8\", with blanks around "
         "\"=\"); it stays 3"}}},
      {"# PizzaBoy = false\nPizzaBoy = true", {}},
      {"PizzaBoy = true\n# PizzaBoy off for now\nPizzaBoy = true", {}},
      // A line with a warning about the key says enough.
      {"PizzaBoy = true\nPizzaBoy = True",
       {{2, "\"PizzaBoy\" reads as false: only \"true\" in lower case switches it on"}}},
  };
  for (const auto& c : cases) {
    const std::string path = File(c.text + "\n");
    const Outcome run = Harlequinox({"config", path});
    EXPECT_EQ(run.status, 0);
    std::string expected;
    for (const auto& [line, message] : c.expected)
      expected += path + ":" + std::to_string(line) + ": " + message + "\n";
    EXPECT_EQ(run.err, expected) << c.text;
  }
}

// Quotes forgotten around a text that names another key: the player hears
// of both, since putting the quotes in still leaves the other key set.
TEST_F(Tool, ConfigWarnsOfAKeyNameInAnUnquotedText) {
  const std::string path = File("MissionCustomSeed = Slot 3\n");
  const Outcome run = Harlequinox({"config", path});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            path +
                ":1: \"MissionCustomSeed\" has no double quotes on this line, so its text is the "
                "whole line, \"MissionCustomSeed = Slot 3\"; put the text in double quotes: "
                "MissionCustomSeed = \"Slot 3\"\n" +
                path +
                ":1: the text of \"MissionCustomSeed\", \"MissionCustomSeed = Slot 3\", holds the "
                "key name \"Slot\", so this line sets \"Slot\" too (to 3): every line that names a "
                "key sets it; choose a text without a key's name\n");
}

TEST_F(Tool, ConfigJsonCarriesTheWarningsAndStrictFailsOnThem) {
  const std::string warned = File("Autosave = yes\nSlot = 3\nMissionCustomSeed = a\"b\n");
  const Outcome json = Harlequinox({"config", warned, "--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_TRUE(json.out.ends_with(
      "  },\n  \"warnings\": [\n"
      "    {\"line\": 1, \"message\": \"\\\"Autosave\\\" reads as false: only the word "
      "\\\"true\\\" switches a setting on, \\\"yes\\\" does not; write \\\"Autosave = "
      "true\\\"\", \"count\": 1, \"lines\": [1]}\n  ]\n}\n"))
      << json.out;
  EXPECT_EQ(Lines(json.err).size(), 1u) << "the warnings stay on standard error too";

  const std::string clean = File("Autosave = true\n", "clean.cfg");
  EXPECT_TRUE(Harlequinox({"config", clean, "--json"}).out.ends_with("\"warnings\": []\n}\n"));
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"config", warned, "--strict"}, 1}, {{"config", "--strict", warned, "--json"}, 1},
      {{"config", clean, "--strict"}, 0},  {{"config", warned}, 0},
      {{"share", warned, "--strict"}, 2},  // only config takes it
  };
  for (const auto& c : cases)
    EXPECT_EQ(Harlequinox(c.args).status, c.status) << testing::PrintToString(c.args);
}

// The same message on many lines is said once, with its count and the
// other lines, in text and in JSON, placed by its first line.
TEST_F(Tool, ConfigGroupsIdenticalWarnings) {
  std::string text = "Slot = 9\n";
  for (int i = 0; i < 8; ++i) text += "Autosave = True\n";
  text += "Slot = 0\nAutosave = True\nMisionRandomizer = true\nMisionRandomizer = true\n";
  const std::string path = File(text);
  const std::string autosave =
      "\"Autosave\" reads as false: only \"true\" in lower case switches it on";
  const std::string misspelt =
      "\"MisionRandomizer\" is not a setting; the line sets nothing; did you mean "
      "\"MissionRandomizer\"?";
  const Outcome plain = Harlequinox({"config", path});
  EXPECT_EQ(Lines(plain.err),
            (std::vector<std::string>{
                path + ":1: \"Slot\" = 9 is not a save slot (1 to 8) and reads as 8",
                path + ":2: " + autosave + " (and on 8 more lines: 3, 4, 5, 6, 7, ...)",
                path + ":10: \"Slot\" = 0 is not a save slot (1 to 8) and reads as 8",
                path + ":12: " + misspelt + " (and on line 13)"}))
      << plain.err;
  const Outcome json = Harlequinox({"config", path, "--json"});
  EXPECT_NE(json.out.find("{\"line\": 2, \"message\": " + QuotedText(autosave) +
                          ", \"count\": 9, \"lines\": [2, 3, 4, 5, 6, 7, 8, 9, 11]}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"count\": 2, \"lines\": [12, 13]}\n  ]"), std::string::npos);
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
      {"ForcedVehicleID = 130\nForcedVehicleID = 236\n",
       {{2,
         "this line sets \"ForcedVehicleID\" to 236, though line 1 set it to 130: the last line "
         "that names a key wins; delete the line you do not mean"}}},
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

// A path in a message reads as the player typed it, backslashes and all;
// only what a console cannot show is written \u00XX.
TEST_F(Tool, MessagesShowPathsAsTheCharactersTheyAre) {
  EXPECT_EQ(QuotedName("harlequinox\\config.cfg"), "\"harlequinox\\config.cfg\"");
  EXPECT_EQ(QuotedName("a\"b caf\xC3\xA9\t\xFF"), "\"a\"b caf\xC3\xA9\\u0009\\u00FF\"");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"config", "harlequinox\\config.cfg"},
       "harlequinox config: cannot read \"harlequinox\\config.cfg\": No such file or directory\n"},
      {{"config", "dossier\\caf\xC3\xA9\x01.cfg"},
       "harlequinox config: cannot read \"dossier\\caf\xC3\xA9\\u0001.cfg\": No such file or "
       "directory\n"},
      {{"doctor", "C:\\Games\\The Game"},
       "harlequinox doctor: cannot read the folder \"C:\\Games\\The Game\": No such file or "
       "directory\n"},
      {{"unshare", "HQX1-0000", "D:\\race.cfg"},
       "harlequinox unshare: more than one CODE: \"D:\\race.cfg\"\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = Harlequinox(c.args);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err) << testing::PrintToString(c.args);
  }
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
  // A wrong command line gets what is wrong and the synopsis, not the whole
  // help; a mistyped command, the nearest one.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } short_errors[] = {
      {{"config", "--jsn", file},
       "harlequinox config: unknown option --jsn\n"
       "usage: harlequinox config FILE [--json] [--strict]; see \"harlequinox config --help\"\n"},
      {{"cofnig", file},
       "harlequinox: unknown command \"cofnig\"; did you mean \"config\"?\n"
       "usage: harlequinox COMMAND [ARGUMENTS]; see \"harlequinox --help\" for the commands\n"},
      {{"unshar"},
       "harlequinox: unknown command \"unshar\"; did you mean \"unshare\"?\n"
       "usage: harlequinox COMMAND [ARGUMENTS]; see \"harlequinox --help\" for the commands\n"},
      {{"frobnicate"},
       "harlequinox: unknown command \"frobnicate\"\n"
       "usage: harlequinox COMMAND [ARGUMENTS]; see \"harlequinox --help\" for the commands\n"},
  };
  for (const auto& c : short_errors) {
    const Outcome run = Harlequinox(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
  }
  const Outcome version = Harlequinox({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "harlequinox " HQX_VERSION_TEXT "\n");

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

// The doctor warns when a file switches every feature off; a feature's own
// switch alone silences it, an option of a feature that is off does not.
TEST_F(Tool, DoctorCountsEveryFeatureSwitchOfTheTable) {
  fs::create_directories(folder_ / "harlequinox");
  const std::string off = "switches every feature off";
  for (const SettingKey& key : SettingKeys) {
    if (key.type != SettingType::kBoolean) continue;
    File(std::string(key.name) + " = true\n", "harlequinox/config.cfg");
    const Outcome run = Harlequinox({"doctor", folder_.string()});
    EXPECT_EQ(run.out.find(off) == std::string::npos, IsFeatureSwitch(key)) << key.name;
  }
  File("", "harlequinox/config.cfg");
  EXPECT_NE(Harlequinox({"doctor", folder_.string()}).out.find(off), std::string::npos);
}

}  // namespace
