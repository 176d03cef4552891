// The text lookup at the four print sites: the fill from the host's text
// object, the lookups, the two fixed texts, and what bad host tables and
// keys do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/site_call.h"
#include "substitute_host/voice_fakes.h"
#include "voice/voice_host.h"
#include "voice/voice_randomizer.h"

using namespace substitute;

namespace {

constexpr uint32_t kSubtitleSite = 0x44AF4B;
constexpr uint32_t kSharedPrintSite = 0x44AFE7;
constexpr uint32_t kTextSites[] = {0x44AF4B, 0x45328A, 0x45A645, 0x44AFE7};

uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

const char16_t* Lookup(const char* key, uint32_t site = kSharedPrintSite) {
  const uint32_t text = CallSiteMember(site, TextObject(), {key});
  return reinterpret_cast<const char16_t*>(uintptr_t{text});
}

std::string Ascii(const char16_t* text) {
  std::string s;
  for (; *text; ++text) s += static_cast<char>(*text);
  return s;
}

// The text shown for `key`, asked for from a buffer of its own.
std::string Shown(const std::string& key, uint32_t site = kSharedPrintSite) {
  std::vector<char> buffer(key.begin(), key.end());
  buffer.push_back('\0');
  return Ascii(Lookup(buffer.data(), site));
}

void Start(std::initializer_list<const char*> lines) {
  StartPlugin({.config = ConfigLines(lines)});
  HostCalls().clear();
  MissionTextLoads().clear();
}

std::vector<std::string> AllMissionTables() {
  return {std::begin(host::kMissionTextTables), std::end(host::kMissionTextTables)};
}

const char* VoiceOn = "VoiceLineRandomizer = true";
const char* SubtitlesOn = "MatchSubtitles = true";

}  // namespace

// --- The fill ------------------------------------------------------------------

// The main table first, then the 77 mission tables in their order, each
// loaded on the host's text object; a key in several tables ends with the
// last one's text; the last table stays loaded; all of it once.
TEST(TextLookup, TheFillCopiesEveryTableOnceInOrderAndTheLastTableWins) {
  Start({VoiceOn, SubtitlesOn});
  SetMainTextTable({{{"MAIN1", u"main one"}, {"BOTH", u"from main"}, {"ALL3", u"main"}}});
  SetMissionTextTable("ASSIN1", {{{"ASS1_1", u"assin"}, {"BOTH", u"from assin1"}}});
  SetMissionTextTable("PORN1", {{{"ALL3", u"porn1"}}});
  SetMissionTextTable("TAXIWA3", {{{"TAXW3_1", u"taxi"}, {"ALL3", u"taxiwa3"}}});
  EXPECT_EQ(Shown("MAIN1"), "main one");
  EXPECT_EQ(MissionTextLoads(), AllMissionTables());
  for (const HostCall& c : CallsTo(kLoadMissionText))
    EXPECT_EQ(c.object, reinterpret_cast<uintptr_t>(TextObject()));
  EXPECT_EQ(Shown("BOTH"), "from assin1");
  EXPECT_EQ(Shown("ALL3"), "taxiwa3");
  EXPECT_EQ(Shown("ASS1_1"), "assin");
  EXPECT_EQ(Shown("TAXW3_1"), "taxi");
  // The host's mission slot holds "TAXIWA3".
  EXPECT_EQ(host::Field<int16_t>(TextObject(), host::kMissionTextCount), 2);
  EXPECT_EQ(CallsTo(kLoadMissionText).size(), 77u) << "filled once";
}

