// The player's handlers, reached through their patched sites: outfit
// changes, the "serg2" condition, fades to black; and what is hooked for
// which keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "character_test_support.h"
#include "characters/character_host.h"
#include "characters/character_randomizers.h"
#include "characters/model_lists.h"
#include "frame/random.h"
#include "host/host_items.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/site_call.h"
#include "tests/common/scripted_outputs.h"

using namespace character_test;

namespace {

// Starts the plug-in with chosen player settings, calls the patched sites as the host would, and
// checks which name model 0 was given and which host routines ran. Expected picks come from a
// replay: a test copies RandomEngine before the call, draws from the copy in the handler's order
// and compares the two engines afterwards, so a missing or extra draw fails too. The call logs,
// model 0's name field, the fade level and the engine are shared state, so loops reset what they
// inspect before each call.
constexpr uint32_t kOutfitSites[] = {0x42BDDC, 0x42C1C7, 0x42C3C9, 0x45D35A};
constexpr uint32_t kConditionSite = 0x6320BC;
constexpr uint32_t kFadeSite = 0x4A6133;

// Returns a reference into the host's memory, so assigning to it sets the level the fade handler
// finds at its next call.
uint8_t& FadeLevel() { return host::Var<uint8_t>(host::kFadeLevel); }

// The 74 candidates in the player's order: outfits, then specials.
std::string PlayerCandidateAt(int32_t k) {
  // Index 11 is the last outfit, 12 is SpecialModelNames[0] and 73 is SpecialModelNames[61].
  // Nothing checks k, so callers must stay within 0 to 73.
  return std::string(k < 12 ? PlayerOutfitNames[k] : SpecialModelNames[k - 12]);
}

// The marked field after writes of each name with its terminator, in order
// (the host's own naming of the record, then the plug-in's).
std::string FieldAfter(std::initializer_list<std::string> names) {
  // Each name overwrites only its own length plus the terminator, so a shorter later name leaves
  // the tail of the earlier one. After "PLAYER2" and then "igken", bytes 0 to 5 hold "igken" and
  // its terminator, byte 6 is still '2', byte 7 the old terminator, and the rest markers.
  std::string field(0x24, kNameMarker);
  for (const std::string& name : names) field.replace(0, name.size() + 1, name + '\0');
  return field;
}

class Player : public ::testing::Test {
 protected:
  // With every key on, all 74 candidates and the fade hook are active. The log is cleared last so
  // that counts start with the test's own calls.
  void SetUp() override {
    StartCharacters(kEveryCharacterKey);
    SetPlayer(player_, nullptr);
    HostCalls().clear();
  }
  alignas(16) uint8_t player_[0x600] = {};
};

}  // namespace

// --- Outfit changes ------------------------------------------------------------

TEST_F(Player, OutfitChangeDressesARandomCandidateUnderTheRequestedName) {
  for (uint32_t site : kOutfitSites) {
    for (const char* requested : {"PLAYER3", "PLAY10", "igken"}) {
      HostCalls().clear();
      NameCalls().clear();
      MarkModelName(0);
      // The copy has to be taken before the call, because the handler advances RandomEngine
      // itself. The engines match at the end only if it consumed as many outputs as this one draw.
      std::mt19937 replay = RandomEngine;
      const std::string pick = PlayerCandidateAt(RandomInt(replay, 0, 73));
      const uint32_t eax = CallSiteMember(site, player_, {requested});
      EXPECT_EQ(eax, kDressPlayerResult) << "the host's result is passed on";
      EXPECT_EQ(RoutinesCalled(),
                (std::vector<uint32_t>{host::kDressPlayer, host::kLoadRequestedModels}));
      EXPECT_EQ(CallsTo(host::kDressPlayer)[0].object, Bits(player_));
      EXPECT_EQ(CallsTo(host::kLoadRequestedModels)[0].args, (std::vector<uint32_t>{0}));
      ASSERT_EQ(NameCalls().size(), 1u);
      EXPECT_EQ(NameCalls()[0].name, pick);
      // The pick is written first and the requested name put back over it, so the field ends with
      // the name the host asked for.
      EXPECT_EQ(ModelNameField(0), FieldAfter({pick, requested}));
      EXPECT_TRUE(RandomEngine == replay);
    }
  }
}

