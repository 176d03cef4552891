// Start set-up and hand-over of a mission launched in another's place.
#pragma once

#include <cstdint>

#include "missions/mission_tables.h"

// Sets the host's area number and what goes with area 0.
void SetArea(int32_t a);
// The extras of SetArea for area 0 (float 0x686FC8 = 1.0, host 0x567AF0(1),
// host 0x4CE9E0(0)).
void SetAreaZeroExtras();
// Prepares the scene around `p` at `level` as a teleport does (its steps 1
// and 2), without moving anyone.
void PrepareSceneAround(const WorldPosition& p, int32_t level);
// Moves the player to `p` at `level` for mission `r` (r = 0: no mission
// rule takes anyone out of a vehicle).
void TeleportPlayer(const WorldPosition& p, int32_t level, int32_t r);
// Moves the player back to requested mission m's place.
void ReturnToRequestedMission(int32_t m);
// Ends the watch of the current randomized mission's thread, for when the
// host drops every script thread (a save game is loaded, a new game starts).
// Like every end of the watch, it announces the end of the attempt.
void StopWatchingMission();

// The script thread of the current randomized mission; null when none is
// watched.
extern void* WatchedThread;
// Set while the requested mission's completion code runs in WatchedThread.
extern bool CompletionRun;
// Working copies of the completion lists of RequestedMission and
// ReplacementMission, taken when the watched thread starts.
extern SegmentQueue RequestedSegments;
extern SegmentQueue ReplacementSegments;
// The replacement's mission area while the requested mission's completion
// code runs in its place (kMissionAreaSize bytes, allocated by the
// installer).
extern uint8_t* SavedMissionCode;
