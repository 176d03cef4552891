// The tool's "missions" and "save" commands, run as a player runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../common/seed_zero_order.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using tool_test::FileBytes;
using tool_test::Outcome;

// Runs the tool with lists of arguments and compares exit status, standard output and standard
// error. The status tells the outcomes apart: 0 for success, 1 when a named file cannot be read or
// gives no seed, 2 for wrong usage. Only seed 0 has a known order, kept in kSeedZeroOrder; for
// other seeds the tests name the same seed in two ways and expect equal output. Configs and saves
// are written by the tests themselves, with seed trailers built byte by byte.
std::string SeedZeroPlain() {
  std::string text = "seed 0\n";
  for (auto [m, r] : kSeedZeroOrder) text += std::to_string(m) + " -> " + std::to_string(r) + "\n";
  return text;
}

// Sixteen bytes: the eleven letters, one free byte, then the seed with its lowest byte first. Seed
// 12345 is 0x3039 and ends the trailer as 39 30 00 00.
std::string Trailer(uint32_t seed, char byte11 = '\0') {
  std::string t = "HARLEQUINOX";
  t += byte11;
  for (int i = 0; i < 4; ++i) t += static_cast<char>(seed >> (8 * i));
  return t;
}

class MissionsTool : public tool_test::ToolRunner {};

}  // namespace

