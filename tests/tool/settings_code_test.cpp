// Settings codes: a configuration survives share and unshare exactly, and a
// damaged code is refused with the reason.
#include "settings_code.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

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
  EXPECT_EQ(code.rfind("HQX2-", 0), 0u) << code;
  const std::variant<std::string, CodeError> file =
      ConfigFileFor(std::get<SettingsState>(DecodeSettings(code)));
  EXPECT_EQ(std::get<std::string>(file), DefaultConfigText);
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
      {"HQX2", "truncated"},
      {mistyped, "mistyped"},
      {code + "7", "too many"},
      {code + "U", "no code has"},
      {"HQX3" + code.substr(4),
       "format version 3, which this tool does not know (it reads versions 1 and 2)"},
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

// A fixture line "CODE<TAB>FILE": the file with \n, \r, \t, \\ and \xHH
// escaped, "{default}" standing for the default file's text.
struct SharedCode {
  std::string code;
  std::string file;
};

std::vector<SharedCode> SharedCodes(const char* name) {
  std::ifstream in(std::string(HQX_SOURCE_DIR) + "/tests/tool/fixture/" + name);
  std::vector<SharedCode> codes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    SharedCode c{line.substr(0, tab), ""};
    std::string_view rest = std::string_view(line).substr(tab + 1);
    if (rest.starts_with("{default}")) {
      c.file = DefaultConfigText;
      rest.remove_prefix(9);
    }
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] != '\\') {
        c.file += rest[i];
        continue;
      }
      const char e = rest[++i];
      if (e == 'x') {
        c.file += static_cast<char>(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        c.file += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      }
    }
    codes.push_back(c);
  }
  return codes;
}

// The first release wrote format version 1; every code players shared then
// gives the settings of the file it was made from.
TEST(SettingsCode, CodesOfTheFirstFormatKeepTheirSettings) {
  const std::vector<SharedCode> codes = SharedCodes("version1_codes.txt");
  ASSERT_GT(codes.size(), 400u);
  for (const SharedCode& c : codes) {
    ASSERT_EQ(c.code.rfind("HQX1-", 0), 0u) << c.code;
    const std::variant<SettingsState, CodeError> decoded = DecodeSettings(c.code);
    ASSERT_TRUE(std::holds_alternative<SettingsState>(decoded))
        << c.code << ": " << std::get<CodeError>(decoded).message;
    EXPECT_EQ(std::get<SettingsState>(decoded), ReadSettings(c.file)) << c.code;
  }
}

// Version 2 carries the reader's table as it is. When this fails, a setting
// was added, removed or moved: keep version 2's layout as a list of names
// (as version 1's is kept in settings_code.cpp), make the encoder write
// version 3, and give version 3 a fixture of its own.
TEST(SettingsCode, CodesOfTheCurrentFormatKeepTheirSettingsAndAreWrittenAlike) {
  const std::vector<SharedCode> codes = SharedCodes("version2_codes.txt");
  ASSERT_GT(codes.size(), 20u);
  for (const SharedCode& c : codes) {
    const std::variant<SettingsState, CodeError> decoded = DecodeSettings(c.code);
    ASSERT_TRUE(std::holds_alternative<SettingsState>(decoded))
        << c.code << ": " << std::get<CodeError>(decoded).message
        << " (the settings table changed: see the comment above)";
    EXPECT_EQ(std::get<SettingsState>(decoded), ReadSettings(c.file)) << c.code;
    EXPECT_EQ(EncodeSettings(ReadSettings(c.file)), c.code);
  }
}

// Every switch and derived value of the reader's table has its place in the
// code, however many the table holds.
TEST(SettingsCode, EverySwitchOfTheTableTravelsAloneAndWithTheOthers) {
  const SettingsState standard = DefaultSettings();
  SettingsState all = standard;
  for (size_t i = 0; i < kBooleanSettingCount + kDerivedSettingCount; ++i) {
    SettingsState one = standard;
    bool& value =
        i < kBooleanSettingCount ? one.booleans[i] : one.derived[i - kBooleanSettingCount];
    value = !value;
    bool& every =
        i < kBooleanSettingCount ? all.booleans[i] : all.derived[i - kBooleanSettingCount];
    every = !every;
    const std::variant<SettingsState, CodeError> decoded = DecodeSettings(EncodeSettings(one));
    ASSERT_TRUE(std::holds_alternative<SettingsState>(decoded)) << i;
    EXPECT_EQ(std::get<SettingsState>(decoded), one) << i;
  }
  EXPECT_EQ(std::get<SettingsState>(DecodeSettings(EncodeSettings(all))), all);
}

