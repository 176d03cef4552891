#include "missions/mission_randomizer.h"

#include "frame/settings.h"
#include "missions/mission_state.h"

// The host's mission launch, save, load, script thread and command sites,
// and the mission fixes; nothing when "MissionRandomizer" is false.
void InstallMissionRandomizer() {
  if (!MissionConfig.MissionRandomizer) return;
  InstallMissionOrderHooks();
  InstallHandOverHooks();
  InstallMissionFixes();
}
