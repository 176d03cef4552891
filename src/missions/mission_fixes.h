// The per-mission fixes that the start set-up, the hand-over and the end of a
// watched mission script call, and the operations they are made of.
#pragma once

#include <cstdint>

// Start steps after the teleport, for replacement r (missions 51, 72..74).
void StartFixes(int32_t r);
// Hand-over steps before the return set-up (replacements 57, 16, 52).
void HandOverFixesBeforeReturn();
// Hand-over steps after the return set-up and the fade (replacement 51,
// requested mission 52).
void HandOverFixesAfterReturn();
// Steps when the watched mission script ends (after the reset of script
// variable 0x5CC).
void TerminationFixes();

// Clears the three flags below: the mission they were kept for has ended
// with its thread (a load, a new game).
void ForgetMissionEndSteps();
// The three flags as the world bits of the save trailer (mission_order.h),
// and back: a save keeps the world they describe.
uint8_t MissionWorldBits();
void RestoreMissionWorld(uint8_t world_bits);

// While "cuban2" ran, a building of model 1683 was given model 1682.
extern bool BuildingSwapPending;
// The object held in script variable 0x1BF4 has been lowered out of sight.
extern bool ObjectLowered;
// "fin_1" placed an object of model 2563 before its story allowed it.
extern bool FinaleObjectPending;

// When only c < 2 of the six mission 51 variables hold 1: draws n in 2..5
// and sets n - c randomly chosen ones to 1, so that mission 51 started out
// of order finds the progress it expects.
void SetMission51Variables();
void ClearMission51Variables();
// Undoes the "cuban2" building swaps.
void RestoreBuildings();
// Sinks the object in script variable 0x1BF4 and puts a model 2563 object in
// its place; with `also_without_object`, places that object also when the
// variable holds no object.
void LowerObject(bool also_without_object);
// Lifts the object in script variable 0x1BF4 back and removes the stand-in.
void RestoreObject();
// Deletes the first object of model 2563 in the host's object pool.
void DeleteFirst2563();
// Puts the object in script variable 0x1BD0 at its place.
void PlaceObject();
// Puts the player's state right after a start at an unusual place.
void PlayerStateFix();
// Hands host object 0x980038 a random choice in 0..8 other than 2 and 5
// after mission 52's completion code ran.
void RandomiseAfterMission52();
