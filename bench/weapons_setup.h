// The weapon and pickup handlers set up for measuring: the plug-in started
// with both randomizers, a character that is not the player, every weapon
// model loaded, the fakes' call records off, and each handler beside the
// host routine its site called before.
#pragma once

#include <cstdint>

#include "host/call_forms.h"

namespace bench {

using GiveRoutine = uint32_t(HOST_MEMBER*)(void* ped, int32_t type, int32_t ammunition,
                                           int32_t third);
using SelectRoutine = uint32_t(HOST_MEMBER*)(void* ped, int32_t type_or_slot);
using CreateRoutine = uint32_t(HOST_PLAIN*)(uint32_t x, uint32_t y, uint32_t z, int32_t model,
                                            uint32_t a5, uint32_t a6, uint32_t a7, uint32_t a8,
                                            uint32_t a9);

struct WeaponHandlers {
  void* ped;
  GiveRoutine give_site;      // GiveWeaponCall, as the give site reaches it
  GiveRoutine give_host;      // the host's 0x4FFA30
  SelectRoutine select_site;  // SelectWeaponCall
  SelectRoutine select_host;  // the host's 0x4FF900
  CreateRoutine create_site;  // PickupCreateCall
  CreateRoutine create_host;  // the host's 0x4418C0
};

// `custom_seed`: the pickups draw from "PickupsCustomSeed"'s own engine.
WeaponHandlers PrepareWeaponHandlers(bool custom_seed);

inline uint32_t CreateOnce(CreateRoutine routine) {
  return routine(0x3F800000u, 0x40000000u, 0x40400000u, 262, 1, 2, 3, 4, 5);
}

}  // namespace bench
