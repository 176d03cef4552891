// The mission randomizer's installer and the CALL sites it may redirect.
#pragma once

#include <cstdint>

// Every CALL site of the mission randomizer, its fixes included.
inline constexpr uint32_t MissionCallSites[] = {
    0x608C27, 0x61D272, 0x61C362,                                // order and seed
    0x608CBA, 0x44FDB5,                                          // start and hand-over
    0x62EFD3, 0x637F0A, 0x4522CE, 0x452476, 0x4456D8, 0x4570DB,  // fixes
    0x4BF3EF, 0x48AF52, 0x48AD9C, 0x4456F5, 0x45A0C8, 0x456422,
    0x61B03C, 0x452859, 0x45AA2C, 0x45344E, 0x45852E, 0x630B53,
};

// Installs every hook of the mission randomizer when "MissionRandomizer" is
// true; does nothing otherwise.
void InstallMissionRandomizer();
