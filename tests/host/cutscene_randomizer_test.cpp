// Special characters loaded by name, reached through the two patched sites:
// the groups of "CutsceneModels.txt", the ped randomizer's candidates, the
// requested name written back; and when the file is read.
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
#include "frame/file_limits.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/host_items.h"
#include "substitute_host/host_image.h"
#include "substitute_host/site_call.h"

using namespace character_test;

namespace {

constexpr uint32_t kSpecialSites[] = {0x409A42, 0x4565D2};
constexpr int32_t kSlot = 26;

// Groups: a pair, a name alone, a name listed again in a later group, a
// blank line run; CR LF line ends as a Windows editor saves them.
constexpr const char* kFile = "cgona\r\ncgonb\r\n\r\nigken\r\n\r\n\r\nigdiaz\r\ncgona\r\nbga\r\n";

// The slot's field after the host named it `loaded` and the plug-in wrote
// `requested` over it padded to 21 bytes.
std::string PaddedField(const std::string& requested) {
  std::string field(0x24, kNameMarker);
  field.replace(0, 21, requested + std::string(21 - requested.size(), '\0'));
  return field;
}

// Loads `name` through `site`; returns the name the host's loader got.
std::string Load(uint32_t site, const char* name, int32_t slot = kSlot) {
  HostCalls().clear();
  NameCalls().clear();
  MarkModelName(slot < 0 ? 0 : slot);
  CallSitePlain(site, {slot, name, uint32_t{0x3D}});
  EXPECT_EQ(RoutinesCalled(),
            (std::vector<uint32_t>{host::kLoadSpecialModel, host::kLoadRequestedModels}));
  const std::vector<HostCall> calls = CallsTo(host::kLoadSpecialModel);
  if (calls.size() != 1 || NameCalls().size() != 1) return "(no load)";
  EXPECT_EQ(calls[0].args[0], static_cast<uint32_t>(slot));
  EXPECT_EQ(calls[0].args[2], 0x3Du) << "the third argument passes unchanged";
  EXPECT_EQ(CallsTo(host::kLoadRequestedModels)[0].args, (std::vector<uint32_t>{0}));
  return NameCalls()[0].name;
}

class Cutscenes : public ::testing::Test {
 protected:
  void SetUp() override { StartCharacters(kEveryCharacterKey, kFile); }
};

}  // namespace

TEST_F(Cutscenes, ANameInAGroupIsDrawnFromTheFirstGroupHoldingIt) {
  ASSERT_TRUE(CutsceneModelsLoaded);
  struct Case {
    const char* name;
    std::vector<std::string> group;
  };
  const Case cases[] = {
      {"cgona", {"cgona", "cgonb"}},  // also in the last group: the first wins
      {"cgonb", {"cgona", "cgonb"}},          {"igken", {"igken"}},  // alone: stays itself
      {"igdiaz", {"igdiaz", "cgona", "bga"}}, {"bga", {"igdiaz", "cgona", "bga"}},
  };
  for (uint32_t site : kSpecialSites) {
    for (const Case& c : cases) {
      std::mt19937 replay = RandomEngine;
      const std::string expected =
          c.group[RandomInt(replay, 0, static_cast<int32_t>(c.group.size()) - 1)];
      EXPECT_EQ(Load(site, c.name), expected) << c.name;
      EXPECT_EQ(ModelNameField(kSlot), PaddedField(c.name));
      EXPECT_TRUE(RandomEngine == replay);
    }
  }
}

TEST_F(Cutscenes, ASpecialNameInNoGroupGetsAPedCandidateWithThePedRandomizerOn) {
  ASSERT_EQ(PedSpecialCandidates.size(), 74u);
  for (int i = 0; i < 20; ++i) {
    std::mt19937 replay = RandomEngine;
    const int32_t k = RandomInt(replay, 0, 73);
    const std::string expected(k < 62 ? SpecialModelNames[k] : PlayerOutfitNames[k - 62]);
    EXPECT_EQ(Load(kSpecialSites[i % 2], "igpercy"), expected);
    EXPECT_EQ(ModelNameField(kSlot), PaddedField("igpercy"));
    EXPECT_TRUE(RandomEngine == replay);
  }
}

