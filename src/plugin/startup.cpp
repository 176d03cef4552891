#include "plugin/startup.h"

#include <cstdint>
#include <span>

#include "autosave/autosave.h"
#include "characters/character_randomizers.h"
#include "colours/colour_randomizer.h"
#include "credits/credits.h"
#include "frame/config.h"
#include "frame/image_headers.h"
#include "frame/patching.h"
#include "frame/settings.h"
#include "missions/mission_randomizer.h"
#include "plugin/site_tables.h"
#include "replays/replay_switch.h"
#include "vehicles/script_vehicles.h"
#include "vehicles/world_vehicles.h"
#include "voice/voice_randomizer.h"
#include "weapons/weapons_randomizer.h"

namespace {

// Room for start-up's writes, which are gathered and made together: one
// protection change and one restore per run of pages, rather than two per
// write inside the loader lock. Writes beyond the room (more than the tables
// list) would be made in a further pass, none left out.
constinit PendingWrite StartUpWrites[kListedInstructionCount] = {};

}  // namespace

bool HostSitesMatch() {
  // The plug-in is loaded into every program that loads it, some far smaller
  // than the host: a site is read only once the image is known to hold it.
  const uint32_t image_size = HostImageSize();
  for (std::span<const uint32_t> table : kOtherPatchTables)
    for (uint32_t address : table)
      if (!SiteInImage(address, image_size)) return false;
  for (const HostCallSite& s : kListedCallSites)
    if (!SiteInImage(s.site, image_size) || !HostSiteHoldsCall(s.site)) return false;
  return true;
}

void PluginStartUp() {
  ReadConfig();
  // Another edition of the executable has other code at these addresses;
  // patching it blindly would crash the game, so leave it as it is.
  if (!HostSitesMatch()) return;
  const GatheredWrites gathered(StartUpWrites);
  InstallScriptVehicles();
  InstallRcVehicles();
  InstallParkedVehicles();
  InstallTrafficRandomizer();
  InstallRcCharacters();
  InstallWeaponRandomizer();
  InstallVehicleColours();
  InstallHudColours();
  InstallEffectColours();
  InstallVoiceLineRandomizer();
  InstallTextLookup();
  InstallPickupsRandomizer();
  InstallPlayerRandomizer();
  InstallPedRandomizer();
  InstallCutsceneRandomizer();
  InstallMissionRandomizer();
  InstallCredits();
  InstallAutosave();
  InstallReplaySwitch();
}
