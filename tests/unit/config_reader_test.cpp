// The configuration reader's rules, on byte buffers.
#include "frame/config_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../common/default_file_values.h"
#include "frame/random.h"

using namespace std::string_literals;

namespace {

// Any edit to the default text, even one byte of white space, means updating the hash, and the
// size too if the length changes.
TEST(DefaultConfigText, IsTheShippedTextByteForByte) {
  EXPECT_EQ(DefaultConfigText.size(), 4402u);
  EXPECT_EQ(TextSeed(DefaultConfigText), 0x569A6CDAu);  // FNV-1a of the shipped text
}

// The test tables list the keys by hand; a key missing from either side is
// named, before any index runs past the shorter one.
TEST(SettingKeys, AreTheKeysOfTheDefaultColumnInTableOrder) {
  std::string missing;
  for (const SettingKey& key : SettingKeys)
    if (std::none_of(kDefaultFileValues.begin(), kDefaultFileValues.end(),
                     [&](const ExpectedSetting& e) { return e.name == key.name; }))
      missing += " " + std::string(key.name);
  EXPECT_EQ(missing, "") << "keys without a value in tests/common/default_file_values.h";
  std::string unknown;
  for (const ExpectedSetting& e : kDefaultFileValues)
    if (std::none_of(SettingKeys.begin(), SettingKeys.end(),
                     [&](const SettingKey& key) { return e.name == key.name; }))
      unknown += " " + std::string(e.name);
  EXPECT_EQ(unknown, "") << "names in tests/common/default_file_values.h that are no key";
  ASSERT_EQ(SettingKeys.size(), kDefaultFileValues.size());
  // Order matters as well as membership, since the default column test below pairs both tables by
  // index.
  for (size_t i = 0; i < SettingKeys.size(); ++i)
    EXPECT_EQ(SettingKeys[i].name, kDefaultFileValues[i].name) << i;
}

// Every key and derived value goes back to its initial value, whichever
// settings group it is in.
TEST(ResetSettings, ResetsEveryKeyAndDerivedValue) {
  // Every setting first gets a value that differs from its initial one, so a key the reset misses
  // shows up. 12345 is neither 0 nor 8, the two initial integers.
  for (const SettingKey& key : SettingKeys) {
    switch (key.type) {
      case SettingType::kBoolean:
        *key.boolean = true;
        break;
      case SettingType::kInteger:
        *key.integer = 12345;
        break;
      case SettingType::kText:
        *key.text = "left over";
        break;
    }
  }
  for (const DerivedSetting& derived : DerivedSettings) *derived.value = true;
  ResetSettings();
  for (const SettingKey& key : SettingKeys) {
    switch (key.type) {
      case SettingType::kBoolean:
        EXPECT_FALSE(*key.boolean) << key.name;
        break;
      case SettingType::kInteger:
        // Slot is the one integer that does not start at 0. It is recognised by the address its
        // key points to, not by its name.
        EXPECT_EQ(*key.integer, key.integer == &AutosaveConfig.Slot ? 8 : 0) << key.name;
        break;
      case SettingType::kText:
        EXPECT_EQ(*key.text, "") << key.name;
        break;
    }
  }
  for (const DerivedSetting& derived : DerivedSettings)
    EXPECT_FALSE(*derived.value) << derived.name;
}

// Each derived value follows a key of the table.
TEST(DerivedSettings, EachFollowsAKeyOfTheTable) {
  for (const DerivedSetting& derived : DerivedSettings)
    EXPECT_TRUE(std::any_of(SettingKeys.begin(), SettingKeys.end(), [&](const SettingKey& key) {
      // The link is by name, so renaming a key means changing the derived entry too.
      return key.name == derived.key;
    })) << derived.name;
}

struct TextCase {
  std::string line;
  std::string value;
};

// The last piece between quotes wins, and a line without any quote comes back whole. A missing
// closing quote ends the piece at the end of the line.
TEST(QuotedTextValue, FollowsTheQuoteAndSkipRule) {
  const std::string far(300, 'x');
  const std::string exactly(256, 'y');
  // In the 300-byte gap, 256 bytes are skipped and 300 - 256 = 44 remain as a piece. The quote
  // before b closes that piece, so b falls into the next gap and is not a value. A gap of exactly
  // 256 leaves nothing to read, and the earlier "a" stands.
  const std::vector<TextCase> cases = {
      {R"(MissionCustomSeed = "abc")", "abc"},
      {R"(MissionCustomSeed = "")", ""},
      {"MissionCustomSeed = abc", "MissionCustomSeed = abc"},
      {R"(MissionCustomSeed = "a" then "b")", "b"},
      {R"(MissionCustomSeed = "abc)", "abc"},
      {R"(MissionCustomSeed = ")", ""},
      {R"(MissionCustomSeed = "a" "b" "c")", "c"},
      {R"("lead" MissionCustomSeed)", "lead"},
      // After a piece, 256 bytes are skipped unless a quote comes first; the
      // rest of a long gap becomes the next piece.
      {R"(MissionCustomSeed = "a")" + far + R"("b")", std::string(44, 'x')},
      {R"(MissionCustomSeed = "a")" + exactly, "a"},
      {R"(MissionCustomSeed = "a")" + exactly + "tail", "tail"},
      {"MissionCustomSeed = \"a\0b\"\0"s, "a\0b"s},
  };
  for (const TextCase& c : cases) EXPECT_EQ(QuotedTextValue(c.line), c.value) << c.line;
}

// An empty value means that no word gave a number, which is different from a number that is 0.
struct NumberCase {
  std::string line;
  std::optional<int32_t> value;
};

TEST(FirstNumberWord, TakesTheFirstWordThatBeginsWithANumber) {
  // Words are split at white space, and leading digits are enough: "8," gives 8 and "4x" gives 4.
  // "Slot=8" is a single word that begins with a letter, so it gives nothing. A number outside 32
  // bits is passed over, which is why "2147483648 3" gives 3. A zero byte is not white space. Its
  // literal is split in two because "\05" would be read as one octal escape.
  const std::vector<NumberCase> cases = {
      {"Slot = 8", 8},
      {"Slot = 8,", 8},
      {"Slot=8", std::nullopt},
      {"Slot = eight", std::nullopt},
      {"Slot = 5 6", 5},
      {"Slot\t=\t+7", 7},
      {"Slot = -0", 0},
      {"Slot = 0008", 8},
      {"Slot = 2147483647", 2147483647},
      {"Slot = -2147483648", INT32_MIN},
      {"Slot = 2147483648 3", 3},
      {"Slot = -2147483649", std::nullopt},
      {"Slot = 000000000000000000012", 12},
      {"Slot = 99999999999999999999999", std::nullopt},
      {"Slot = +-5 - + 4x", 4},
      {"Slot =\v3\f", 3},
      {"Slot = \0"
       "5"s,
       std::nullopt},
      {"Slot = 5\0"s, 5},
      {"", std::nullopt},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(FirstNumberWord(c.line), c.value) << c.line;
}

// Records what the reader reports, line by line.
struct Recorder final : ConfigObserver {
  std::vector<std::string> events;
  // The number is added only when the reader passes one, so a bare "Slot" in the events means the
  // key matched without a usable value.
  void KeyMatched(size_t n, std::string_view, const SettingKey& key,
                  std::optional<int32_t> number) override {
    events.push_back(std::to_string(n) + " " + std::string(key.name) +
                     (number ? "=" + std::to_string(*number) : ""));
  }
  // The brackets make empty lines and leftover carriage returns visible in the comparison.
  void LineRead(size_t n, std::string_view line, int keys) override {
    events.push_back(std::to_string(n) + " [" + std::string(line) + "] " + std::to_string(keys));
  }
};

TEST(ReadConfigText, SplitsLinesAtLineFeeds) {
  Recorder r;
  // One carriage return before the line feed is dropped: "x\r\r\n" keeps the first of its two.
  // Matches are reported before their line, and the last line counts without a line feed.
  ReadConfigText("Slot = 3\r\n\nDisableReplays = true Autosave\rx\r\r\nSlot=4", &r);
  EXPECT_EQ(r.events, (std::vector<std::string>{
                          "1 Slot=3",
                          "1 [Slot = 3] 1",
                          "2 [] 0",
                          "3 DisableReplays",
                          "3 Autosave",
                          "3 [DisableReplays = true Autosave\rx\r] 2",
                          "4 Slot",
                          "4 [Slot=4] 1",
                      }));
  EXPECT_EQ(AutosaveConfig.Slot, 3);
  EXPECT_TRUE(AutosaveConfig.Autosave);
}

TEST(ReadConfigText, NoBytesNoLines) {
  Recorder r;
  ReadConfigText("", &r);
  ReadConfigText({}, &r);
  EXPECT_TRUE(r.events.empty());
  Recorder one;
  // A line feed ends a line and does not open another, so this is one empty line, not two.
  ReadConfigText("\n", &one);
  EXPECT_EQ(one.events, std::vector<std::string>{"1 [] 0"});
}

TEST(ReadConfigText, DefaultTextGivesTheDefaultColumn) {
  ASSERT_EQ(kDefaultFileValues.size(), SettingKeys.size());
  ReadConfigText(DefaultConfigText);
  for (size_t i = 0; i < SettingKeys.size(); ++i) {
    const SettingKey& key = SettingKeys[i];
    std::string json;
    // Values are written in the form of the expected column: bare words and digits, and text in
    // quotes without any escaping.
    switch (key.type) {
      case SettingType::kBoolean:
        json = *key.boolean ? "true" : "false";
        break;
      case SettingType::kInteger:
        json = std::to_string(*key.integer);
        break;
      case SettingType::kText:
        json = '"' + *key.text + '"';
        break;
    }
    EXPECT_EQ(json, kDefaultFileValues[i].json) << key.name;
  }
  // The settings are globals shared by the tests, so the values just read are cleared again. Slot
  // returns to 8 rather than 0.
  ResetSettings();
  EXPECT_FALSE(MissionConfig.MissionRandomizer);
  EXPECT_EQ(AutosaveConfig.Slot, 8);
}

}  // namespace