TEST_F(Cutscenes, BothKeysAreReadAtEveryCall) {
  struct Case {
    bool cutscenes, peds;
    const char* name;
    bool changes;
  };
  const Case cases[] = {
      {false, true, "cgonb", true},    // the groups ignored: the ped branch
      {false, false, "cgonb", false},  // neither
      {true, false, "cgonb", true},    // the groups without the ped randomizer
      {true, false, "igpercy", false}, {false, false, "igpercy", false},
      {true, true, "notaname", false},  // in no group and not special
  };
  for (const Case& c : cases) {
    CutsceneConfig.CutsceneRandomizer = c.cutscenes;
    PedConfig.PedRandomizer = c.peds;
    const std::mt19937 before = RandomEngine;
    Load(kSpecialSites[0], c.name);
    EXPECT_EQ(RandomEngine != before, c.changes) << c.name << " " << c.cutscenes << c.peds;
    EXPECT_EQ(ModelNameField(kSlot), PaddedField(c.name));
  }
}

TEST_F(Cutscenes, TheRequestedNameIsWrittenBackAsItWasAndOnlyWhereThereIsARecord) {
  // A long name: its first 20 bytes and a terminator, nothing past them.
  const std::string longer = "a_special_name_of_30_character";
  Load(kSpecialSites[0], longer.c_str());
  EXPECT_EQ(ModelNameField(kSlot),
            longer.substr(0, 20) + '\0' + std::string(0x24 - 21, kNameMarker));

  // The name may lie in the slot's own name field, which the host's loader
  // rewrites with the substitute's name.
  char* field = reinterpret_cast<char*>(uintptr_t{host::Var<uint32_t>(
                    host::kModelInfoTable + static_cast<uint32_t>(kSlot) * 4)}) +
                host::kModelInfoName;
  bool substituted = false;
  for (uint32_t site : kSpecialSites) {
    NameCalls().clear();
    MarkModelName(kSlot);
    std::memcpy(field, "igpercy", 8);
    CallSitePlain(site, {kSlot, field, uint32_t{0x3D}});
    ASSERT_EQ(NameCalls().size(), 1u);
    substituted = substituted || NameCalls()[0].name != "igpercy";
    EXPECT_EQ(ModelNameField(kSlot), PaddedField("igpercy"));
  }
  EXPECT_TRUE(substituted) << "the host's loader was given another name at least once";

  // No record for the slot, or a negative slot: the host still loads.
  SetModelRecordPresent(kSlot, false);
  EXPECT_EQ(Load(kSpecialSites[1], "igken"), "igken");
  SetModelRecordPresent(kSlot, true);
  // The word before the table's first entry points at model 0's record, so
  // a lookup of slot -1 would write a name there.
  uint32_t& before_table = host::Var<uint32_t>(host::kModelInfoTable - 4);
  before_table = host::Var<uint32_t>(host::kModelInfoTable);
  EXPECT_EQ(Load(kSpecialSites[1], "igken", -1), "igken");
  before_table = 0;
  EXPECT_EQ(ModelNameField(0), std::string(0x24, kNameMarker));
}

// Names that end where the host's memory does: each is read only as far as
// the longest group name and one byte more, or the record's 21 bytes.
TEST_F(Cutscenes, AHostNameIsReadNoFurtherThanItsBounds) {
  struct Case {
    std::string bytes;  // laid out to end at a page without access
    bool drawn;         // a group or the candidates give the substitute
    std::string written;
  };
  const std::string unterminated(40, 'x');
  const Case cases[] = {
      {unterminated, false, std::string(20, 'x')},
      {"cgona" + std::string(35, 'x'), false, "cgona" + std::string(15, 'x')},
      {"igpercy" + std::string(33, 'x'), false, "igpercy" + std::string(13, 'x')},
      {std::string("cgona\0", 6), true, "cgona"},
      {std::string("igpercy\0", 8), true, "igpercy"},
      {std::string(20, 'y') + '\0', false, std::string(20, 'y')},
  };
  for (uint32_t site : kSpecialSites) {
    for (const Case& c : cases) {
      const char* name = AtPageEnd(c.bytes);
      const std::mt19937 before = RandomEngine;
      HostCalls().clear();
      MarkModelName(kSlot);
      CallSitePlain(site, {kSlot, name, uint32_t{0x3D}});
      EXPECT_EQ(RandomEngine != before, c.drawn) << c.written;
      const std::vector<HostCall> loads = CallsTo(host::kLoadSpecialModel);
      ASSERT_EQ(loads.size(), 1u);
      if (!c.drawn) {
        EXPECT_EQ(loads[0].args[1], Bits(name)) << "the host's own name passes on";
      }
      EXPECT_EQ(ModelNameField(kSlot), PaddedField(c.written));
    }
  }
}