// Texts not loaded yet (the main table is empty): no mission table is
// loaded, nothing is kept, the lookup answers the empty text, and the next
// lookup tries again.
TEST(TextLookup, BeforeTheHostHasItsTextsNothingIsLoadedAndTheNextLookupTriesAgain) {
  Start({VoiceOn, SubtitlesOn});
  SetMissionTextTable("HOTEL", {{{"HOT_1", u"hotel"}}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown("HOT_1"), "");
  EXPECT_EQ(FilledTextCache, nullptr);
  EXPECT_TRUE(MissionTextLoads().empty());
  SetMainTextTable({{{"MAIN1", u"main one"}}});
  EXPECT_EQ(Shown("MAIN1"), "main one");
  EXPECT_EQ(Shown("HOT_1"), "hotel");
  EXPECT_EQ(CallsTo(kLoadMissionText).size(), 77u);
  EXPECT_EQ(Shown("MISSING"), "");
  EXPECT_EQ(CallsTo(kLoadMissionText).size(), 77u);
}

// The host's own load of a mission table into its slot.
struct SlotTable {
  uint32_t entries;
  int16_t count;
  bool operator==(const SlotTable&) const = default;
};
void PrintTo(const SlotTable& t, std::ostream* os) { *os << t.entries << "/" << t.count; }
SlotTable MissionSlot() {
  return {host::Field<uint32_t>(TextObject(), host::kMissionTextEntries),
          host::Field<int16_t>(TextObject(), host::kMissionTextCount)};
}
SlotTable HostLoads(const char* table) {
  host::CallMember<void>(host::kLoadMissionText, TextObject(), table);
  return MissionSlot();
}

// The running mission's table is in the host's slot when the first lookup
// fills the cache; the lookups the plug-in does not answer read that slot,
// so the fill loads it again at its end. A slot with nothing or with a
// table none of the 77 loads shows ends with the last of them.
struct SlotCase {
  const char* what;
  const char* held;   // loaded by the host before the fill; null: nothing
  bool own_table;     // the slot holds a table of its own instead
  const char* after;  // loaded again after the 77; null: none
};
void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.what; }

class MissionSlotAtTheFill : public ::testing::TestWithParam<SlotCase> {};

TEST_P(MissionSlotAtTheFill, EndsWithTheTableItHeld) {
  const SlotCase& c = GetParam();
  Start({VoiceOn, SubtitlesOn});
  SetMainTextTable({{{"MAIN1", u"main one"}}});
  SetMissionTextTable("AMBULAE", {{{"AMB_1", u"ambulance"}}});
  SetMissionTextTable("PORN1", {{{"PORN1_A", u"porn1"}, {"PORN1_B", u"b"}}});
  // PORN1's keys and one more: another table.
  SetMissionTextTable("PORN2", {{{"PORN1_A", u"x"}, {"PORN1_B", u"y"}, {"PORN1_C", u"z"}}});
  SetMissionTextTable("TAXIWA3", {{{"TAXW3_1", u"taxi"}}});
  const SlotTable last = HostLoads("TAXIWA3");
  SlotTable expected = last;
  if (c.held != nullptr) expected = HostLoads(c.held);
  if (c.own_table) {
    SetMissionTextTable("OWN", {{{"PORN1_A", u"own"}}});
    expected = HostLoads("OWN");
  }
  if (c.held == nullptr && !c.own_table) {
    host::Field<uint32_t>(TextObject(), host::kMissionTextEntries) = 0;
    host::Field<int16_t>(TextObject(), host::kMissionTextCount) = 0;
  }
  if (c.after == nullptr) expected = last;
  MissionTextLoads().clear();

  EXPECT_EQ(Shown("PORN1_B"), "y");
  std::vector<std::string> loads = AllMissionTables();
  if (c.after != nullptr) loads.push_back(c.after);
  EXPECT_EQ(MissionTextLoads(), loads);
  EXPECT_EQ(MissionSlot(), expected);
}

INSTANTIATE_TEST_SUITE_P(TextLookup, MissionSlotAtTheFill,
                         ::testing::Values(SlotCase{"a mission's table", "PORN1", false, "PORN1"},
                                           SlotCase{"the first table", "AMBULAE", false, "AMBULAE"},
                                           SlotCase{"the last table, loaded once", "TAXIWA3", false,
                                                    nullptr},
                                           SlotCase{"an empty table", "ASSIN2", false, nullptr},
                                           SlotCase{"nothing loaded", nullptr, false, nullptr},
                                           SlotCase{"a table of its own", nullptr, true, nullptr}));

