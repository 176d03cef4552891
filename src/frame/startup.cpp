#include "frame/startup.h"

#include <cstdint>
#include <span>

#include "frame/config.h"
#include "frame/patching.h"
#include "frame/settings.h"
#include "missions/mission_randomizer.h"

namespace {

// The five-byte instruction that lets the host play replays.
constexpr uint32_t kReplayInstruction = 0x4A45C3;

// Every CALL site that some installer may redirect, whatever the
// configuration says.
constexpr std::span<const uint32_t> kCallSiteTables[] = {
    MissionCallSites,
};

void InstallReplaySwitch() {
  if (!GeneralConfig.DisableReplays) return;
  static constexpr uint8_t kNops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};
  PatchHostBytes(kReplayInstruction, kNops, sizeof kNops);
}

}  // namespace

bool HostSitesMatch() {
  for (std::span<const uint32_t> table : kCallSiteTables)
    for (uint32_t site : table)
      if (!HostSiteHoldsCall(site)) return false;
  return true;
}

void PluginStartUp() {
  ReadConfig();
  // Another edition of the executable has other code at these addresses;
  // patching it blindly would crash the game, so leave it as it is.
  if (!HostSitesMatch()) return;
  InstallMissionRandomizer();
  InstallReplaySwitch();
}
