// Placeholders until the mission order hooks land.
#include "missions/mission_state.h"

int32_t RequestedMission = -1;
int32_t ReplacementMission = -1;
bool LaunchPending = false;
void InstallMissionOrderHooks() {}
