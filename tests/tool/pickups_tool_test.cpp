// The tool's "pickups" command, run as a player runs it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

using tool_test::Outcome;

// Runs the pickups command through the fixture's Harlequinox call and compares its exit status,
// standard output and error text with expected ones. A seeded run is checked against a sequence
// worked out here: Fnv turns the seed text into a number, and Sequence draws from a candidate list
// with it. None of this calls the tool's own drawing code, so a change to the hash, the candidate
// order or the draw makes a test fail. Runs with --config read a settings file made by File.
class PickupsTool : public tool_test::ToolRunner {};

// 32-bit FNV-1a: each byte is xored in before the multiplication, which wraps modulo 2^32. Reading
// the text as unsigned char keeps bytes from 0x80 up from being sign-extended into the high bits.
// An empty text gives the start value.
uint32_t Fnv(const std::string& text) {
  uint32_t h = 0x811C9DC5u;
  for (unsigned char b : text) h = (h ^ b) * 16777619u;
  return h;
}

// Every candidate in its order, with the kind each one is.
std::vector<std::pair<int, std::string>> AllCandidates() {
  std::vector<std::pair<int, std::string>> c;
  // The order is part of what is tested, since a draw is an index into this list. The two ranges
  // skip 273 and give 14 and 17 models; with 292 that makes the 32 weapons of kAllOn, and the
  // seven below bring it to 39.
  for (int m = 259; m <= 272; ++m) c.push_back({m, "weapon"});
  for (int m = 274; m <= 290; ++m) c.push_back({m, "weapon"});
  c.push_back({292, "weapon"});
  for (auto [m, k] : std::vector<std::pair<int, const char*>>{{366, "health"},
                                                              {368, "armour"},
                                                              {367, "adrenaline"},
                                                              {375, "bribe"},
                                                              {258, "cellphone"},
                                                              {335, "briefcase"},
                                                              {508, "keycard"}})
    c.push_back({m, k});
  return c;
}

// The first `count` lines of a seed's sequence, drawn here on their own.
std::string Sequence(const std::string& text, int count,
                     const std::vector<std::pair<int, std::string>>& candidates) {
  std::mt19937 e(Fnv(text));
  const uint32_t n = static_cast<uint32_t>(candidates.size());
  // Draws at or above the largest multiple of n are thrown away, so that r % n favours no
  // candidate. For n = 39 the limit is 4294967274 and the top 22 values are redrawn. It needs 64
  // bits: for n = 1 or 2 it is 2^32 itself. The list must not be empty, or this divides by zero.
  const uint64_t limit = (uint64_t{1} << 32) / n * n;
  std::string lines;
  for (int k = 1; k <= count; ++k) {
    uint32_t r;
    // A rejected value uses up a step of the engine but no line number, so leaving out the redraw
    // would shift each later line.
    do r = e();
    while (r >= limit);
    const auto& [model, kind] = candidates[r % n];
    lines += std::to_string(k) + " -> " + std::to_string(model) + " " + kind + "\n";
  }
  return lines;
}

constexpr const char* kAllOn =
    "candidates 39: weapons 32, health 1, armour 1, adrenaline 1, bribe 1, cellphone 1, "
    "briefcase 1, keycard 1\n";

}  // namespace

