// Settings codes: a configuration survives share and unshare exactly, and a
// damaged code is refused with the reason.
#include "settings_code.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <variant>

namespace {

std::string Code(const std::string& config) { return EncodeSettings(ReadSettings(config)); }

// The file that unshare prints for `code`, read back.
SettingsState RoundTrip(const std::string& config) {
  const std::variant<SettingsState, CodeError> decoded = DecodeSettings(Code(config));
  EXPECT_TRUE(std::holds_alternative<SettingsState>(decoded))
      << std::get<CodeError>(decoded).message;
  const std::variant<std::string, CodeError> file = ConfigFileFor(std::get<SettingsState>(decoded));
  EXPECT_TRUE(std::holds_alternative<std::string>(file)) << std::get<CodeError>(file).message;
  return ReadSettings(std::get<std::string>(file));
}

std::string Message(const std::string& code) {
  const std::variant<SettingsState, CodeError> decoded = DecodeSettings(code);
  return std::holds_alternative<CodeError>(decoded) ? std::get<CodeError>(decoded).message : "";
}

TEST(SettingsCode, TheDefaultFileGivesAShortCodeAndComesBackAsItself) {
  const std::string code = Code(std::string(DefaultConfigText));
  EXPECT_LE(code.size(), 40u) << code;
  EXPECT_EQ(code.rfind("HQX1-", 0), 0u) << code;
  const std::variant<std::string, CodeError> file =
      ConfigFileFor(std::get<SettingsState>(DecodeSettings(code)));
  EXPECT_EQ(std::get<std::string>(file), DefaultConfigFile);  // the plug-in's bytes, CR LF
  // Nothing at all (every setting initial) is short too.
  EXPECT_LE(Code("").size(), 40u);
}

TEST(SettingsCode, CaseSeparatorsAndLookAlikesDoNotMatter) {
  const std::string config = "MissionCustomSeed = \"race night\"\nForcedMission = 40\n";
  const std::string code = Code(config);
  std::string typed;
  for (char c : code)
    if (c != '-') typed += static_cast<char>(c == '0' ? 'o' : c == '1' ? 'l' : std::tolower(c));
  const std::variant<SettingsState, CodeError> decoded = DecodeSettings(typed);
  ASSERT_TRUE(std::holds_alternative<SettingsState>(decoded)) << Message(typed);
  EXPECT_EQ(std::get<SettingsState>(decoded), ReadSettings(config));
}

// Texts with blanks, '#', '=', bytes of 0x80 and above and other keys'
// names; numbers at their edges; derived values that outlived the value
// that set them.
TEST(SettingsCode, RandomConfigurationsComeBackExactly) {
  std::mt19937 random(20261230);
  const char* pieces[] = {" ",    "#",    "=",          "\xC3\xA9",         "\xFF",
                          "Slot", "true", "EnableCars", "ForcedMission 7",  "a",
                          "Z",    "\t",   "\r",         "PickupsCustomSeed"};
  const int32_t numbers[] = {0, 1, 8, 9, -1, 130, 236, 237, 2147483647, -2147483647 - 1, 74};
  int carried = 0;
  for (int round = 0; round < 400; ++round) {
    std::string config;
    for (const SettingKey& key : SettingKeys) {
      if (random() % 3 == 0) continue;
      std::string line(key.name);
      switch (key.type) {
        case SettingType::kBoolean:
          line += random() % 2 ? " = true" : " = false";
          break;
        case SettingType::kInteger:
          if (key.integer == &TrafficConfig.ForcedVehicleID && random() % 2)
            config += "ForcedVehicleID = 150\n";
          line += " = " + std::to_string(numbers[random() % std::size(numbers)]);
          break;
        case SettingType::kText: {
          std::string text;
          if (random() % 4 == 0) config += line + " = \"seed\"\n";
          for (unsigned n = random() % 6; n > 0; --n) text += pieces[random() % std::size(pieces)];
          line += " = \"" + text + "\"";
          break;
        }
      }
      config += line + (random() % 2 ? "\r\n" : "\n");
    }
    const SettingsState want = ReadSettings(config);
    const std::variant<SettingsState, CodeError> decoded = DecodeSettings(EncodeSettings(want));
    ASSERT_TRUE(std::holds_alternative<SettingsState>(decoded)) << config;
    ASSERT_EQ(std::get<SettingsState>(decoded), want) << config;
    const std::variant<std::string, CodeError> file = ConfigFileFor(want);
    if (std::holds_alternative<CodeError>(file)) {
      // Only when each text names the other text's key can no file carry
      // both back; then nothing is written.
      ASSERT_NE(want.texts[0].find("PickupsCustomSeed"), std::string::npos) << config;
      continue;
    }
    ASSERT_EQ(ReadSettings(std::get<std::string>(file)), want) << config;
    ++carried;
  }
  EXPECT_GT(carried, 300);
}

TEST(SettingsCode, ATextThatNamesTheOtherTextsKeyIsWrittenFirst) {
  EXPECT_EQ(
      RoundTrip("PickupsCustomSeed = \"my MissionCustomSeed\"\nMissionCustomSeed = \"m\"\n"),
      ReadSettings("PickupsCustomSeed = \"my MissionCustomSeed\"\nMissionCustomSeed = \"m\"\n"));
}

TEST(SettingsCode, DamagedCodesAreRefusedWithTheirReason) {
  const std::string code = Code("MissionCustomSeed = \"race\"\nSlot = 3\n");
  std::string mistyped = code;
  char& last = mistyped[mistyped.size() - 2];
  last = last == 'A' ? 'B' : 'A';
  const struct {
    std::string code;
    const char* says;
  } cases[] = {
      {code.substr(0, code.size() - 1), "truncated"},
      {code.substr(0, code.size() - 6), "truncated"},
      {"HQX1", "truncated"},
      {mistyped, "mistyped"},
      {code + "7", "too many"},
      {code + "U", "no code has"},
      {"HQX2" + code.substr(4), "format version 2"},
      {"seed 1234", "not a Harlequinox settings code"},
      {"", "not a Harlequinox settings code"},
  };
  for (const auto& c : cases)
    EXPECT_NE(Message(c.code).find(c.says), std::string::npos)
        << c.code << " -> " << Message(c.code);
}

// The first symbol counts the others only modulo 32, so a long code that
// lost more than half of 32 symbols must not read as one with too many.
TEST(SettingsCode, ALongCodeCutShortIsTruncatedNotTooLong) {
  std::string symbols;
  for (char c : Code("MissionCustomSeed = \"saturday night race, heat three\"\n"))
    if (c != '-') symbols += c;
  ASSERT_GE(symbols.size(), 60u);
  const struct {
    std::string code;
    std::string says;
  } cases[] = {
      {symbols.substr(0, symbols.size() - 17),
       "the code is truncated: at least 17 symbol(s) are missing at its end, or were left out"},
      {symbols.substr(0, symbols.size() - 3), "at least 3 symbol(s) are missing"},
      {symbols + std::string(20, '0'), "the code has 20 symbol(s) too many"},
      {symbols + "00", "the code has 2 symbol(s) too many"},
  };
  for (const auto& c : cases)
    EXPECT_NE(Message(c.code).find(c.says), std::string::npos)
        << c.code << " -> " << Message(c.code);
}

TEST(SettingsCode, EverySingleSymbolChangeIsCaught) {
  const std::string code = Code(std::string(DefaultConfigText) + "\nForcedVehicleID = 170\n");
  const std::string symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  int caught = 0, tried = 0;
  for (size_t i = 5; i < code.size(); ++i) {
    if (code[i] == '-') continue;
    for (char s : symbols) {
      if (s == code[i]) continue;
      std::string changed = code;
      changed[i] = s;
      ++tried;
      caught += std::holds_alternative<CodeError>(DecodeSettings(changed)) ? 1 : 0;
    }
  }
  EXPECT_EQ(caught, tried);
}

}  // namespace

