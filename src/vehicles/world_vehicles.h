// The RC, parked-vehicle and traffic randomizers' installers.
#pragma once

// The RC toy the host creates for the player ("RandomizeRCVehicles").
void InstallRcVehicles();
// Parked-vehicle generators and construction ("ParkedVehiclesRandomizer").
void InstallParkedVehicles();
// Traffic, scripted police cars and roadblocks under their keys, and always
// the character sites that keep RC vehicles out of the characters' vehicle
// logic.
void InstallTrafficRandomizer();

// The RC handlers' character sites, which InstallTrafficRandomizer
// redirects at their places in its order.
void InstallRcCharacterSites();
void InstallRcEnterSites();
