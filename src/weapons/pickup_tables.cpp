/*
 * Builds the candidate list for replaced pickups and names a model's kind, both taking the weapons
 * from the first 32 entries of PickupModelList.
 */
#include "weapons/pickup_tables.h"

PickupCandidateList BuildPickupCandidates(const PickupSettings& settings) {
  PickupCandidateList list;
  // The array's 39 places fit exactly 32 weapons and seven single kinds; another kind needs a
  // larger array.
  auto add = [&list](int32_t model) { list.models[list.size++] = model; };
  if (settings.EnableWeapons)
    for (size_t i = 0; i < kWeaponPickupCount; ++i) add(PickupModelList[i]);
  // With only health and bribes enabled, the list is 366, 375 and size is 2.
  if (settings.EnableHealth) add(kHealthPickup);
  if (settings.EnableArmour) add(kArmourPickup);
  if (settings.EnableAdrenaline) add(kAdrenalinePickup);
  if (settings.EnableBribes) add(kBribePickup);
  if (settings.EnableCellphone) add(kCellphonePickup);
  if (settings.EnableBriefcase) add(kBriefcasePickup);
  if (settings.EnableKeycard) add(kKeycardPickup);
  return list;
}

const char* PickupKindName(int32_t model) {
  for (size_t i = 0; i < kWeaponPickupCount; ++i)
    if (PickupModelList[i] == model) return "weapon";
  switch (model) {
    case kHealthPickup:
      return "health";
    case kArmourPickup:
      return "armour";
    case kAdrenalinePickup:
      return "adrenaline";
    case kBribePickup:
      return "bribe";
    case kCellphonePickup:
      return "cellphone";
    case kBriefcasePickup:
      return "briefcase";
    case kKeycardPickup:
      return "keycard";
    // Models 365 and 291 end here: replaceable, yet never candidates.
    default:
      return "other";
  }
}
