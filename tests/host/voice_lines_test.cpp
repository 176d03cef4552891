// The voice line randomizer reached through its site, and the subtitles it
// points at, read back through the text lookup's sites.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frame/random.h"
#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/site_call.h"
#include "substitute_host/voice_fakes.h"
#include "voice/voice_line_rules.h"
#include "voice/voice_randomizer.h"

using namespace substitute;

namespace {

constexpr uint32_t kVoiceLineSite = 0x45AB6B;
constexpr uint32_t kTextSites[] = {0x44AF4B, 0x45328A, 0x45A645, 0x44AFE7};

alignas(16) uint8_t Audio[0x40];

// A name in a buffer of the host's, with bytes after its NUL.
struct NameBuffer {
  char bytes[16];
  explicit NameBuffer(const char* name) {
    std::memset(bytes, '#', sizeof bytes);
    std::strcpy(bytes, name);
  }
};

// Plays `name` through the site; returns the name the host was asked for.
std::string Play(char* name, uint32_t slot = 2) {
  VoiceLineLoads().clear();
  CallSiteMember(kVoiceLineSite, Audio, {slot, name});
  EXPECT_EQ(VoiceLineLoads().size(), 1u);
  return VoiceLineLoads().empty() ? "" : VoiceLineLoads().back().name;
}
std::string Play(const char* name) {
  NameBuffer buffer(name);
  return Play(buffer.bytes);
}

std::string LineName(int32_t d) { return "line" + std::to_string(d); }

// A seed whose first draw of 103..1223 is `first`.
uint32_t SeedDrawingFirst(int32_t first) {
  for (uint32_t seed = 0;; ++seed) {
    std::mt19937 e(seed);
    if (RandomInt(e, kFirstVoiceLine, kLastVoiceLine) == first) return seed;
  }
}

std::string Ascii(const char16_t* text) {
  std::string s;
  for (; *text; ++text) s += static_cast<char>(*text);
  return s;
}

// The subtitle a print site shows for `key`.
std::string Shown(const char* key, uint32_t site = kTextSites[0]) {
  NameBuffer buffer(key);
  const uint32_t text = CallSiteMember(site, TextObject(), {buffer.bytes});
  return Ascii(reinterpret_cast<const char16_t*>(uintptr_t{text}));
}

void Start(std::initializer_list<const char*> lines, int64_t clock = 1700000000) {
  StartPlugin({.config = ConfigLines(lines), .clock = clock});
  HostCalls().clear();
}

// The next draw plays line `d`, named `name`.
void NextLine(int32_t d, const char* name) {
  SeedRandomEngine(SeedDrawingFirst(d));
  SetVoiceLineName(d, name);
}

}  // namespace

// --- The line played ----------------------------------------------------------

TEST(VoiceLines, TheHostGetsTheObjectTheSlotAndTheDrawnLineAndItsResultComesBack) {
  Start({"VoiceLineRandomizer = true", "MatchSubtitles = false"});
  SetHostResult(kLoadVoiceLine, 0xC0DE5EED);
  std::mt19937 expected = RandomEngine;
  const int32_t d = DrawVoiceLine(expected);
  NameBuffer name("mob_52a");
  const uint32_t eax = CallSiteMember(kVoiceLineSite, Audio, {7u, name.bytes});
  EXPECT_EQ(eax, 0xC0DE5EEDu);
  ASSERT_EQ(VoiceLineLoads().size(), 1u);
  EXPECT_EQ(VoiceLineLoads()[0].audio, reinterpret_cast<uintptr_t>(Audio));
  EXPECT_EQ(VoiceLineLoads()[0].slot, 7u);
  EXPECT_EQ(VoiceLineLoads()[0].name, LineName(d));
  EXPECT_TRUE(RandomEngine == expected);
}

// The clock at load seeds the draws: a start in the second that first draws
// 671 plays the line of the next draw.
TEST(VoiceLines, Line671IsDrawnAgain) {
  const uint32_t seed = SeedDrawingFirst(kExcludedVoiceLine);
  Start({"VoiceLineRandomizer = true"}, seed);
  std::mt19937 expected(seed);
  EXPECT_EQ(RandomInt(expected, kFirstVoiceLine, kLastVoiceLine), kExcludedVoiceLine);
  const int32_t next = RandomInt(expected, kFirstVoiceLine, kLastVoiceLine);
  EXPECT_EQ(Play("mob_52a"), LineName(next));
  EXPECT_TRUE(RandomEngine == expected);
}

