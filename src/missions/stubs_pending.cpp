// Placeholders, replaced as the mission parts land.
#include "missions/mission_state.h"

int32_t RequestedMission = -1;
int32_t ReplacementMission = -1;
bool LaunchPending = false;
void PrepareMissionStart(int32_t) {}
void InstallMissionOrderHooks() {}
void InstallHandOverHooks() {}
void InstallMissionFixes() {}
