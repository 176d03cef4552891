// Placeholders until the mission fixes land.
#include "missions/mission_fixes.h"
#include "missions/mission_handover.h"
#include "missions/mission_state.h"

void InstallMissionFixes() {}
void StartFixes(int32_t) {}
void HandOverFixesBeforeReturn() {}
void HandOverFixesAfterReturn() {}
void TerminationFixes() {}