TEST_F(PickupsTool, ASeedTextShowsTheDefaultKindsAndItsSequence) {
  // Without --count the tool prints 20 lines.
  const Outcome run = Harlequinox({"pickups", "--seed-text", "Race night"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("pickups on\ndrops on\nbriefcase money on\n") + kAllOn + "seed " +
                         std::to_string(Fnv("Race night")) + "\n" +
                         Sequence("Race night", 20, AllCandidates()));
  EXPECT_EQ(run.err, "");
  // 10000 is the largest count accepted; the usage test refuses 10001. The options also come in
  // the other order here.
  const Outcome longer = Harlequinox({"pickups", "--count", "10000", "--seed-text", "Race night"});
  EXPECT_EQ(longer.status, 0);
  EXPECT_NE(longer.out.find(Sequence("Race night", 10000, AllCandidates())), std::string::npos);
}

TEST_F(PickupsTool, AFileWithKindsOffAndItsOwnSeed) {
  // Kinds the file doesn't name stay off, and so do the drops, which leaves two candidates. The
  // lines end in CR LF, and the seed is given in quotes.
  const std::string path = File(
      "PickupsRandomizer = true\r\nEnableHealth = true\r\nEnableKeycard = true\r\n"
      "EnableWeapons = false\r\nMoneyInBriefcase = true\r\nPickupsCustomSeed = \"abc\"\r\n");
  const Outcome run = Harlequinox({"pickups", "--config", path, "--count", "3"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The seed is written out as a number, which checks the hash of "abc" without relying on Fnv.
  EXPECT_EQ(run.out,
            "pickups on\ndrops off\nbriefcase money on\n"
            "candidates 2: health 1, keycard 1\nseed 440920331\n" +
                Sequence("abc", 3, {{366, "health"}, {508, "keycard"}}));
}

// A feature that is off is a normal answer: the status stays 0 and the output gives the reason.
// Briefcase money and drops don't count as pickup kinds, so they can't switch it on by themselves.
// With a kind enabled but no seed, the output ends at "seed random", with no sequence to list.
TEST_F(PickupsTool, WhatIsLeftWhenTheFeatureIsOffOrHasNoSeed) {
  struct Case {
    std::string file, out;
  };
  const Case cases[] = {
      {"PickupsRandomizer = false\nEnableWeapons = true\n",
       "pickups off: PickupsRandomizer is false\n"},
      {"PickupsRandomizer = true\nMoneyInBriefcase = true\nRandomizePedWeaponDrops = true\n",
       "pickups off: no pickup kind is enabled\n"},
      {"", "pickups off: PickupsRandomizer is false\n"},
      {"PickupsRandomizer = true\nEnableBribes = true\nRandomizePedWeaponDrops = true\n",
       "pickups on\ndrops on\nbriefcase money off\ncandidates 1: bribe 1\nseed random\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = Harlequinox({"pickups", "--config", File(c.file)});
    EXPECT_EQ(run.status, 0) << c.file;
    EXPECT_EQ(run.out, c.out) << c.file;
  }
}

TEST_F(PickupsTool, Json) {
  // With a single candidate each draw is r % 1 = 0, so both entries must be 366 whatever the seed.
  const Outcome run = Harlequinox(
      {"pickups", "--json", "--count", "2", "--config",
       File("PickupsRandomizer = true\nEnableHealth = true\nPickupsCustomSeed = \"x\"\n")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "{\n  \"enabled\": true,\n  \"drops\": false,\n  \"briefcase_money\": false,\n"
            "  \"candidates\": [366],\n  \"seed\": " +
                std::to_string(Fnv("x")) +
                ",\n  \"sequence\": [\n    {\"model\": 366, \"kind\": \"health\"},\n"
                "    {\"model\": 366, \"kind\": \"health\"}\n  ]\n}\n");
  // When off, the object keeps the same keys, with null for the seed and empty arrays, so a reader
  // of the JSON needs no special case.
  const Outcome off = Harlequinox({"pickups", "--config", File("x = 1"), "--json"});
  EXPECT_EQ(off.out,
            "{\n  \"enabled\": false,\n  \"drops\": false,\n  \"briefcase_money\": false,\n"
            "  \"candidates\": [],\n  \"seed\": null,\n  \"sequence\": []\n}\n");
}

// Status 1 means the file could not be read, status 2 that the command line was wrong. Both leave
// standard output empty.
TEST_F(PickupsTool, UnreadableFileAndWrongUsage) {
  const std::string missing = (folder_ / "no such.cfg").string();
  const Outcome unreadable = Harlequinox({"pickups", "--config", missing});
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_NE(unreadable.err.find("no such.cfg"), std::string::npos) << unreadable.err;
  EXPECT_EQ(unreadable.out, "");
  // Each row breaks one rule: no source, an empty seed text, two sources at once, a count outside
  // 1 to 10000 or not wholly a number, a missing value, a repeated option, an unknown option, a
  // stray argument.
  const std::vector<std::vector<std::string>> wrong = {
      {"pickups"},
      {"pickups", "--seed-text", ""},
      {"pickups", "--seed-text", "a", "--config", File("")},
      {"pickups", "--seed-text", "a", "--count", "0"},
      {"pickups", "--seed-text", "a", "--count", "10001"},
      {"pickups", "--seed-text", "a", "--count", "-1"},
      {"pickups", "--seed-text", "a", "--count", "2x"},
      {"pickups", "--seed-text", "a", "--count"},
      {"pickups", "--seed-text", "a", "--seed-text", "b"},
      {"pickups", "--seed-text", "a", "--frobnicate"},
      {"pickups", "stray"},
  };
  for (const std::vector<std::string>& args : wrong) {
    const Outcome run = Harlequinox(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_NE(run.err.find("usage: harlequinox pickups"), std::string::npos) << args.back();
    EXPECT_EQ(run.out, "");
  }
}
