// The pickup models that the host creates in the world, which of them are
// replaced, and the list of kinds a replaced pickup can become. Nothing here
// touches the host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/random.h"
#include "frame/settings.h"

// Every pickup model the randomizer knows, weapons first. Fixed data.
inline constexpr int32_t PickupModelList[] = {
    259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272,  // weapons
    274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287,
    288, 289, 290, 292,  // weapons
    365, 366, 367, 368,  // 366 health, 367 adrenaline, 368 armour; 365 never a candidate
    375,                 // bribe
    258,                 // cellphone
    335,                 // briefcase
    508,                 // keycard
};
static_assert(std::size(PickupModelList) == 40);
constexpr size_t kWeaponPickupCount = 32;

constexpr int32_t kHealthPickup = 366;
constexpr int32_t kAdrenalinePickup = 367;
constexpr int32_t kArmourPickup = 368;
constexpr int32_t kBribePickup = 375;
constexpr int32_t kCellphonePickup = 258;
constexpr int32_t kBriefcasePickup = 335;
constexpr int32_t kKeycardPickup = 508;

namespace pickup_table_detail {
constexpr int32_t kHighestListedModel = 508;
// One flag per model index up to the highest listed one: the list and 291.
inline constexpr auto kReplaceable = [] {
  std::array<bool, kHighestListedModel + 1> flags{};
  for (int32_t m : PickupModelList) flags[static_cast<size_t>(m)] = true;
  flags[291] = true;
  return flags;
}();
}  // namespace pickup_table_detail

// True for a model in PickupModelList and for 291, which is not in the list
// but replaced all the same. 273 is never touched.
constexpr bool PickupReplaceable(int32_t model) {
  return model >= 0 && model <= pickup_table_detail::kHighestListedModel &&
         pickup_table_detail::kReplaceable[static_cast<size_t>(model)];
}
static_assert(PickupReplaceable(291) && !PickupReplaceable(273) && PickupReplaceable(508));

// The models a replaceable pickup can become, in a fixed order: an index
// drawn from a shared seed maps through it, so the order is part of every
// shared seed. Weapons are 32 entries; every other kind is one.
struct PickupCandidateList {
  std::array<int32_t, kWeaponPickupCount + 7> models{};
  size_t size = 0;
  std::span<const int32_t> view() const { return {models.data(), size}; }
};

// Builds the list from the "Enable..." keys: weapons (the list's first 32
// entries), then health 366, armour 368, adrenaline 367, bribe 375,
// cellphone 258, briefcase 335, keycard 508, each when its key is true.
PickupCandidateList BuildPickupCandidates(const PickupSettings& settings);

// What kind of pickup `model` is, as a player names it ("weapon",
// "health", ...); "other" outside the candidates.
const char* PickupKindName(int32_t model);

// The model a pickup of `model` is created with: for a replaceable model,
// the candidate at RandomInt(0, size - 1) on `engine` (a one-entry list
// draws nothing); any other model, or an empty list, stays as it is and
// draws nothing.
template <typename Engine>
int32_t ReplacementPickup(Engine& engine, const PickupCandidateList& candidates, int32_t model) {
  if (!PickupReplaceable(model) || candidates.size == 0) return model;
  return candidates
      .models[static_cast<size_t>(RandomInt(engine, 0, static_cast<int32_t>(candidates.size) - 1))];
}
