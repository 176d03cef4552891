// The mission randomizer's installer; its sites are in mission_sites.h.
#pragma once

// Installs every hook of the mission randomizer when "MissionRandomizer" is
// true; does nothing otherwise.
void InstallMissionRandomizer();
