// The CALL sites of the mission randomizer, its fixes included, with the
// host routine each one calls in the 1.0 executable.
#pragma once

#include "frame/host_sites.h"
#include "host/host_routines.h"
#include "missions/mission_host.h"

inline constexpr HostCallSite kMissionCallSites[] = {
    // Order and seed.
    {0x608C27, host::kCollectParameters},  // the launch command collects its parameters
    {0x61D272, host::kWriteSaveBlock},     // save-game block writer
    {0x61C362, host::kReadSaveBlock},      // save-game block reader
    // Start and hand-over.
    {0x608CBA, host::kStartThread},
    {0x44FDB5, host::kExecuteCommand},
    // Fixes.
    {0x62EFD3, 0x4F58C0},
    {0x637F0A, 0x42ADF0},
    {0x4522CE, 0x4BBC10},
    {0x452476, 0x4BFF80},
    {0x4456D8, host::kCollectParameters},
    {0x4570DB, host::kPlaceEntity},
    {0x4BF3EF, host::kPlaceEntity},
    {0x48AF52, host::kPlaceEntity},
    {0x48AD9C, host::kPlaceEntity},
    {0x4456F5, 0x4DB310},
    {0x45A0C8, 0x407DB0},
    {0x456422, 0x46BB24},
    {0x61B03C, 0x4BEF70},
    {0x452859, host::kCollectParameters},
    {0x45AA2C, host::kSceneRequestAt},
    {0x45344E, 0x435AE0},
    {0x45852E, 0x435980},
    {0x630B53, host::kSetAreaRoutine},
};
