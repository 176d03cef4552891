// The voice line table, the line draw, the subtitle rules, text keys, the
// subtitle map and the text cache: all host-free.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../common/scripted_outputs.h"
#include "frame/random.h"
#include "voice/subtitle_keys.h"
#include "voice/subtitle_map.h"
#include "voice/text_cache.h"
#include "voice/text_keys.h"
#include "voice/voice_line_rules.h"

namespace {

// Checks how a requested voice line leads to a subtitle: the key table, the random line draw, the
// choice of key and shown text, and the two lookup structures. Names are handled in lowercase up
// to the subtitle map, which turns them into upper-case words of at most eight bytes; the text
// cache is searched with the same kind of word. Scripted engine outputs make single draws
// predictable, and Ascii narrows the cached UTF-16 text for comparison, which suffices because the
// texts used here are plain ASCII.
std::string Ascii(const char16_t* text) {
  std::string s;
  for (; *text; ++text) s += static_cast<char>(*text);
  return s;
}

// The byte conversion the upper-case word conversion must agree with.
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

// --- The table -----------------------------------------------------------------

TEST(SubtitleKeyTable, HoldsThe314ListedLinesSortedAndUnique) {
  EXPECT_EQ(SubtitleKeyTable.size(), 314u);
  std::set<std::string_view> names;
  // A set drops repeated names, so a size equal to the table's proves that no name occurs twice.
  for (const SubtitleKeyPair& p : SubtitleKeyTable) names.insert(p.name);
  EXPECT_EQ(names.size(), 314u);
  EXPECT_EQ(SubtitleKeyTable.front().name, "ass_1");
  EXPECT_EQ(SubtitleKeyTable.back().name, "tex1_6");
  // The whole list, as "name=key;" in name order, hashed: an edit of any
  // pair shows here.
  std::string all;
  // The separators keep pairs from running together, so moving a letter from a name to its key
  // changes the hash. Order counts as well, and an intended change to the table needs a new
  // expected value.
  for (const SubtitleKeyPair& p : SubtitleKeyTable) {
    all += p.name;
    all += '=';
    all += p.key;
    all += ';';
  }
  EXPECT_EQ(TextSeed(all), 0xCC7C0A93u);
}

TEST(SubtitleKeyTable, KeysForListedAndUnlistedNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"piss_07", "piz1_19"},
      {"mob_71c", "mob21_g"},
      {"job2_2", "asm2_13"},
      {"job2_3", "asm2_13"},
      {"job2_5", "asm2_13"},
      {"job2_6", "asm2_13"},
      {"job2_8", "asm2_13"},
      {"job2_9", "asm2_13"},
      {"col3_19", "gen3_48"},
      {"col3_20", "gen3_48"},
      {"mob_03e", "mob_03d"},
      {"mob_03d", "mob_03f"},
      {"tex1_1", "tex1_3"},
      {"tex1_3", "tex1_7"},
      {"rok2_01", "rock_4"},
      {"lanamu1", "law2_16"},
      {"mob_52a", "mob52_a"},
      {"prn1_21", "por1_7b"},
      {"ass_14", "ass1_14"},
      {"bnk4_41", "bk4_35b"},
      {"mob_52", "mob_52"},
      {"line500", "line500"},
      {"", ""},
  };
  for (const auto& [name, key] : cases) {
    // The lookup takes one step and does not follow chains: mob_03e gives mob_03d, although
    // mob_03d itself gives mob_03f. An unlisted name is its own key.
    EXPECT_EQ(SubtitleKeyFor(name), key) << name;
    // Each listed sample has a key that differs from its name, so that difference tells whether
    // the name should be in the table. The string_view makes this a comparison of text, not of
    // pointers.
    EXPECT_EQ(InSubtitleKeyTable(name), std::string_view(name) != key) << name;
  }
}

TEST(SubtitleKeyTable, MatchesExactlyAndCaseSensitively) {
  for (const char* name : {"PISS_07", "Tex1_1", "piss_07 ", "piss_0", "mobring"}) {
    EXPECT_FALSE(InSubtitleKeyTable(name)) << name;
    EXPECT_EQ(SubtitleKeyFor(name), name);
  }
}

