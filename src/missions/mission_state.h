// State of the mission randomizer that its order, start, hand-over and fixes
// share. All of it is used on the game thread only.
#pragma once

#include <cstdint>

// The mission id that the host's script last asked to launch; -1 at load.
extern int32_t RequestedMission;
// The mission launched in place of RequestedMission at the last randomized
// launch; -1 at load.
extern int32_t ReplacementMission;
// Set by each randomized launch; consumed when the host creates the
// mission's script thread.
extern bool LaunchPending;

// True while the script of the mission launched in another's place runs:
// from the start of its thread until the thread ends, its completion run
// ends, a save game is loaded or a new game starts. The fixes that follow
// which mission replaced which act only then.
bool ReplacementRunning();

// True for the 56 randomizable missions: 3..35, 51..65, 67..74.
constexpr bool IsRandomizableMission(int32_t m) {
  return (m >= 3 && m <= 35) || (m >= 51 && m <= 65) || (m >= 67 && m <= 74);
}

// Start set-up for replacement mission r (a randomizable mission): area,
// level and the player moved to r's start.
void PrepareMissionStart(int32_t r);

// Installers of the mission randomizer's parts, called in this order by
// InstallMissionRandomizer.
void InstallMissionOrderHooks();
void InstallHandOverHooks();
void InstallMissionFixes();