TEST(VoiceLines, TheFirstAndTheLastLineCanBeDrawn) {
  Start({"VoiceLineRandomizer = true"});
  for (int32_t line : {kFirstVoiceLine, kLastVoiceLine}) {
    SeedRandomEngine(SeedDrawingFirst(line));
    EXPECT_EQ(Play("mob_52a"), LineName(line));
  }
}

// With subtitles matched too, so that the ring is seen to be recognised
// before the name is lowercased.
TEST(VoiceLines, WithTheLoopedRingtoneEveryRingPlaysTheFirstRingsLine) {
  Start({"VoiceLineRandomizer = true", "LoopPhoneRingtone = true", "MatchSubtitles = true"});
  std::mt19937 expected = RandomEngine;
  const int32_t first = DrawVoiceLine(expected);
  EXPECT_EQ(Play("mobring"), LineName(first));
  EXPECT_EQ(RingtoneLine, first);
  for (int i = 0; i < 3; ++i) {
    DrawVoiceLine(expected);  // each ring still takes its draw
    EXPECT_EQ(Play("mobring"), LineName(first));
  }
  // Only the exact lowercase name is the ring.
  const int32_t other = DrawVoiceLine(expected);
  EXPECT_EQ(Play("MOBRING"), LineName(other));
  EXPECT_TRUE(RandomEngine == expected);
  EXPECT_EQ(RingtoneLine, first);
}

TEST(VoiceLines, WithoutTheLoopedRingtoneEachRingGetsANewLine) {
  Start({"VoiceLineRandomizer = true", "LoopPhoneRingtone = false"});
  std::mt19937 expected = RandomEngine;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Play("mobring"), LineName(DrawVoiceLine(expected)));
  EXPECT_EQ(RingtoneLine, -1);
}

TEST(VoiceLines, Rok201PlaysItselfAndStillTakesItsDraw) {
  Start({"VoiceLineRandomizer = true", "MatchSubtitles = true"});
  std::mt19937 expected = RandomEngine;
  DrawVoiceLine(expected);
  EXPECT_EQ(Play("rok2_01"), "rok2_01");
  EXPECT_TRUE(RandomEngine == expected);
  KeyWord shown = 0;
  ASSERT_TRUE(SubtitleMap.Find(KeyWordAt("ROCK_4"), shown));
  EXPECT_EQ(KeyWordText(shown), "ROCK_4");
  // Spelt otherwise it is an ordinary line.
  EXPECT_EQ(Play("ROK2_01"), LineName(DrawVoiceLine(expected)));
}

// With "MatchSubtitles" the host's buffer keeps the lowercase name (and no
// byte after its NUL changes) and the host is asked for the lowercase
// chosen name; without it nothing is lowercased and no subtitle is kept.
TEST(VoiceLines, WithMatchingSubtitlesTheNameIsLowercasedInPlace) {
  Start({"VoiceLineRandomizer = true", "MatchSubtitles = true"});
  for (int32_t i = kFirstVoiceLine; i <= kLastVoiceLine; ++i) SetVoiceLineName(i, "TEX1_1");
  NameBuffer name("MoB_52A");
  EXPECT_EQ(Play(name.bytes), "tex1_1");
  EXPECT_STREQ(name.bytes, "mob_52a");
  for (size_t i = std::strlen(name.bytes) + 1; i < sizeof name.bytes; ++i)
    EXPECT_EQ(name.bytes[i], '#') << "byte " << i << " after the NUL";
  EXPECT_EQ(SubtitleMap.size(), 1u);
  EXPECT_STREQ(VoiceLineName(500), "TEX1_1") << "the host's table is not lowercased";
}

// Only bytes that change are written: a name already in lower case may lie
// in memory the host only reads.
TEST(VoiceLines, ALowercaseNameInReadOnlyMemoryIsOnlyRead) {
  Start({"VoiceLineRandomizer = true", "MatchSubtitles = true"});
  NextLine(500, "LINE500");
  char* name = AtPageEnd(std::string("mob_71c\0", 8), /*writable=*/false);
  EXPECT_EQ(Play(name), "line500");
  EXPECT_STREQ(name, "mob_71c");
  KeyWord shown = 0;
  ASSERT_TRUE(SubtitleMap.Find(KeyWordAt("MOB21_G"), shown));
  EXPECT_EQ(KeyWordText(shown), "LINE500");
}

TEST(VoiceLines, WithoutMatchingSubtitlesTheNameIsLeftAsItCame) {
  Start({"VoiceLineRandomizer = true", "MatchSubtitles = false"});
  for (int32_t i = kFirstVoiceLine; i <= kLastVoiceLine; ++i) SetVoiceLineName(i, "TEX1_1");
  NameBuffer name("MoB_52A");
  EXPECT_EQ(Play(name.bytes), "TEX1_1");
  EXPECT_STREQ(name.bytes, "MoB_52A");
  EXPECT_EQ(SubtitleMap.size(), 0u);
}