// The player's outfits and the special characters as written down for
// players, in order: output k draws candidate k, the outfits first.
TEST_F(Player, EachDrawDressesTheCandidateOfTheTwoListsItNames) {
  // The names are spelled out instead of read from the plug-in's own lists, so a reordered list
  // fails here. PLAY10 comes last, after PLAY11 and PLAY12.
  const std::vector<std::string> outfits = {"PLAYER",  "PLAYER2", "PLAYER3", "PLAYER4",
                                            "PLAYER5", "PLAYER6", "PLAYER7", "PLAYER8",
                                            "PLAYER9", "PLAY11",  "PLAY12",  "PLAY10"};
  const std::vector<std::string> specials = {
      "sam",     "s_keep",  "bgb",     "stripc",  "stripa",  "stripb",  "bga",     "burger",
      "sgoona",  "sgoonb",  "igken",   "cgona",   "dgoona",  "dgoonb",  "igmerc2", "bounca",
      "floozyb", "chef",    "igbuddy", "spandxa", "spandxb", "iggonz",  "cgonb",   "fsfa",
      "courier", "igdiaz",  "igcolon", "dgoonc",  "sgc",     "igmike",  "shootra", "shootrb",
      "igphil",  "ighlary", "igphil3", "igmike2", "ighlry2", "igphil2", "cmraman", "mporna",
      "igcandy", "igmerc",  "crewa",   "crewb",   "igalscb", "igbudy2", "floozya", "cdrivra",
      "cdrivrb", "printra", "printrb", "printrc", "mba",     "mbb",     "igsonny", "mgoona",
      "mserver", "floozyc", "psycho",  "igjezz",  "igdick",  "igpercy"};
  std::vector<std::string> candidates = outfits;
  candidates.insert(candidates.end(), specials.begin(), specials.end());
  for (uint32_t k = 0; k < candidates.size(); ++k) {
    // Output k is below 74 and so names candidate k directly: 0 gives PLAYER, 11 gives PLAY10, 12
    // gives sam. The index k % 4 spreads the draws over the four sites.
    ScriptEngineOutputs(RandomEngine, {k});
    NameCalls().clear();
    CallSiteMember(kOutfitSites[k % 4], player_, {"PLAYER"});
    ASSERT_EQ(NameCalls().size(), 1u);
    EXPECT_EQ(NameCalls()[0].name, candidates[k]) << k;
  }
}

// The name may lie where the host's routine writes; a long one is cut to
// 20 bytes and a terminator, read no further than the field's 21.
TEST_F(Player, OutfitChangeWritesTheRequestedBytesAsTheyWereAndAtMost21) {
  // A name in model 0's own name field, which the host's dressing rewrites.
  char* field = reinterpret_cast<char*>(uintptr_t{host::Var<uint32_t>(host::kModelInfoTable)}) +
                host::kModelInfoName;
  // Eight bytes cover the seven characters and the terminator. The name passed in is the very
  // field that receives the pick, so a handler that did not copy it first would put the pick back
  // instead of PLAYER7.
  std::memcpy(field, "PLAYER7", 8);
  CallSiteMember(kOutfitSites[0], player_, {field});
  EXPECT_EQ(ModelName(0), "PLAYER7");

  // The z and w strings have no terminator, so only the length limit can end the read.
  for (const std::string& longer : {std::string("a_name_of_thirty_characters_xx") + '\0',
                                    std::string(21, 'z'), std::string(40, 'w')}) {
    MarkModelName(0);
    CallSiteMember(kOutfitSites[1], player_, {AtPageEnd(longer)});
    EXPECT_EQ(ModelNameField(0), longer.substr(0, 20) + '\0' + std::string(0x24 - 21, kNameMarker));
  }
}

// Without a name the host dresses the player with the host's values alone.
TEST_F(Player, OutfitChangeWithoutANameGoesToTheHostAlone) {
  for (uint32_t site : kOutfitSites) {
    const std::mt19937 before = RandomEngine;
    HostCalls().clear();
    MarkModelName(0);
    EXPECT_EQ(CallSiteMember(site, player_, {uint32_t{0}}), kDressPlayerResult);
    EXPECT_EQ(RoutinesCalled(), (std::vector<uint32_t>{host::kDressPlayer}));
    EXPECT_EQ(CallsTo(host::kDressPlayer)[0].args, (std::vector<uint32_t>{0u}));
    EXPECT_EQ(CallsTo(host::kDressPlayer)[0].object, Bits(player_));
    EXPECT_TRUE(RandomEngine == before);
    EXPECT_EQ(ModelNameField(0), std::string(0x24, kNameMarker));
  }
}

