// The weapon groups, the type rules and the draw of a random type.
#include "weapons/weapon_groups.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr WeaponRules kAllRules[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// One raw output accepted for a range of n values, with the rejection rule
// written out on its own: outputs in the last incomplete block are redrawn.
uint32_t Accepted(std::mt19937& e, uint32_t n) {
  const uint64_t limit = (uint64_t{1} << 32) / n * n;
  for (;;) {
    const uint32_t r = e();
    if (r < limit) return r % n;
  }
}

}  // namespace

TEST(WeaponGroups, EveryTypeIsInOneGroupAndEveryGroupKeepsTwoAllowed) {
  std::array<int, kLastWeaponType + 1> seen{};
  for (std::span<const int32_t> group : WeaponGroups)
    for (int32_t t : group) ++seen[static_cast<size_t>(t)];
  EXPECT_EQ(seen[0], 0);
  for (int32_t t = 1; t <= kLastWeaponType; ++t) EXPECT_EQ(seen[static_cast<size_t>(t)], 1) << t;
  for (const WeaponRules& rules : kAllRules)
    for (std::span<const int32_t> group : WeaponGroups) {
      int allowed = 0;
      for (int32_t t : group) allowed += WeaponAllowed(t, rules);
      EXPECT_GE(allowed, 2);
    }
  EXPECT_EQ(std::vector<int32_t>(WeaponGroups[1].begin(), WeaponGroups[1].end()),
            (std::vector<int32_t>{12, 13, 14, 15, 16}));
}

TEST(WeaponGroups, TypeRules) {
  struct Row {
    int32_t type;
    bool allowed[4];  // in the order of kAllRules
  };
  const Row rows[] = {
      {0, {false, false, false, false}},  {1, {true, true, true, true}},
      {12, {true, true, true, true}},     {13, {false, false, false, false}},
      {14, {false, true, false, true}},   {16, {false, false, true, true}},
      {35, {false, false, false, false}}, {36, {true, true, true, true}},
      {37, {false, false, false, false}}, {-1, {false, false, false, false}},
  };
  for (const Row& row : rows)
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(WeaponAllowed(row.type, kAllRules[i]), row.allowed[i]) << row.type << " " << i;
}

// The draws are exactly RandomInt(1, 36) until allowed, or the group once
// and then its members: computed here from the raw outputs.
TEST(WeaponGroups, DrawsMatchTheRawOutputsInBothModes) {
  for (const WeaponRules& rules : kAllRules) {
    std::mt19937 plugin(5489), reference(5489);
    for (int i = 0; i < 2000; ++i) {
      int32_t expected;
      do expected = static_cast<int32_t>(Accepted(reference, 36)) + 1;
      while (!WeaponAllowed(expected, rules));
      ASSERT_EQ(DrawWeaponType(plugin, false, rules), expected) << i;
    }
    std::mt19937 grouped(77), grouped_reference(77);
    for (int i = 0; i < 2000; ++i) {
      const std::span<const int32_t> group = WeaponGroups[Accepted(grouped_reference, 8)];
      int32_t expected;
      do expected = group[Accepted(grouped_reference, static_cast<uint32_t>(group.size()))];
      while (!WeaponAllowed(expected, rules));
      ASSERT_EQ(DrawWeaponType(grouped, true, rules), expected) << i;
    }
  }
}

// Seed 5489's first outputs are 3499211612, 581869302, 3890346734,
// 3586334585, 545404204: mod 36 they give 20, 6, 2, 5, 28, all below the
// rejected block and all allowed types once 1 is added.
TEST(WeaponGroups, FirstUniformDrawsOfTheReferenceSeed) {
  std::mt19937 e(5489);
  const WeaponRules defaults{true, false};
  std::vector<int32_t> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(DrawWeaponType(e, false, defaults));
  EXPECT_EQ(drawn, (std::vector<int32_t>{21, 7, 3, 6, 29}));
}

TEST(WeaponGroups, ForbiddenTypesNeverComeAndShareOfTheMeleeGroup) {
  for (int mode = 0; mode < 2; ++mode)
    for (const WeaponRules& rules : kAllRules) {
      std::mt19937 e(12345);
      std::array<int, kLastWeaponType + 1> count{};
      constexpr int kDraws = 80000;
      for (int i = 0; i < kDraws; ++i) ++count[static_cast<size_t>(DrawWeaponType(e, mode, rules))];
      for (int32_t t = 0; t <= kLastWeaponType; ++t) {
        if (!WeaponAllowed(t, rules)) {
          EXPECT_EQ(count[static_cast<size_t>(t)], 0) << t;
        }
      }
      int melee = 0;
      for (int32_t t : WeaponGroups[0]) melee += count[static_cast<size_t>(t)];
      int allowed = 0;
      for (int32_t t = 1; t <= kLastWeaponType; ++t) allowed += WeaponAllowed(t, rules);
      const double expected = mode ? 1.0 / 8 : 13.0 / allowed;
      EXPECT_NEAR(static_cast<double>(melee) / kDraws, expected, 0.01) << mode;
    }
}