// A line without a name in the host's table replaces nothing: the request
// plays itself with its own subtitle.
TEST(VoiceLines, ALineWithoutANameLeavesTheRequestedLine) {
  Start({"VoiceLineRandomizer = true", "MatchSubtitles = true"});
  for (int32_t i = kFirstVoiceLine; i <= kLastVoiceLine; ++i) SetVoiceLineName(i, nullptr);
  EXPECT_EQ(Play("PISS_07"), "piss_07");
  EXPECT_EQ(Play("Abc_1"), "abc_1");
  KeyWord shown = 0;
  ASSERT_TRUE(SubtitleMap.Find(KeyWordAt("PIZ1_19"), shown));
  EXPECT_EQ(KeyWordText(shown), "PIZ1_19");
  ASSERT_TRUE(SubtitleMap.Find(KeyWordAt("ABC_1"), shown));
  EXPECT_EQ(KeyWordText(shown), "ABC_1");
}

// --- The subtitle shown -------------------------------------------------------

class Subtitles : public ::testing::Test {
 protected:
  void SetUp() override {
    Start({"VoiceLineRandomizer = true", "MatchSubtitles = true"});
    SetMainTextTable({{{"PIZ1_19", u"pizza 19"},
                       {"ABC_1", u"abc one"},
                       {"MOB21_G", u"mob 21 g"},
                       {"LINE500", u"line 500"}}});
    SetMissionTextTable("LAWYER1", {{{"TEX1_3", u"tex one three"}}});
    SetMissionTextTable("TAXIWA3", {{{"TEX1_1", u"tex one one"}, {"TEX1_7", u"tex one seven"}}});
  }
  void NextLineIs(int32_t d, const char* name) { NextLine(d, name); }
};

// The subtitle key of "piss_07" is "piz1_19"; the line heard, "tex1_1",
// shows the text of "tex1_3" (one step, though "tex1_3" is listed too),
// which lies in a mission table that is not loaded.
TEST_F(Subtitles, AReplacedLineShowsTheSubtitleOfTheLineHeard) {
  NextLineIs(500, "tex1_1");
  EXPECT_EQ(Play("piss_07"), "tex1_1");
  EXPECT_EQ(Shown("PIZ1_19"), "tex one three");
}

// The silent line carries a name that has a text of its own: only the
// line's index makes its subtitle blank.
TEST_F(Subtitles, ASilentLineShowsNoSubtitleUnlessItIsListed) {
  NextLineIs(120, "abc_1");
  Play("piss_07");
  EXPECT_EQ(Shown("PIZ1_19"), "");
  NextLineIs(770, "tex1_1");
  Play("piss_07");
  EXPECT_EQ(Shown("PIZ1_19"), "tex one three");
}

TEST_F(Subtitles, AnUpperCaseRequestIsRecordedUnderItsLowercaseForm) {
  NextLineIs(500, "LINE500");
  Play("ABC_1");
  KeyWord shown = 0;
  ASSERT_TRUE(SubtitleMap.Find(KeyWordAt("ABC_1"), shown));
  EXPECT_EQ(KeyWordText(shown), "LINE500");
  EXPECT_EQ(Shown("ABC_1"), "line 500");
  EXPECT_EQ(Shown("abc_1"), "line 500");
}

// The map is applied once: with abc_1 -> line500 and line500 -> mob21_g,
// abc_1 shows line500's text.
TEST_F(Subtitles, TheMapIsAppliedInOneStepOnly) {
  NextLineIs(500, "LINE500");
  Play("abc_1");
  NextLineIs(600, "mob_71c");
  Play("line500");
  for (uint32_t site : kTextSites) {
    EXPECT_EQ(Shown("ABC_1", site), "line 500") << std::hex << site;
    EXPECT_EQ(Shown("LINE500", site), "mob 21 g") << std::hex << site;
  }
}

// Every key asked for at the four sites goes through the map, subtitle or
// not; a later replacement of the same line overwrites the earlier one.
TEST_F(Subtitles, TheMapAppliesToEveryKeyAtEverySite) {
  NextLineIs(500, "mob_71c");
  Play("abc_1");
  for (uint32_t site : kTextSites) EXPECT_EQ(Shown("ABC_1", site), "mob 21 g") << std::hex << site;
  NextLineIs(600, "tex1_3");
  Play("abc_1");
  for (uint32_t site : kTextSites)
    EXPECT_EQ(Shown("ABC_1", site), "tex one seven") << std::hex << site;
  EXPECT_EQ(Shown("LINE500"), "line 500");
}
