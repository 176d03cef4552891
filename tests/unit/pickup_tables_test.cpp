// The pickup model list, the replaceable models and the candidate list.
#include "weapons/pickup_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Checks which models count as replaceable, which candidates a set of settings yields, what a
// replacement draw returns and how kinds are named. AllKinds turns on the eight kind switches, and
// Models copies a list's view into a vector that gtest can compare and print. The draw test runs a
// second engine with the same seed beside the tested one, so a surplus or missing draw shows up as
// a different next output.
PickupSettings AllKinds() {
  PickupSettings s;
  s.EnableWeapons = s.EnableHealth = s.EnableArmour = s.EnableAdrenaline = s.EnableBribes =
      s.EnableCellphone = s.EnableBriefcase = s.EnableKeycard = true;
  return s;
}

std::vector<int32_t> Models(const PickupCandidateList& list) {
  return {list.view().begin(), list.view().end()};
}

}  // namespace

TEST(PickupTables, ReplaceableModels) {
  for (int32_t m = 0; m < 700; ++m) {
    // 291 is kept out of this condition and added in the expectation: it can be replaced, yet it
    // is not among the candidates.
    const bool listed = (m >= 259 && m <= 272) || (m >= 274 && m <= 290) || m == 292 ||
                        (m >= 365 && m <= 368) || m == 375 || m == 258 || m == 335 || m == 508;
    EXPECT_EQ(PickupReplaceable(m), listed || m == 291) << m;
  }
  EXPECT_FALSE(PickupReplaceable(273));
  EXPECT_FALSE(PickupReplaceable(-1));
  // 0x10000 + 335 has the same low 16 bits as the briefcase model 335, so a comparison narrowed to
  // 16 bits would wrongly accept it.
  EXPECT_FALSE(PickupReplaceable(0x10000 + 335));
}

// Armour comes before adrenaline in the candidates, unlike the model list:
// a shared seed's index maps through this order.
TEST(PickupTables, CandidatesInTheirFixedOrder) {
  // The weapon switch contributes these 32 models: 259 to 272 gives 14, 274 to 290 gives 17, and
  // 292 is the last.
  std::vector<int32_t> expected(PickupModelList, PickupModelList + 32);
  expected.insert(expected.end(), {366, 368, 367, 375, 258, 335, 508});
  EXPECT_EQ(Models(BuildPickupCandidates(AllKinds())), expected);

  PickupSettings no_weapons = AllKinds();
  no_weapons.EnableWeapons = false;
  no_weapons.EnableBribes = false;
  EXPECT_EQ(Models(BuildPickupCandidates(no_weapons)),
            (std::vector<int32_t>{366, 368, 367, 258, 335, 508}));
  for (int32_t m : Models(BuildPickupCandidates(AllKinds()))) {
    EXPECT_NE(m, 291);
    EXPECT_NE(m, 365);
    EXPECT_NE(m, 273);
  }
  EXPECT_EQ(BuildPickupCandidates(PickupSettings{}).size, 0u);
}

TEST(PickupTables, ReplacementDrawsOncePerReplaceablePickup) {
  const PickupCandidateList all = BuildPickupCandidates(AllKinds());
  std::mt19937 e(99), reference(99);
  for (int32_t model : {273, 291, 365, 100, 259, 508, 9999, 335}) {
    const int32_t got = ReplacementPickup(e, all, model);
    // 273, 100 and 9999 come back unchanged, and the reference engine is not advanced for them
    // either.
    if (!PickupReplaceable(model)) {
      EXPECT_EQ(got, model);
      continue;
    }
    // 32 weapons and 7 others make 39 candidates, hence indices 0 to 38.
    EXPECT_EQ(got, all.models[static_cast<size_t>(RandomInt(reference, 0, 38))]) << model;
  }
  EXPECT_EQ(e(), reference());

  PickupSettings health{};
  health.EnableHealth = true;
  // With one candidate the index range is 0 to 0, and such a draw takes no engine output.
  const PickupCandidateList one = BuildPickupCandidates(health);
  std::mt19937 untouched(5), fresh(5);
  for (int32_t model : {259, 291, 366, 508})
    EXPECT_EQ(ReplacementPickup(untouched, one, model), 366);
  EXPECT_EQ(untouched(), fresh());

  // An empty list is never drawn on: RandomInt(0, -1) would be a draw over
  // the full range, far outside the list.
  std::mt19937 empty_engine(5), empty_fresh(5);
  EXPECT_EQ(ReplacementPickup(empty_engine, PickupCandidateList{}, 259), 259);
  EXPECT_EQ(empty_engine(), empty_fresh());
}

TEST(PickupTables, KindNames) {
  EXPECT_STREQ(PickupKindName(259), "weapon");
  EXPECT_STREQ(PickupKindName(292), "weapon");
  EXPECT_STREQ(PickupKindName(366), "health");
  EXPECT_STREQ(PickupKindName(368), "armour");
  EXPECT_STREQ(PickupKindName(367), "adrenaline");
  EXPECT_STREQ(PickupKindName(375), "bribe");
  EXPECT_STREQ(PickupKindName(258), "cellphone");
  EXPECT_STREQ(PickupKindName(335), "briefcase");
  EXPECT_STREQ(PickupKindName(508), "keycard");
  EXPECT_STREQ(PickupKindName(365), "other");
}
