// The installers of the weapon and pickups randomizers; their sites are in
// weapon_sites.h.
#pragma once

#include "weapons/pickup_tables.h"

// Sends the give, select and switch sites to the weapon handlers when
// "WeaponRandomizer" is true; does nothing otherwise.
void InstallWeaponRandomizer();

// Builds PickupCandidates and sends the pickup sites to their handlers
// under "PickupsRandomizer" and its sub-keys; nothing when the feature is
// off or no kind is enabled.
void InstallPickupsRandomizer();

// The kinds a replaced pickup can become, built once by the installer.
extern constinit PickupCandidateList PickupCandidates;