// --- The draw and silence --------------------------------------------------------

// 671 is drawn again; both bounds can come up (outputs r give 103 + r mod
// 1121).
TEST(VoiceLineDraw, RedrawsOnly671) {
  ScriptedOutputs e{{671 - 103, 0, 1120, 671 - 103, 671 - 103, 5}};
  EXPECT_EQ(DrawVoiceLine(e), 103);
  EXPECT_EQ(e.next, 2u);
  EXPECT_EQ(DrawVoiceLine(e), 1223);
  EXPECT_EQ(DrawVoiceLine(e), 108);
  EXPECT_EQ(e.next, 6u);
  std::mt19937 engine(7);
  for (int i = 0; i < 20000; ++i) {
    const int32_t d = DrawVoiceLine(engine);
    ASSERT_TRUE(d >= 103 && d <= 1223 && d != 671) << d;
  }
}

TEST(VoiceLineDraw, The28SilentLines) {
  std::vector<int32_t> silent;
  for (int32_t d = 0; d <= 1300; ++d)
    if (IsSilentVoiceLine(d)) silent.push_back(d);
  std::vector<int32_t> expected;
  for (int32_t d = 120; d <= 134; ++d) expected.push_back(d);
  for (int32_t d : {188, 189, 190, 632}) expected.push_back(d);
  for (int32_t d = 638; d <= 645; ++d) expected.push_back(d);
  expected.push_back(770);
  EXPECT_EQ(silent, expected);
}

TEST(SubtitleSwap, KeyOfTheRequestAndTheSubtitleOfTheLineHeard) {
  struct Case {
    const char* requested;
    const char* chosen;
    bool silent;
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {"piss_07", "tex1_1", false, "piz1_19", "tex1_3"},  // one step only
      {"piss_07", "line5", false, "piz1_19", "line5"},
      {"abc_1", "line5", true, "abc_1", ""},              // silent: no subtitle
      {"abc_1", "tex1_4", true, "abc_1", "tex1_6"},       // unless the line is listed
      {"rok2_01", "rok2_01", false, "rock_4", "rock_4"},  // the line that plays itself
      {"rok2_01", "rok2_01", true, "rock_4", "rock_4"},
  };
  for (const Case& c : cases) {
    // The key depends only on the requested name, and the shown text only on the chosen line and
    // the silent flag. Silence blanks the text just for a chosen line that is not in the table.
    const SubtitleSwap swap = SubtitleSwapFor(c.requested, c.chosen, c.silent);
    EXPECT_EQ(swap.key, c.key) << c.requested << " " << c.chosen;
    EXPECT_EQ(swap.shown, c.shown) << c.requested << " " << c.chosen;
  }
}

TEST(SubtitleSwap, LowercasingInPlaceStopsAtTheNul) {
  char name[] = "MoB_52A\0XYZ";
  LowercaseInPlace(name);
  // Passing sizeof makes the comparison cover all 12 bytes, including the letters after the inner
  // NUL, which must stay in upper case.
  EXPECT_EQ(std::string(name, sizeof name), std::string("mob_52a\0XYZ", sizeof name));
  // '@' and '[' are the direct neighbours of 'A' and 'Z', so they catch a range check that is off
  // by one. The two bytes above 0x7F must not change either.
  char high[] = "\xC4\xD6Z@[";
  LowercaseInPlace(high);
  EXPECT_STREQ(high, "\xC4\xD6z@[");
}

// --- Text keys -----------------------------------------------------------------

TEST(TextKeys, AKeyIsReadUpToItsNulOrEightBytes) {
  EXPECT_EQ(KeyWordText(KeyWordAt("PIZ1_19")), "PIZ1_19");
  EXPECT_EQ(KeyWordText(KeyWordAt("EIGHTKEYS")), "EIGHTKEY");
  EXPECT_EQ(KeyWordAt(""), 0u);
  EXPECT_EQ(KeyWordAt("AB\0CD"), KeyWordAt("AB"));
  KeyWord w = 1;
  // KeyWordOf refuses what does not fit exactly, a ninth byte or an inner NUL, where KeyWordAt
  // would cut the text short.
  EXPECT_TRUE(KeyWordOf("EIGHTKEY", w));
  EXPECT_EQ(w, KeyWordAt("EIGHTKEY"));
  EXPECT_FALSE(KeyWordOf("NINEKEYSX", w));
  EXPECT_FALSE(KeyWordOf(std::string_view("AB\0C", 4), w));
}