// Counts are 16 signed bits (the fakes put junk above them); zero or less,
// or a null entry pointer, is an empty table; a null text is the empty
// text; an 8-byte key without NUL ends at its entry. Every table ends at a
// protected page, so a read past it fails the test.
TEST(TextLookup, BadHostTablesAreReadWithinTheirEntries) {
  Start({VoiceOn, SubtitlesOn});
  SetMainTextTable({{{"MAIN1", u"main one"}, {"NOTEXT", std::nullopt}, {"EIGHTKEY", u"eight"}}});
  SetMissionTextTable("ASSIN1", {.entries = {{"NEG", u"negative"}}, .count = -1});
  SetMissionTextTable("ASSIN2", {.entries = {{"ZERO", u"zero"}}, .count = 0});
  SetMissionTextTable("ASSIN3", {.entries = {{"NULL", u"null"}}, .null_entries = true});
  SetMissionTextTable("ASSIN4", {.entries = {{"MIN", u"min"}}, .count = INT16_MIN});
  SetMissionTextTable("ASSIN5", {{{"EMPTY", u""}, {"", u"no key"}, {"LAST8KEY", u"last"}}});
  EXPECT_EQ(Shown("MAIN1"), "main one");
  EXPECT_EQ(Shown("NOTEXT"), "");
  EXPECT_EQ(Shown("EIGHTKEY"), "eight");
  EXPECT_EQ(Shown("LAST8KEY"), "last");
  EXPECT_EQ(Shown("EMPTY"), "");
  EXPECT_EQ(Shown(""), "");
  for (const char* key : {"NEG", "ZERO", "NULL", "MIN"}) EXPECT_EQ(Shown(key), "") << key;
  EXPECT_EQ(FilledTextCache->size(), 5u);
}

// --- The host loads its texts again --------------------------------------------

namespace {

// The host's tables in one language: the main table, and two mission
// tables of which the running mission's ("PORN1") is in the slot.
SlotTable HostLoadsLanguage(const std::u16string& language) {
  SetMainTextTable({{{"MAIN1", u"main one " + language},
                     {"MAIN2", u"main two " + language},
                     {"MAIN3", u"main three " + language}}});
  SetMissionTextTable("PORN1", {{{"PORN1_A", u"porn " + language}}});
  SetMissionTextTable("HOTEL", {{{"HOT_1", u"hotel " + language}}});
  return HostLoads("PORN1");
}

std::vector<std::string> WithRunningTableAgain() {
  std::vector<std::string> loads = AllMissionTables();
  loads.push_back("PORN1");
  return loads;
}

}  // namespace

// The player switches the game's language: the host loads its tables
// again. The next lookup answers in the new language from a new copy, the
// slot keeps the running mission's table, and a text handed out before
// stays readable; while nothing changes no table is loaded.
TEST(TextLookup, ALanguageSwitchIsSeenAtTheNextLookup) {
  Start({VoiceOn, SubtitlesOn});
  HostLoadsLanguage(u"en");
  MissionTextLoads().clear();
  const char16_t* english = Lookup("MAIN2", kSubtitleSite);
  EXPECT_EQ(Ascii(english), "main two en");
  EXPECT_EQ(MissionTextLoads(), WithRunningTableAgain());
  MissionTextLoads().clear();
  // The host loads another mission's table: the main table is as it was.
  HostLoads("HOTEL");
  MissionTextLoads().clear();
  for (int i = 0; i < 50; ++i)
    for (uint32_t site : kTextSites) EXPECT_EQ(Shown("HOT_1", site), "hotel en");
  EXPECT_TRUE(MissionTextLoads().empty());
  const TextCache* first = FilledTextCache;

  const SlotTable running = HostLoadsLanguage(u"fr");
  MissionTextLoads().clear();
  EXPECT_EQ(Shown("MAIN2"), "main two fr");
  EXPECT_EQ(Shown("PORN1_A"), "porn fr");
  EXPECT_EQ(Shown("HOT_1"), "hotel fr");
  EXPECT_EQ(MissionTextLoads(), WithRunningTableAgain());
  EXPECT_EQ(MissionSlot(), running);
  EXPECT_NE(FilledTextCache, first);
  EXPECT_EQ(Ascii(english), "main two en") << "the earlier copy is kept";
  MissionTextLoads().clear();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Shown("MAIN1"), "main one fr");
  EXPECT_TRUE(MissionTextLoads().empty());
}

