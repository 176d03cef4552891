// Which character sites each combination of keys patches.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "character_test_support.h"
#include "characters/character_sites.h"

using namespace character_test;

namespace {

// The character sites that now call into the plug-in.
std::set<uint32_t> PatchedCharacterSites() {
  // A site counts as patched once it is no longer a CALL to the routine its table entry names.
  std::set<uint32_t> patched;
  for (const HostCallSite& s : kCharacterCallSites)
    if (!StillCallsHost(s.site, s.routine)) patched.insert(s.site);
  return patched;
}

// Patched even when no character feature is on.
const std::set<uint32_t> kFix = {0x53B63C, 0x53B8D8, 0x53B9ED};
// Shared: either the ped or the cutscene randomizer alone brings these in.
const std::set<uint32_t> kSpecial = {0x409A42, 0x4565D2};
const std::set<uint32_t> kGeneric = {0x40A4F2, 0x40A35F, 0x445EDF, 0x4496E0, 0x4529BF,
                                     0x45E050, 0x603D0C, 0x60464E, 0x621776};
const std::set<uint32_t> kCops = {0x4440A8, 0x4440CA, 0x445E8B, 0x449685,
                                  0x45296B, 0x53B731, 0x633107};

// Builds the expected set from the groups; a site named in two groups would count once.
std::set<uint32_t> Union(std::initializer_list<std::set<uint32_t>> sets) {
  std::set<uint32_t> all;
  for (const auto& s : sets) all.insert(s.begin(), s.end());
  return all;
}

}  // namespace

TEST(CharacterWiring, EveryKeyOnPatchesAll27Sites) {
  StartCharacters(kEveryCharacterKey);
  // The four sets above hold 3 + 2 + 9 + 7 = 21 sites, so six of the 27 are in none of them and
  // are checked only through this count.
  EXPECT_EQ(PatchedCharacterSites().size(), 27u);
}

TEST(CharacterWiring, ThePedRandomizerAloneAddsTheSpecialSites) {
  StartCharacters("PedRandomizer = true\n");
  EXPECT_EQ(PatchedCharacterSites(), Union({kFix, kSpecial}));
}

TEST(CharacterWiring, GenericPedsAndCopsFollowTheirSubKeys) {
  StartCharacters("PedRandomizer = true RandomizeCopPeds\n");
  EXPECT_EQ(PatchedCharacterSites(), Union({kFix, kSpecial, kCops}));
}

TEST(CharacterWiring, SubKeysWithoutTheFeatureLeaveOnlyTheFixSites) {
  // PedRandomizer itself is absent, so its sub-keys must have no effect.
  StartCharacters("RandomizeGenericPeds RandomizeCopPeds = true\n");
  EXPECT_EQ(PatchedCharacterSites(), kFix);
}

TEST(CharacterWiring, TheCutsceneRandomizerAloneAddsTheSpecialSites) {
  StartCharacters("CutsceneRandomizer = true\n");
  EXPECT_EQ(PatchedCharacterSites(), Union({kFix, kSpecial}));
}
