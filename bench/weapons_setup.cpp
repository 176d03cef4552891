/*
 * Starts the plug-in with the weapon and pickup randomizers on and returns each handler together
 * with the host routine it stands in front of. The sites are read after the start, when they lead
 * to the handlers. Call recording is off and the models count as loaded before any pointer is
 * handed out, so the timed calls meet a settled host.
 */
#include "weapons_setup.h"

#include <cstdlib>

#include "bench/handler_at.h"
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

}  // namespace

WeaponHandlers PrepareWeaponHandlers(bool custom_seed) {
  // Only the seed line depends on the argument, so runs with either value can be compared
  // directly.
  substitute::StartPlugin(
      {.config = substitute::ConfigLines(
           {"WeaponRandomizer = true", "AllowTearGas = true", "PickupsRandomizer = true",
            "EnableWeapons = true", "EnableHealth = true", "EnableArmour = true",
            custom_seed ? "PickupsCustomSeed = \"bench\"" : "PickupsCustomSeed = \"\""})});
  substitute::SetHostCallRecording(false);
  substitute::SetPlayer(substitute::NewEntity(0), nullptr);
  // Types 0 to 36 inclusive make 37 models, among them type 17, which the benchmarks give.
  for (int32_t type = 0; type <= 36; ++type)
    substitute::SetModelLoadState(substitute::kWeaponRecordModelBase + type, 1);
  WeaponHandlers h;
  // A separate entity from the one passed to SetPlayer, so the handlers see a character other than
  // the player.
  h.ped = substitute::NewEntity(50);
  h.give_site = HandlerAt<GiveRoutine>(kGiveSite);
  h.give_host = HostRoutineAt<GiveRoutine>(host::kGiveWeapon);
  h.select_site = HandlerAt<SelectRoutine>(kSelectSite);
  h.select_host = HostRoutineAt<SelectRoutine>(host::kSelectWeaponSlot);
  h.create_site = HandlerAt<CreateRoutine>(kCreateSite);
  h.create_host = HostRoutineAt<CreateRoutine>(host::kCreatePickup);
  return h;
}

}  // namespace bench