// The word conversions agree with the byte ones for every byte in every
// position: ASCII letters only.
TEST(TextKeys, CaseConversionsTouchAsciiLettersOnly) {
  // Zero is left out because a NUL would end the key early. Values from 128 up are included since
  // a char may be negative there, which range checks and word arithmetic have to withstand.
  for (int b = 1; b < 256; ++b) {
    for (int at = 0; at < 8; ++at) {
      char key[9] = "a1B2c3D4";
      key[at] = static_cast<char>(b);
      char lower[9], upper[9];
      for (int i = 0; i < 9; ++i) {
        lower[i] = AsciiLower(key[i]);
        upper[i] = AsciiUpper(key[i]);
      }
      ASSERT_EQ(LowerKeyWord(KeyWordAt(key)), KeyWordAt(lower)) << b << " at " << at;
      ASSERT_EQ(UpperKeyWord(KeyWordAt(key)), KeyWordAt(upper)) << b << " at " << at;
    }
  }
}

// --- The subtitle map ------------------------------------------------------------

// Set takes lowercase names; Find takes and gives upper-case words, as the
// host's tables spell their keys.
TEST(SubtitleKeyMap, SetOverwritesAndFindsByWord) {
  static SubtitleKeyMap map;
  KeyWord shown = 1;
  EXPECT_FALSE(map.Find(KeyWordAt("ABC_1"), shown));
  map.Set("abc_1", "line5");
  map.Set("abc_2", "");
  ASSERT_TRUE(map.Find(KeyWordAt("ABC_1"), shown));
  EXPECT_EQ(KeyWordText(shown), "LINE5");
  ASSERT_TRUE(map.Find(KeyWordAt("ABC_2"), shown));
  // The word still held LINE5 from the lookup before, so 0 shows that Find wrote it. Found with 0
  // means an entry without a text, which differs from no entry at all.
  EXPECT_EQ(shown, 0u);
  EXPECT_FALSE(map.Find(KeyWordAt("abc_1"), shown));
  map.Set("abc_1", "tex1_3");
  ASSERT_TRUE(map.Find(KeyWordAt("ABC_1"), shown));
  EXPECT_EQ(KeyWordText(shown), "TEX1_3");
  // No key can be asked for that is longer than 8 bytes, empty, or has an
  // upper-case letter (every request is lowercased first).
  map.Set("ninebytes", "x");
  map.Set("", "x");
  map.Set("Abc_4", "x");
  EXPECT_FALSE(map.Find(0, shown));
  EXPECT_FALSE(map.Find(KeyWordAt("ABC_4"), shown));
  // A shown name longer than 8 bytes names no host text.
  map.Set("abc_3", "a_long_line");
  ASSERT_TRUE(map.Find(KeyWordAt("ABC_3"), shown));
  EXPECT_EQ(shown, 0u);
  // Only abc_1, abc_2 and abc_3 count: setting abc_1 again replaced its value, and the three
  // refused names took no room.
  EXPECT_EQ(map.size(), 3u);
}