namespace {

const SettingKey& Key(std::string_view name) {
  for (const SettingKey& key : SettingKeys)
    if (key.name == name) return key;
  throw std::invalid_argument(std::string(name));
}

// A change on the settings page gives what a file holding the new value
// gives: the reader's own rules, not sticky derived values.
TEST(SettingsCode, AChangedSettingTakesTheReadersValueAndDerivedSetting) {
  const SettingsState forced = ReadSettings("ForcedVehicleID = 150\nMissionCustomSeed = \"a\"\n");
  ASSERT_TRUE(forced.derived[0] && forced.derived[1]);

  const SettingsState unforced = ChangeSetting(forced, Key("ForcedVehicleID"), int32_t{0});
  EXPECT_EQ(unforced.integers[0], 0);
  EXPECT_FALSE(unforced.derived[0]);
  EXPECT_TRUE(unforced.derived[1]);

  const SettingsState cleared = ChangeSetting(forced, Key("MissionCustomSeed"), std::string());
  EXPECT_EQ(cleared, ReadSettings("ForcedVehicleID = 150\n"));

  const SettingsState slot = ChangeSetting(DefaultSettings(), Key("Slot"), int32_t{9});
  EXPECT_EQ(slot, DefaultSettings());  // reads as 8, the default
  EXPECT_EQ(ChangeSetting(DefaultSettings(), Key("Slot"), int32_t{3}),
            ReadSettings(std::string(DefaultConfigText) + "\nSlot = 3"));

  const SettingsState off = ChangeSetting(DefaultSettings(), Key("Autosave"), false);
  EXPECT_EQ(off, ReadSettings(std::string(DefaultConfigText) + "\nAutosave = false"));
  // A value of the wrong kind changes nothing.
  EXPECT_EQ(ChangeSetting(DefaultSettings(), Key("Autosave"), int32_t{0}), DefaultSettings());
}

}  // namespace
