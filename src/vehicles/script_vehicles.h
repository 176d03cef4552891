// Vehicles that mission scripts create, the model tests of side missions,
// and the always-on fixes of the same installer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Installs the script vehicle hooks when "ScriptVehiclesRandomizer" is true
// (and builds the pattern table), and the condition and world grid fixes
// whatever the configuration. Called once by start-up, before the other
// vehicle installers.
void InstallScriptVehicles();

// The models the script "bike1" created since another script last created a
// vehicle, in the attempt at a mission now played: emptied when its mission
// script ends, a save game is loaded or a new game starts. Holds at most
// kBike1VehicleCapacity; later ones are not kept.
inline constexpr size_t kBike1VehicleCapacity = 256;
std::span<const int32_t> Bike1Vehicles();