// The host loads the other language into the same entries: only the text
// pointers change, and that is seen too.
TEST(TextLookup, NewTextsInTheSameEntriesAreSeen) {
  Start({VoiceOn, SubtitlesOn});
  SetMainTextTable({{{"MAIN1", u"one"}, {"MAIN2", u"two"}, {"MAIN3", u"three"}}});
  EXPECT_EQ(Shown("MAIN2"), "two");
  static char16_t deux[] = u"deux";
  static char16_t trois[] = u"trois";
  uint8_t* entries = host::Field<uint8_t*>(TextObject(), host::kMainTextEntries);
  host::Field<uint32_t>(entries + 1 * host::kTextEntrySize, host::kTextEntryText) = Bits(deux);
  host::Field<uint32_t>(entries + 2 * host::kTextEntrySize, host::kTextEntryText) = Bits(trois);
  EXPECT_EQ(Shown("MAIN2"), "deux");
  EXPECT_EQ(Shown("MAIN3"), "trois");
  EXPECT_EQ(CallsTo(kLoadMissionText).size(), 2 * 77u);
}

// A reload of texts already copied (the same language again, or back to
// an earlier one) answers from the earlier copy, with the pointers handed
// out before; only new texts make a new copy.
TEST(TextLookup, TextsCopiedBeforeAreNotCopiedAgain) {
  Start({VoiceOn, SubtitlesOn});
  HostLoadsLanguage(u"en");
  const char16_t* english = Lookup("MAIN1");
  const TextCache* first = FilledTextCache;
  HostLoadsLanguage(u"en");
  EXPECT_EQ(Lookup("MAIN1"), english);
  EXPECT_EQ(FilledTextCache, first);
  HostLoadsLanguage(u"de");
  const char16_t* german = Lookup("MAIN1");
  EXPECT_EQ(Ascii(german), "main one de");
  HostLoadsLanguage(u"en");
  EXPECT_EQ(Lookup("MAIN1"), english);
  EXPECT_EQ(FilledTextCache, first);
  HostLoadsLanguage(u"de");
  EXPECT_EQ(Lookup("MAIN1"), german);
  EXPECT_EQ(CallsTo(kLoadMissionText).size(), 5 * 79u) << "five fills, one load each of the host";
}

// While the host's main table is empty (between two loads of its texts)
// the copy in use answers and nothing is loaded.
TEST(TextLookup, AnEmptiedMainTableKeepsTheCopyInUse) {
  Start({VoiceOn, SubtitlesOn});
  HostLoadsLanguage(u"en");
  EXPECT_EQ(Shown("MAIN3"), "main three en");
  MissionTextLoads().clear();
  SetMainTextTable({});
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Shown("MAIN3"), "main three en");
  host::Field<int16_t>(TextObject(), host::kMainTextCount) = -3;
  EXPECT_EQ(Shown("PORN1_A"), "porn en");
  EXPECT_TRUE(MissionTextLoads().empty());
  HostLoadsLanguage(u"it");
  EXPECT_EQ(Shown("MAIN3"), "main three it");
}

// Eight sets of texts are copied; the ninth and later ones are not, and the
// texts stay those of the eighth: memory stays bounded however often the
// language is switched.
TEST(TextLookup, AtMostEightSetsOfTextsAreCopied) {
  Start({VoiceOn, SubtitlesOn});
  std::vector<const char16_t*> shown;
  for (int language = 1; language <= 10; ++language) {
    const std::u16string name(1, static_cast<char16_t>(u'0' + language));
    HostLoadsLanguage(name);
    shown.push_back(Lookup("MAIN1"));
  }
  for (int language = 1; language <= 8; ++language)
    EXPECT_EQ(Ascii(shown[language - 1]), "main one " + std::to_string(language));
  EXPECT_EQ(shown[8], shown[7]);
  EXPECT_EQ(shown[9], shown[7]);
  EXPECT_EQ(CallsTo(kLoadMissionText).size(), 8 * 78u + 10) << "and no table loaded for them";
}

// --- Lookups -------------------------------------------------------------------

TEST(TextLookup, KeysAreFoundInAnyCaseAndNeverWritten) {
  Start({VoiceOn, SubtitlesOn});
  SetMainTextTable({{{"PIZ1_19", u"pizza"}}});
  for (const char* key : {"PIZ1_19", "piz1_19", "Piz1_19"}) {
    char buffer[12] = {};
    std::memset(buffer, '#', sizeof buffer);
    std::strcpy(buffer, key);
    char before[12];
    std::memcpy(before, buffer, sizeof buffer);
    for (uint32_t site : kTextSites) EXPECT_EQ(Ascii(Lookup(buffer, site)), "pizza") << key;
    EXPECT_EQ(std::memcmp(buffer, before, sizeof buffer), 0) << key;
  }
}

