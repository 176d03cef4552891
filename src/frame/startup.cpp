#include "frame/startup.h"

#include <cstdint>
#include <span>

#include "frame/config.h"
#include "frame/patching.h"
#include "frame/settings.h"
#include "frame/site_tables.h"
#include "missions/mission_randomizer.h"
#include "voice/voice_randomizer.h"

namespace {

void InstallReplaySwitch() {
  if (!GeneralConfig.DisableReplays) return;
  static constexpr uint8_t kNops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};
  PatchHostBytes(kReplayInstruction, kNops, sizeof kNops);
}

}  // namespace

bool HostSitesMatch() {
  for (const HostCallSite& s : kListedCallSites)
    if (!HostSiteHoldsCall(s.site)) return false;
  return true;
}

void PluginStartUp() {
  ReadConfig();
  // Another edition of the executable has other code at these addresses;
  // patching it blindly would crash the game, so leave it as it is.
  if (!HostSitesMatch()) return;
  InstallVoiceLineRandomizer();
  InstallTextLookup();
  InstallMissionRandomizer();
  InstallReplaySwitch();
}
