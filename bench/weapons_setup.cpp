#include "weapons_setup.h"

#include <cstdlib>

#include "frame/patching.h"
#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/weapons_fakes.h"
#include "weapons/weapon_host.h"

namespace bench {

namespace {
constexpr uint32_t kGiveSite = 0x406CC7;
constexpr uint32_t kSelectSite = 0x4440D5;
constexpr uint32_t kCreateSite = 0x4561CC;

template <typename F>
F SiteTarget(uint32_t site) {
  const uintptr_t target = substitute::RelativeTarget(HostAddress(site));
  if (substitute::InHostImage(target)) std::abort();
  return reinterpret_cast<F>(target);
}
template <typename F>
F Routine(uint32_t address) {
  return reinterpret_cast<F>(uintptr_t{address});
}
}  // namespace

WeaponHandlers PrepareWeaponHandlers(bool custom_seed) {
  substitute::StartPlugin(
      {.config = substitute::ConfigLines(
           {"WeaponRandomizer = true", "AllowTearGas = true", "PickupsRandomizer = true",
            "EnableWeapons = true", "EnableHealth = true", "EnableArmour = true",
            custom_seed ? "PickupsCustomSeed = \"bench\"" : "PickupsCustomSeed = \"\""})});
  substitute::SetHostCallRecording(false);
  substitute::SetPlayer(substitute::NewEntity(0), nullptr);
  for (int32_t type = 0; type <= 36; ++type)
    substitute::SetModelLoadState(substitute::kWeaponRecordModelBase + type, 1);
  WeaponHandlers h;
  h.ped = substitute::NewEntity(50);
  h.give_site = SiteTarget<GiveRoutine>(kGiveSite);
  h.give_host = Routine<GiveRoutine>(host::kGiveWeapon);
  h.select_site = SiteTarget<SelectRoutine>(kSelectSite);
  h.select_host = Routine<SelectRoutine>(host::kSelectWeaponSlot);
  h.create_site = SiteTarget<CreateRoutine>(kCreateSite);
  h.create_host = Routine<CreateRoutine>(host::kCreatePickup);
  return h;
}

}  // namespace bench