TEST_F(MissionsTool, SeedZeroPrintsItsOrder) {
  const Outcome run = Harlequinox({"missions", "--seed", "0"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, SeedZeroPlain());
  EXPECT_EQ(run.err, "");
}

TEST_F(MissionsTool, JsonHoldsEveryEntryOfTheOrder) {
  const Outcome run = Harlequinox({"missions", "--json", "--seed", "0"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected = "{\n  \"seed\": 0,\n  \"order\": {\n";
  // Indexed by mission number, so 75 entries are needed to reach 74; entries 0 to 2 stay unused.
  std::vector<int> order(75);
  // JSON lists all missions from 3 to 74, while the table may leave some out. Those are expected
  // to map to themselves, so the identity is filled in first and the table laid over it.
  for (int m = 3; m <= 74; ++m) order[m] = m;
  for (auto [m, r] : kSeedZeroOrder) order[m] = r;
  for (int m = 3; m <= 74; ++m)
    expected +=
        "    \"" + std::to_string(m) + "\": " + std::to_string(order[m]) + (m < 74 ? ",\n" : "\n");
  expected += "  }\n}\n";
  EXPECT_EQ(run.out, expected);
}

// A negative seed n stands for 4294967296 + n, the same 32 bits read as unsigned: -1 gives
// 4294967295 and -123456789 gives 4171510507.
TEST_F(MissionsTool, ANegativeSeedIsItsUnsignedTwin) {
  for (auto [negative, unsigned_twin] : std::vector<std::pair<std::string, std::string>>{
           {"-1", "4294967295"}, {"-2147483648", "2147483648"}, {"-123456789", "4171510507"}}) {
    const Outcome a = Harlequinox({"missions", "--seed", negative});
    const Outcome b = Harlequinox({"missions", "--seed", unsigned_twin});
    EXPECT_EQ(a.status, 0) << negative << ": " << a.err;
    EXPECT_EQ(a.out, b.out) << negative;
    // Equal outputs alone would not show which form is printed; the heading must carry the
    // unsigned one.
    EXPECT_TRUE(a.out.starts_with("seed " + unsigned_twin + "\n")) << a.out;
  }
}

// A seed text gives the order of its FNV-1a hash: "abc" is 0x1A47E90B.
TEST_F(MissionsTool, SeedTextIsHashedAsTheCustomSeed) {
  const Outcome text = Harlequinox({"missions", "--seed-text", "abc"});
  // 440920331 is 0x1A47E90B in decimal.
  const Outcome number = Harlequinox({"missions", "--seed", "440920331"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_TRUE(text.out.starts_with("seed 440920331\n")) << text.out;
  EXPECT_EQ(text.out, number.out);
}

TEST_F(MissionsTool, ConfigTakesItsCustomSeed) {
  // The lines end in CRLF here. Neither the quotes nor the carriage return may get into the hashed
  // text, or the order would differ from that of plain "abc".
  const std::string config =
      File("MissionRandomizer = true\r\nMissionCustomSeed = \"abc\"\r\n", "config.cfg");
  const Outcome from_config = Harlequinox({"missions", "--config", config});
  const Outcome from_text = Harlequinox({"missions", "--seed-text", "abc"});
  EXPECT_EQ(from_config.status, 0) << from_config.err;
  EXPECT_EQ(from_config.out, from_text.out);
  EXPECT_EQ(from_config.err, "");
}

TEST_F(MissionsTool, ConfigWithoutCustomSeedSaysSo) {
  // An empty value counts as no seed at all. It must not be hashed into an order, and the message
  // names both the key and the file.
  const std::string config = File("MissionRandomizer = true\nMissionCustomSeed = \"\"\n", "c.cfg");
  const Outcome run = Harlequinox({"missions", "--config", config});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("sets no \"MissionCustomSeed\""), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(config), std::string::npos) << run.err;
}

TEST_F(MissionsTool, UnreadableConfigFails) {
  const Outcome run = Harlequinox({"missions", "--config", (folder_ / "none.cfg").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("none.cfg"), std::string::npos) << run.err;
}

TEST_F(MissionsTool, WrongUsageExitsWithTwo) {
  // The numbers sit just outside the accepted range: 4294967296 is one above the largest unsigned
  // 32-bit value, -2147483649 one below the smallest signed one. The twenty nines exceed 64 bits
  // as well, so a parser that wraps around would be caught. Signs, spaces and other notations are
  // refused rather than trimmed or half read.
  const std::vector<std::vector<std::string>> cases = {
      {"missions"},
      {"missions", "--json"},
      {"missions", "--seed"},
      {"missions", "--seed", "1", "--seed-text", "a"},
      {"missions", "--seed", "1", "--seed", "2"},
      {"missions", "--seed", "1", "--verbose"},
      {"missions", "--seed", "1", "extra"},
      {"missions", "--seed-text", ""},
      {"missions", "--seed", ""},
      {"missions", "--seed", "4294967296"},
      {"missions", "--seed", "99999999999999999999"},
      {"missions", "--seed", "-2147483649"},
      {"missions", "--seed", "-0"},
      {"missions", "--seed", "+5"},
      {"missions", "--seed", "0x10"},
      {"missions", "--seed", "1.5"},
      {"missions", "--seed", " 5"},
      {"missions", "--seed", "5 "},
      {"missions", "--seed", "-"},
      {"save"},
      {"save", "a", "b"},
      {"save", "--bogus", "a"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Outcome run = Harlequinox(args);
    // The brackets make empty arguments and stray spaces visible in a failure message.
    std::string shown;
    for (const std::string& a : args) shown += "[" + a + "]";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << shown;
  }
}

// A seed no config.cfg can give is no use for a race: refused, with why.
TEST_F(MissionsTool, ASeedTextNoFileCanCarryIsRefused) {
  const struct {
    const char* command;
    const char* text;
    const char* says;
  } cases[] = {
      {"missions", "say \"go\"",
       "--seed-text cannot hold a double quote (\"): in config.cfg a "
       "double quote ends the text of \"MissionCustomSeed\""},
      {"pickups", "\"", "a double quote ends the text of \"PickupsCustomSeed\""},
      {"missions", "two\nlines", "--seed-text cannot hold a line end"},
      {"pickups", "cr\r", "--seed-text cannot hold a line end"},
  };
  for (const auto& c : cases) {
    const Outcome run = Harlequinox({c.command, "--seed-text", c.text});
    EXPECT_EQ(run.status, 2) << c.text;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // The counterpart: bytes beyond ASCII, #, = and single quotes are all accepted, so the refusal
  // stays limited to double quotes and line ends.
  EXPECT_EQ(Harlequinox({"missions", "--seed-text", "caf\xC3\xA9 #3 = 'on'"}).status, 0);
}

TEST_F(MissionsTool, HelpGoesToStandardOutput) {
  for (const char* command : {"missions", "save"}) {
    const Outcome run = Harlequinox({command, "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with(std::string("usage: harlequinox ") + command)) << run.out;
  }
  const Outcome top = Harlequinox({"--help"});
  EXPECT_NE(top.out.find("  missions"), std::string::npos);
  EXPECT_NE(top.out.find("  save"), std::string::npos);
}

// A save game has several blocks; the last trailer in the file is the one
// the order comes from. Byte 11 is not looked at.
TEST_F(MissionsTool, SaveReportsTheLastTrailerAndLeavesTheFile) {
  std::string bytes(300, '\x01');
  // The earlier trailer is a decoy: taking the first match would print the order of 12345 instead
  // of that of seed 0.
  bytes.replace(20, 16, Trailer(12345));
  bytes.replace(200, 16, Trailer(0, '\x7F'));
  // These are the last letters in the file with nothing after them, so the search must pass over
  // them and settle on the trailer at 200.
  bytes += "HARLEQUINOX";  // too short to carry a seed
  const std::string save = File(bytes, "slot1.b");
  // Kept because a rewrite with identical bytes would escape the comparison of contents.
  const auto written = fs::last_write_time(save);

  const Outcome run = Harlequinox({"save", save});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, SeedZeroPlain());
  const Outcome json = Harlequinox({"save", "--json", save});
  EXPECT_EQ(json.out, Harlequinox({"missions", "--seed", "0", "--json"}).out);
  EXPECT_EQ(FileBytes(save), bytes);
  EXPECT_EQ(fs::last_write_time(save), written);
}

TEST_F(MissionsTool, SaveWithoutTrailerNamesTheFile) {
  // A near miss: many possible starts, then the word without its last letter.
  const std::string save = File(std::string(500, 'H') + "HARLEQUINO", "plain.b");
  const Outcome run = Harlequinox({"save", save});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(save), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("no mission seed (no \"HARLEQUINOX\" trailer"), std::string::npos)
      << run.err;

  const Outcome empty = Harlequinox({"save", File("", "empty.b")});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("no mission seed (the file is empty)"), std::string::npos) << empty.err;
}

TEST_F(MissionsTool, UnreadableSaveFails) {
  const Outcome missing = Harlequinox({"save", (folder_ / "missing.b").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("missing.b"), std::string::npos) << missing.err;
  // This path exists but is a folder, so a check for existence alone would not be enough.
  const Outcome folder = Harlequinox({"save", folder_.string()});
  EXPECT_EQ(folder.status, 1);
}

// The commands that take named options read them alike: each option once.
TEST_F(MissionsTool, EveryCommandWithOptionsRefusesARepeatedOne) {
  // The file really exists, which leaves the repeated option as the only fault in the --config
  // case.
  const std::string config = File("MissionCustomSeed = \"a\"\n");
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"missions", "--seed", "1", "--seed", "2"}, "--seed is given twice"},
      {{"missions", "--config", config, "--config", config}, "--config is given twice"},
      {{"missions", "--seed", "1", "--json", "--json"}, "--json is given twice"},
      {{"pickups", "--seed-text", "a", "--seed-text", "b"}, "--seed-text is given twice"},
      {{"pickups", "--seed-text", "a", "--count", "2", "--count", "3"}, "--count is given twice"},
      {{"pickups", "--seed-text", "a", "--json", "--json"}, "--json is given twice"},
  };
  for (const auto& c : cases) {
    const Outcome run = Harlequinox(c.args);
    EXPECT_EQ(run.status, 2) << c.says;
    EXPECT_EQ(run.out, "");
    // Searching backwards from position 0 can match only at the very start, so the complaint must
    // be the first line of the error output, complete up to its line end.
    EXPECT_EQ(run.err.rfind("harlequinox " + c.args[0] + ": " + c.says + "\n", 0), 0u) << run.err;
  }
}