// Without a name the host's loader gets the host's values, and nothing else
// happens: no draw, no load of everything, no record written.
TEST_F(Cutscenes, ANullNameGoesToTheHostAlone) {
  for (uint32_t site : kSpecialSites) {
    const std::mt19937 before = RandomEngine;
    HostCalls().clear();
    MarkModelName(kSlot);
    CallSitePlain(site, {kSlot, uint32_t{0}, uint32_t{0x3D}});
    EXPECT_EQ(RoutinesCalled(), (std::vector<uint32_t>{host::kLoadSpecialModel}));
    EXPECT_EQ(CallsTo(host::kLoadSpecialModel)[0].args,
              (std::vector<uint32_t>{static_cast<uint32_t>(kSlot), 0u, 0x3Du}));
    EXPECT_TRUE(RandomEngine == before);
    EXPECT_EQ(ModelNameField(kSlot), std::string(0x24, kNameMarker));
  }
}

// A group name longer than a record's field is still found: the lookup
// reads as far as the longest listed name.
TEST(CutsceneFile, AListedNameLongerThanTheFieldIsFound) {
  const std::string longer(30, 'q');
  StartCharacters(kEveryCharacterKey, longer + "\n" + longer + "\n");
  const char* name = AtPageEnd(longer + '\0');
  const std::mt19937 before = RandomEngine;
  CallSitePlain(kSpecialSites[0], {kSlot, name, uint32_t{0x3D}});
  EXPECT_TRUE(RandomEngine != before) << "drawn from its group";
  ASSERT_EQ(NameCalls().size(), 1u);
  EXPECT_EQ(NameCalls()[0].name, longer.substr(0, 21));
}

TEST(CutsceneFile, MissingFileLeavesOnlyThePedBranch) {
  StartCharacters(kEveryCharacterKey);
  EXPECT_FALSE(CutsceneModelsLoaded);
  EXPECT_EQ(CutsceneGroups.GroupCount(), 0u);
  EXPECT_FALSE(StillCallsHost(kSpecialSites[0], host::kLoadSpecialModel));
}

// A file beyond the bound that doctor names is skipped, as a missing file
// is; one at the bound is read.
TEST(CutsceneFile, AFileBeyondTheBoundIsSkippedAsIfMissing) {
  const std::string groups = "cgona\ncgonb\n";
  StartCharacters(kEveryCharacterKey,
                  groups + std::string(kLargestCutsceneModelsFile + 1 - groups.size(), '\n'));
  EXPECT_FALSE(CutsceneModelsLoaded);
  EXPECT_EQ(CutsceneGroups.GroupCount(), 0u);
}

TEST(CutsceneFile, AFileAtTheBoundIsRead) {
  const std::string groups = "cgona\ncgonb\n";
  StartCharacters(kEveryCharacterKey,
                  groups + std::string(kLargestCutsceneModelsFile - groups.size(), '\n'));
  EXPECT_TRUE(CutsceneModelsLoaded);
  EXPECT_EQ(CutsceneGroups.GroupCount(), 1u);
}

TEST(CutsceneFile, AnEmptyFileLoadsWithNoGroups) {
  StartCharacters(kEveryCharacterKey, "");
  EXPECT_TRUE(CutsceneModelsLoaded);
  EXPECT_EQ(CutsceneGroups.GroupCount(), 0u);
}

TEST(CutsceneFile, ThePedRandomizerAloneHooksAndReadsTheFile) {
  StartCharacters("PedRandomizer = true\n", "cgona\ncgonb\n");
  EXPECT_TRUE(CutsceneModelsLoaded);
  EXPECT_EQ(CutsceneGroups.GroupCount(), 1u);
  for (uint32_t site : kSpecialSites) EXPECT_FALSE(StillCallsHost(site, host::kLoadSpecialModel));
  // The groups apply only with their own key.
  std::mt19937 replay = RandomEngine;
  EXPECT_EQ(Load(kSpecialSites[0], "cgona"), SpecialModelNames[RandomInt(replay, 0, 61)]);
}

TEST(CutsceneFile, NeitherKeyHooksNothingAndReadsNothing) {
  StartCharacters("CutsceneRandomizer = false\n", "cgona\ncgonb\n");
  EXPECT_FALSE(CutsceneModelsLoaded);
  for (uint32_t site : kSpecialSites) EXPECT_TRUE(StillCallsHost(site, host::kLoadSpecialModel));
}