// With no record there is no name field to write, but the host's dressing must still run once and
// its result come back.
TEST_F(Player, OutfitChangeWithoutARecordForModel0StillDresses) {
  SetModelRecordPresent(0, false);
  EXPECT_EQ(CallSiteMember(kOutfitSites[2], player_, {"PLAYER2"}), kDressPlayerResult);
  EXPECT_EQ(CallsTo(host::kDressPlayer).size(), 1u);
}

// --- The "serg2" condition -------------------------------------------------

TEST_F(Player, ConditionInSerg2IsTrueWhenItsLowByteIsZero) {
  struct Case {
    const char* script;
    uint32_t value, passed;
  };
  // Only the low byte decides: 0x100 ends in 00 and is passed as 1, while 0x101 ends in 01 and is
  // passed on whole. The script name must match exactly, in case and in length, or the value goes
  // through untouched even when it is zero.
  const Case cases[] = {
      {"serg2", 0, 1},         {"serg2", 0xFFFFFF00, 1},
      {"serg2", 0x100, 1},     {"serg2", 1, 1},
      {"serg2", 0x101, 0x101}, {"serg2", 0xFF, 0xFF},
      {"serg3", 0, 0},         {"SERG2", 0, 0},
      {"serg2x", 0, 0},        {"main", 0xFFFFFF00, 0xFFFFFF00},
  };
  for (const Case& c : cases) {
    HostCalls().clear();
    void* script = NamedScript(c.script);
    EXPECT_EQ(CallSiteMember(kConditionSite, script, {c.value}), kRecordConditionResult);
    const std::vector<HostCall> calls = CallsTo(host::kRecordCondition);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].object, Bits(script));
    EXPECT_EQ(calls[0].args.at(0), c.passed) << c.script << " " << c.value;
  }
}

// --- Fades ---------------------------------------------------------------------

TEST_F(Player, FadeChangesThePlayerOnceEachTimeTheScreenBecomesFullyFaded) {
  // No byte can equal -1, so the very first call at 255 already counts as a change of level.
  EXPECT_EQ(LastFadeLevel, -1);
  struct Step {
    uint8_t level;
    bool change;
  };
  // The first call at 255 changes at once; an unchanged level never does.
  const Step steps[] = {{255, true},  {255, false}, {0, false},   {255, true},
                        {254, false}, {255, true},  {255, false}, {0, false}};
  for (const Step& s : steps) {
    HostCalls().clear();
    NameCalls().clear();
    MarkModelName(0);
    FadeLevel() = s.level;
    std::mt19937 replay = RandomEngine;
    std::string pick, outfit;
    // Two draws in this order: a candidate out of 74, then an outfit out of 12. Without a change
    // the copy is not advanced, so the comparison below proves that the handler drew nothing.
    if (s.change) {
      pick = PlayerCandidateAt(RandomInt(replay, 0, 73));
      outfit = std::string(PlayerOutfitNames[RandomInt(replay, 0, 11)]);
    }
    EXPECT_EQ(CallSitePlain(kFadeSite), kFadeStepResult);
    if (s.change) {
      // The host's own fade step runs last, after the new model has been loaded.
      EXPECT_EQ(RoutinesCalled(),
                (std::vector<uint32_t>{kPlayerCharacter, host::kLoadPlayerModel,
                                       host::kLoadRequestedModels, host::kFadeStep}));
      ASSERT_EQ(NameCalls().size(), 1u);
      EXPECT_EQ(NameCalls()[0].name, pick);
      EXPECT_EQ(ModelNameField(0), FieldAfter({pick, outfit})) << "an outfit drawn on its own";
    } else {
      EXPECT_EQ(RoutinesCalled(), (std::vector<uint32_t>{host::kFadeStep}));
      EXPECT_EQ(ModelNameField(0), std::string(0x24, kNameMarker));
    }
    EXPECT_TRUE(RandomEngine == replay);
    EXPECT_EQ(LastFadeLevel, s.level);
  }
}

