// Placeholders until the hand-over and the mission fixes land.
#include "missions/mission_fixes.h"
#include "missions/mission_handover.h"
#include "missions/mission_state.h"

void PrepareMissionStart(int32_t) {}
void InstallHandOverHooks() {}
void InstallMissionFixes() {}