// A null key, an empty key and a missing key get the empty text; the key is
// read up to 8 bytes, so one without NUL at a page end is safe.
TEST(TextLookup, NullEmptyMissingAndUnterminatedKeys) {
  Start({VoiceOn, SubtitlesOn});
  SetMainTextTable({{{"EIGHTKEY", u"eight"}, {"SEVEN_7", u"seven"}}});
  EXPECT_EQ(Ascii(Lookup(nullptr)), "");
  EXPECT_EQ(Shown(""), "");
  EXPECT_EQ(Shown("NOSUCH"), "");
  EXPECT_EQ(Ascii(Lookup(AtPageEnd("EIGHTKEY"))), "eight");
  EXPECT_EQ(Ascii(Lookup(AtPageEnd(std::string("SEVEN_7\0", 8)))), "seven");
  EXPECT_EQ(Ascii(Lookup(AtPageEnd(std::string("x\0", 2)))), "");
  EXPECT_EQ(Shown("EIGHTKEYS"), "eight");  // the ninth byte is not part of the key
}

TEST(TextLookup, TextsHandedOutStayValidAfterThousandsOfMisses) {
  Start({VoiceOn, SubtitlesOn});
  SetMainTextTable({{{"MAIN1", u"main one"}, {"MAIN2", u"main two"}}});
  const char16_t* one = Lookup("MAIN1");
  const char16_t* missing = Lookup("NONE");
  for (int i = 0; i < 5000; ++i) {
    char key[9];
    std::snprintf(key, sizeof key, "M%d", i);
    EXPECT_EQ(Ascii(Lookup(key)), "") << key;
  }
  EXPECT_EQ(Ascii(one), "main one");
  EXPECT_EQ(Ascii(missing), "");
  EXPECT_EQ(Lookup("MAIN1"), one);
  EXPECT_EQ(Ascii(Lookup("MAIN2")), "main two");
}

// --- The two fixed texts -------------------------------------------------------

TEST(TextLookup, WithScriptVehiclesTheTwoInstructionsAskForAnyVehicle) {
  Start({"ScriptVehiclesRandomizer = true"});
  SetMainTextTable({{{"TAXW1_5", u"Get a taxi!"}, {"CUB4_26", u"Steal a car."}}});
  EXPECT_EQ(Shown("TAXW1_5"), "~g~You need to be in a vehicle!");
  EXPECT_EQ(Shown("CUB4_26"), "~g~Take Pepe, head North into Little Haiti and steal a vehicle.");
  // Only spelt exactly.
  EXPECT_EQ(Shown("taxw1_5"), "Get a taxi!");
  EXPECT_EQ(Shown("Cub4_26"), "Steal a car.");
  EXPECT_EQ(Shown("TAXW1_50"), "");
}

TEST(TextLookup, WithoutScriptVehiclesTheInstructionsComeFromTheTables) {
  Start({VoiceOn, SubtitlesOn, "ScriptVehiclesRandomizer = false"});
  SetMainTextTable({{{"TAXW1_5", u"Get a taxi!"}, {"CUB4_26", u"Steal a car."}}});
  for (uint32_t site : kTextSites) {
    EXPECT_EQ(Shown("TAXW1_5", site), "Get a taxi!");
    EXPECT_EQ(Shown("CUB4_26", site), "Steal a car.");
  }
}

// The map is read for every key; its empty value is the empty key, whose
// text is blank whatever the tables hold.
TEST(TextLookup, AKeyMappedToNoSubtitleShowsABlank) {
  Start({VoiceOn, SubtitlesOn});
  SetMainTextTable({{{"MOB52_A", u"mob"}, {"", u"not a key"}}});
  SubtitleMap.Set("mob52_a", "");
  EXPECT_EQ(Shown("MOB52_A", kSubtitleSite), "");
  SubtitleMap.Set("mob52_a", "mob52_a");
  EXPECT_EQ(Shown("MOB52_A", kSubtitleSite), "mob");
}