// Chat programs and word processors turn "-" into dashes and blanks into
// other blanks, and slip in invisible characters.
TEST(SettingsCode, DashesBlanksAndInvisibleCharactersFromChatAreSeparators) {
  const std::string config = "MissionCustomSeed = \"race\"\nSlot = 3\n";
  const std::string code = Code(config);
  const char* separators[] = {
      "\xE2\x80\x93",  // en dash
      "\xE2\x80\x94",  // em dash
      "\xE2\x80\x90",  // hyphen
      "\xE2\x80\x91",  // non-breaking hyphen
      "\xE2\x80\x92",  // figure dash
      "\xE2\x80\x95",  // horizontal bar
      "\xE2\x88\x92",  // minus sign
      "\xEF\xB9\xA3",  // small hyphen-minus
      "\xEF\xBC\x8D",  // fullwidth hyphen-minus
      "\xC2\xA0",      // no-break space
      "\xE2\x80\x89",  // thin space
      "\xE2\x80\xAF",  // narrow no-break space
      "\xE3\x80\x80",  // ideographic space
      "\xE2\x80\x8B",  // zero width space
      "\xE2\x80\x8C",  // zero width non-joiner
      "\xE2\x80\x8D",  // zero width joiner
      "\xE2\x81\xA0",  // word joiner
      "\xEF\xBB\xBF",  // zero width no-break space (byte-order mark)
      "\xC2\xAD",      // soft hyphen
  };
  for (const char* separator : separators) {
    std::string pasted = separator;  // before the code too
    for (char c : code) {
      if (c == '-')
        pasted += separator;
      else
        pasted += c;
    }
    pasted += separator;
    const std::variant<SettingsState, CodeError> decoded = DecodeSettings(pasted);
    ASSERT_TRUE(std::holds_alternative<SettingsState>(decoded))
        << pasted << ": " << Message(pasted);
    EXPECT_EQ(std::get<SettingsState>(decoded), ReadSettings(config)) << pasted;
  }
}

TEST(SettingsCode, ACharacterNoCodeHasIsNamedWithItsNumber) {
  const std::string code = Code("Slot = 3\n");
  const std::string head = code.substr(0, 7);
  const std::string tail = code.substr(7);
  const struct {
    std::string stray;
    std::string says;
  } cases[] = {
      {"\xC3\xA9", "the code holds \"\xC3\xA9\" (U+00E9), which no code has"},
      {"\xE2\x82\xAC", "the code holds \"\xE2\x82\xAC\" (U+20AC), which no code has"},
      {"\xF0\x9F\x98\x80", "the code holds \"\xF0\x9F\x98\x80\" (U+1F600), which no code has"},
      {"U", "the code holds \"U\" (U+0055), which no code has"},
      {"\x01", "the code holds the control character U+0001, which no code has"},
      {"\x7F", "the code holds the control character U+007F, which no code has"},
      {"\xC2\x85!", ""},  // next line: a separator, then "!" is no symbol
      {"\xFF", "the code holds the byte 0xFF, which is not UTF-8 text, which no code has"},
      {"\xE2\x80", "the code holds the byte 0xE2, which is not UTF-8 text"},      // cut short
      {"\xC0\xAD", "the code holds the byte 0xC0, which is not UTF-8 text"},      // overlong
      {"\xED\xA0\x80", "the code holds the byte 0xED, which is not UTF-8 text"},  // surrogate
  };
  for (const auto& c : cases) {
    const std::string message = Message(head + c.stray + tail);
    if (c.says.empty()) {
      EXPECT_NE(message.find("\"!\" (U+0021)"), std::string::npos) << message;
      continue;
    }
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_NE(message.find("it is mistyped"), std::string::npos) << message;
  }
}

// A code pasted twice, or followed by more symbols than the count symbol
// can tell (it counts modulo 32), is told by its real surplus.
TEST(SettingsCode, TooManySymbolsAreCountedInFull) {
  const std::string code = Code("MissionCustomSeed = \"saturday night race, heat three\"\n");
  std::string symbols;
  for (char c : code)
    if (c != '-') symbols += c;
  const size_t length = symbols.size();
  const struct {
    std::string code;
    size_t surplus;
  } cases[] = {
      {code + " " + code, length},       {code + "\n" + code + "\n" + code, 2 * length},
      {code + std::string(32, '0'), 32}, {code + std::string(71, '0'), 71},
      {code + std::string(64, '0'), 64},
  };
  for (const auto& c : cases)
    EXPECT_NE(
        Message(c.code).find("the code has " + std::to_string(c.surplus) + " symbol(s) too many"),
        std::string::npos)
        << c.code << " -> " << Message(c.code);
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
