// The weapon groups and the rules that decide which weapon type a character
// may be given, and the draw of a random type under them. Compile-time data;
// nothing here touches the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/random.h"

// The host's weapon types are 0 to 36; 0 is unarmed and is never drawn.
constexpr int32_t kLastWeaponType = 36;

namespace weapon_group_members {
inline constexpr int32_t kGroup0[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 34, 36};
inline constexpr int32_t kGroup1[] = {12, 13, 14, 15, 16};
inline constexpr int32_t kGroup2[] = {17, 18};
inline constexpr int32_t kGroup3[] = {19, 20, 21};
inline constexpr int32_t kGroup4[] = {22, 23, 24, 25};
inline constexpr int32_t kGroup5[] = {26, 27};
inline constexpr int32_t kGroup6[] = {28, 29};
inline constexpr int32_t kGroup7[] = {30, 31, 32, 33, 35};
}  // namespace weapon_group_members

// Eight groups; group 0 is the melee group that "ReduceMeleeWeapons" makes
// rarer. Never changed.
inline constexpr std::span<const int32_t> WeaponGroups[] = {
    weapon_group_members::kGroup0, weapon_group_members::kGroup1, weapon_group_members::kGroup2,
    weapon_group_members::kGroup3, weapon_group_members::kGroup4, weapon_group_members::kGroup5,
    weapon_group_members::kGroup6, weapon_group_members::kGroup7,
};
constexpr int32_t kWeaponGroupCount = 8;
static_assert(std::size(WeaponGroups) == kWeaponGroupCount);

// The two settings that change which types may be given.
struct WeaponRules {
  bool allow_tear_gas;        // "AllowTearGas"
  bool allow_rocket_missile;  // "AllowRocketMissile"
};

constexpr int32_t kTearGas = 14;
constexpr int32_t kRocketMissile = 16;

// 13 and 35 are never given; tear gas and the missile only when allowed.
constexpr bool WeaponAllowed(int32_t type, WeaponRules rules) {
  if (type < 1 || type > kLastWeaponType) return false;
  if (type == 13 || type == 35) return false;
  if (type == kTearGas) return rules.allow_tear_gas;
  if (type == kRocketMissile) return rules.allow_rocket_missile;
  return true;
}

// A random type under `rules`. Without `reduce_melee`: RandomInt(1, 36)
// until the type is allowed. With it: the group once, RandomInt(0, 7), then
// its members by RandomInt(0, size - 1) until one is allowed; a rejected
// member is redrawn inside the same group. Both loops end: every type is in
// a group and every group keeps two allowed members (checked below).
template <typename Engine>
int32_t DrawWeaponType(Engine& engine, bool reduce_melee, WeaponRules rules) {
  if (!reduce_melee) {
    for (;;) {
      const int32_t type = RandomInt(engine, 1, kLastWeaponType);
      if (WeaponAllowed(type, rules)) return type;
    }
  }
  const std::span<const int32_t> group = WeaponGroups[RandomInt(engine, 0, kWeaponGroupCount - 1)];
  for (;;) {
    const int32_t type =
        group[static_cast<size_t>(RandomInt(engine, 0, static_cast<int32_t>(group.size()) - 1))];
    if (WeaponAllowed(type, rules)) return type;
  }
}

namespace weapon_group_checks {
constexpr bool EveryTypeInExactlyOneGroup() {
  for (int32_t type = 1; type <= kLastWeaponType; ++type) {
    int found = 0;
    for (std::span<const int32_t> group : WeaponGroups)
      for (int32_t member : group) found += member == type;
    if (found != 1) return false;
  }
  for (std::span<const int32_t> group : WeaponGroups)
    for (int32_t member : group)
      if (member < 1 || member > kLastWeaponType) return false;
  return true;
}
constexpr bool EveryGroupKeepsTwoAllowedMembers() {
  for (int setting = 0; setting < 4; ++setting) {
    const WeaponRules rules{(setting & 1) != 0, (setting & 2) != 0};
    for (std::span<const int32_t> group : WeaponGroups) {
      int allowed = 0;
      for (int32_t member : group) allowed += WeaponAllowed(member, rules);
      if (allowed < 2) return false;
    }
  }
  return true;
}
static_assert(EveryTypeInExactlyOneGroup(), "a weapon type is in no group or in two");
static_assert(EveryGroupKeepsTwoAllowedMembers(), "a group's redraw loop could run for ever");
}  // namespace weapon_group_checks