TEST(SubtitleKeyMap, KeepsEveryKeyUpToItsBoundAndNoneAfter) {
  static SubtitleKeyMap map;
  std::vector<std::string> keys;
  for (size_t i = 0; i < SubtitleKeyMap::kMaxEntries + 10; ++i) keys.push_back(std::to_string(i));
  // The value is cut to "v" and seven digits at most, so it fits the eight bytes of a word and is
  // not stored as 0.
  for (const std::string& k : keys) map.Set(k, "v" + k.substr(0, 7));
  const auto upper = [](std::string text) {
    for (char& c : text) c = AsciiUpper(c);
    return text;
  };
  EXPECT_EQ(map.size(), SubtitleKeyMap::kMaxEntries);
  for (size_t i = 0; i < keys.size(); ++i) {
    KeyWord shown = 0;
    const bool found = map.Find(KeyWordAt(keys[i].c_str()), shown);
    // The first keys up to the bound are kept and the ten after it are dropped; no earlier entry
    // is pushed out.
    ASSERT_EQ(found, i < SubtitleKeyMap::kMaxEntries) << keys[i];
    if (found) {
      ASSERT_EQ(KeyWordText(shown), upper("v" + keys[i].substr(0, 7)));
    }
  }
  // A key already kept is still updated.
  map.Set("0", "zero");
  KeyWord shown = 0;
  ASSERT_TRUE(map.Find(KeyWordAt("0"), shown));
  EXPECT_EQ(KeyWordText(shown), "ZERO");
}

// --- The text cache --------------------------------------------------------------

TEST(TextCache, TheLastEntryOfAKeyWinsAndEmptyKeysAreSkipped) {
  TextCacheBuilder builder;
  // Keys are passed as eight-byte fields padded with NULs; a key of full length, such as EIGHTKEY,
  // fills the field without one.
  builder.Add("MAIN1\0\0\0", u"first");
  builder.Add("OTHER\0\0\0", u"other");
  builder.Add("MAIN1\0\0\0", u"second");
  builder.Add("NOTEXT\0\0", nullptr);
  builder.Add("\0\0\0\0\0\0\0\0", u"no key");
  builder.Add("EIGHTKEY", u"eight");
  builder.Add("MAIN1\0\0\0", u"third");
  // Seven calls count as six, because the empty key is skipped. Repeats are still counted here and
  // merge only in Finish, where the three MAIN1 entries become one and four remain.
  EXPECT_EQ(builder.added(), 6u);
  const TextCache cache = builder.Finish();
  EXPECT_EQ(cache.size(), 4u);
  EXPECT_EQ(Ascii(cache.Find(KeyWordAt("MAIN1"))), "third");
  EXPECT_EQ(Ascii(cache.Find(KeyWordAt("OTHER"))), "other");
  // A null text is kept as an empty string, so the key is found, unlike a missing key, which gives
  // nullptr.
  EXPECT_EQ(Ascii(cache.Find(KeyWordAt("NOTEXT"))), "");
  EXPECT_EQ(Ascii(cache.Find(KeyWordAt("EIGHTKEY"))), "eight");
  EXPECT_EQ(cache.Find(KeyWordAt("main1")), nullptr);
  EXPECT_EQ(cache.Find(0), nullptr);
  // Finish leaves the builder empty.
  EXPECT_EQ(builder.added(), 0u);
}

TEST(TextCache, FindsEveryKeyOfALargeCache) {
  TextCacheBuilder builder;
  std::vector<std::string> keys;
  for (int i = 0; i < 5000; ++i) {
    char key[9] = {};
    // 7919 shares no factor with 100000, so the 5000 keys are all different, and they arrive
    // unsorted: i = 12 gives K0095028 and i = 13 gives K0002947. Each has eight characters, which
    // with the NUL fills the buffer exactly.
    std::snprintf(key, sizeof key, "K%07d", i * 7919 % 100000);
    keys.push_back(key);
    const std::u16string text(key, key + 8);
    // The string is destroyed at the end of each pass while the lookups come after the loop, so
    // the characters must be copied, not just pointed to.
    builder.Add(key, text.c_str());
  }
  const TextCache cache = builder.Finish();
  ASSERT_EQ(cache.size(), keys.size());
  for (const std::string& k : keys) {
    const char16_t* text = cache.Find(KeyWordAt(k.c_str()));
    // Ascii reads through the pointer, so a missing key has to end the test before that call.
    ASSERT_NE(text, nullptr) << k;
    EXPECT_EQ(Ascii(text), k);
  }
  // A prefix shared by all the keys must not count as a match.
  EXPECT_EQ(cache.Find(KeyWordAt("K")), nullptr);
}
