// The character randomizers: the player, the population, and special
// characters loaded by name (cutscenes).
#pragma once

#include "characters/cutscene_reader.h"

// The groups of "CutsceneModels.txt", read at start-up.
extern constinit CutsceneGroupList CutsceneGroups;
// True when "CutsceneModels.txt" was read at start-up.
extern constinit bool CutsceneModelsLoaded;
// The fade level the fade hook saw last; -1 before its first call.
extern constinit int32_t LastFadeLevel;

// Start-up steps, in the wiring order.
void InstallPlayerRandomizer();
void InstallPedRandomizer();
// The special-model hook and the reading of "CutsceneModels.txt", when
// "CutsceneRandomizer" or "PedRandomizer" is on.
void InstallCutsceneRandomizer();

// Empties CutsceneGroups and fills it from the data folder's
// "CutsceneModels.txt". False when the file cannot be read (or memory runs
// out): no groups then.
bool LoadCutsceneModels();