// Level 255 is remembered even though there was nobody to change. The later calls at 255 therefore
// see no new fade and do not even look for the player, who is present by then.
TEST_F(Player, FadeWithoutAPlayerChangesNothingAndNotLaterEither) {
  SetPlayer(nullptr, nullptr);
  FadeLevel() = 255;
  const std::mt19937 before = RandomEngine;
  CallSitePlain(kFadeSite);
  EXPECT_EQ(RoutinesCalled(), (std::vector<uint32_t>{kPlayerCharacter, host::kFadeStep}));
  SetPlayer(player_, nullptr);
  HostCalls().clear();
  for (int i = 0; i < 3; ++i) CallSitePlain(kFadeSite);
  EXPECT_EQ(RoutinesCalled(),
            (std::vector<uint32_t>{host::kFadeStep, host::kFadeStep, host::kFadeStep}));
  EXPECT_TRUE(RandomEngine == before);
  EXPECT_EQ(ModelNameField(0), std::string(0x24, kNameMarker));
}

TEST_F(Player, FadeWithoutARecordForModel0StillLoads) {
  SetModelRecordPresent(0, false);
  FadeLevel() = 255;
  EXPECT_EQ(CallSitePlain(kFadeSite), kFadeStepResult);
  EXPECT_EQ(CallsTo(host::kLoadPlayerModel).size(), 1u);
}

// --- What is hooked ------------------------------------------------------------

TEST(PlayerHooks, OutfitsOnlyGiveOutfitsAndNoFadeHookWithoutItsKey) {
  StartCharacters("PlayerRandomizer = true RandomizePlayerOutfits\n");
  EXPECT_TRUE(StillCallsHost(kFadeSite, host::kFadeStep));
  // With the specials left out the draw runs over 0 to 11, not 0 to 73, so the replay below must
  // use the smaller range.
  ASSERT_EQ(PlayerCandidates.size(), 12u);
  alignas(16) static uint8_t player[0x600];
  for (int i = 0; i < 30; ++i) {
    NameCalls().clear();
    std::mt19937 replay = RandomEngine;
    const std::string pick(PlayerOutfitNames[RandomInt(replay, 0, 11)]);
    CallSiteMember(kOutfitSites[i % 4], player, {"PLAYER"});
    EXPECT_EQ(NameCalls().at(0).name, pick);
  }
}

TEST(PlayerHooks, SpecialsOnlyGiveSpecials) {
  StartCharacters("PlayerRandomizer = true IncludeSpecialModels RandomizeOnFades\n");
  ASSERT_EQ(PlayerCandidates.size(), 62u);
  alignas(16) static uint8_t player[0x600];
  SetPlayer(player, nullptr);
  FadeLevel() = 255;
  // A fade draws the candidate before the outfit, so one replayed draw is enough to predict the
  // loaded name.
  std::mt19937 replay = RandomEngine;
  const std::string pick(SpecialModelNames[RandomInt(replay, 0, 61)]);
  CallSitePlain(kFadeSite);
  EXPECT_EQ(NameCalls().at(0).name, pick);
}

// The fade key alone supplies no names. An empty candidate list leaves every site calling the
// host, so no handler can draw from it.
TEST(PlayerHooks, NoCandidatesHookNothingNotEvenTheCondition) {
  StartCharacters("PlayerRandomizer = true RandomizeOnFades\n");
  for (uint32_t site : kOutfitSites) EXPECT_TRUE(StillCallsHost(site, host::kDressPlayer));
  EXPECT_TRUE(StillCallsHost(kConditionSite, host::kRecordCondition));
  EXPECT_TRUE(StillCallsHost(kFadeSite, host::kFadeStep));
}

// The three other keys are given without PlayerRandomizer, and none of them takes effect alone.
TEST(PlayerHooks, FeatureOffHooksNothing) {
  StartCharacters("RandomizePlayerOutfits IncludeSpecialModels RandomizeOnFades\n");
  for (uint32_t site : kOutfitSites) EXPECT_TRUE(StillCallsHost(site, host::kDressPlayer));
  EXPECT_TRUE(StillCallsHost(kConditionSite, host::kRecordCondition));
  EXPECT_TRUE(StillCallsHost(kFadeSite, host::kFadeStep));
  EXPECT_TRUE(PlayerCandidates.empty());
}
