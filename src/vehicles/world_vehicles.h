// The RC, parked-vehicle and traffic randomizers' installers.
#pragma once

// The RC toy the host creates for the player ("RandomizeRCVehicles").
void InstallRcVehicles();
// Parked-vehicle generators and construction ("ParkedVehiclesRandomizer").
void InstallParkedVehicles();
// Traffic, scripted police cars and roadblocks under their keys, and always
// the guard of a routine that needs an object.
void InstallTrafficRandomizer();
// Always: the character sites that keep RC vehicles out of the characters'
// vehicle logic.
void InstallRcCharacters();
