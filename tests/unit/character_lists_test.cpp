// The fixed character names, the candidate lists and the ped draws.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "characters/model_lists.h"
#include "characters/ped_rules.h"
#include "frame/random.h"

namespace {

// Copies each entry into an owned string, so the result stays valid for comparison after the list
// is built again.
std::vector<std::string> Names(const ModelNameList& list) {
  std::vector<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) names.emplace_back(list[i]);
  return names;
}

template <size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& fixed) {
  return {fixed.begin(), fixed.end()};
}

// Takes a by value, so the caller's vector is unchanged. The order of the arguments matters,
// because vectors compare position by position.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// The order is not numeric: PLAY11 stands at index 9, while PLAY10 closes the list.
TEST(CharacterLists, FixedNamesAreInTheirOrder) {
  EXPECT_EQ(PlayerOutfitNames.front(), "PLAYER");
  EXPECT_EQ(PlayerOutfitNames[9], "PLAY11");
  EXPECT_EQ(PlayerOutfitNames.back(), "PLAY10");
  EXPECT_EQ(SpecialModelNames.front(), "sam");
  EXPECT_EQ(SpecialModelNames[10], "igken");
  EXPECT_EQ(SpecialModelNames.back(), "igpercy");
}

TEST(CharacterLists, CandidateListsFollowTheirKeysInOrder) {
  const std::vector<std::string> outfits = Names(PlayerOutfitNames);
  const std::vector<std::string> specials = Names(SpecialModelNames);
  struct Case {
    bool outfits, specials;
    std::vector<std::string> expected;
  };
  const Case player[] = {{true, true, Joined(outfits, specials)},
                         {true, false, outfits},
                         {false, true, specials},
                         {false, false, {}}};
  for (const Case& c : player) {
    // Each build has to replace the previous contents. The last case expects an empty list
    // straight after one full of specials.
    BuildPlayerCandidates(c.outfits, c.specials);
    EXPECT_EQ(Names(PlayerCandidates), c.expected) << c.outfits << c.specials;
  }
  // Here the specials come first and the outfits are the optional tail, the reverse of the player
  // list.
  BuildPedSpecialCandidates(true);
  EXPECT_EQ(Names(PedSpecialCandidates), Joined(specials, outfits));
  BuildPedSpecialCandidates(false);
  EXPECT_EQ(Names(PedSpecialCandidates), specials);
}

TEST(CharacterLists, DrawsAreUniformOverListPositions) {
  BuildPlayerCandidates(true, true);
  // Equal seeds let the replay predict each draw. Draw must use the engine exactly as one
  // RandomInt over positions 0 to 73 does; an extra output would shift the later picks.
  SeedRandomEngine(77);
  std::mt19937 replay(77);
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(PlayerCandidates.Draw(), PlayerCandidates[RandomInt(replay, 0, 73)]);
}

TEST(CharacterLists, SpecialNamesAreComparedExactly) {
  EXPECT_TRUE(IsSpecialModelName("igken"));
  EXPECT_TRUE(IsSpecialModelName("sam"));
  for (const char* other : {"IGKEN", "igken ", "igke", "", "PLAYER", "PLAY10"})
    EXPECT_FALSE(IsSpecialModelName(other)) << other;
}

TEST(PedRules, RandomPedModelIsNever8AndInCubanMissionsNot83Or84For85And86) {
  SeedRandomEngine(5);
  bool seen_83 = false, seen_0 = false;
  for (int i = 0; i < 20000; ++i) {
    const int32_t m = RandomPedModel(20, false);
    EXPECT_TRUE(m >= 0 && m <= 106 && m != 8) << m;
    seen_83 = seen_83 || m == 83;
    seen_0 = seen_0 || m == 0;
    // With the flag set, 85 and 86 also rule out 83 and 84, on top of the general ban on 8.
    for (int32_t model : {85, 86}) {
      const int32_t c = RandomPedModel(model, true);
      EXPECT_TRUE(c != 8 && c != 83 && c != 84) << c;
    }
    const int32_t other = RandomPedModel(84, true);
    seen_83 = seen_83 || other == 83;
  }
  EXPECT_TRUE(seen_83 && seen_0);
}

TEST(PedRules, PoliceKindsMapModelsToOfficerTypes) {
  // Type does not simply follow model: model 2 has type 2, but model 3 has type 1.
  const PoliceKind expected[] = {{1, 0}, {2, 2}, {3, 1}, {4, 4}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(kPoliceKinds[i].model, expected[i].model);
    EXPECT_EQ(kPoliceKinds[i].type, expected[i].type);
  }
  SeedRandomEngine(9);
  std::mt19937 replay(9);
  // Row i holds model i + 1, so a replayed draw of 3 must return the row with model 3.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomPoliceKind().model, RandomInt(replay, 1, 4));
}
