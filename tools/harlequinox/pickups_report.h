// What the pickups randomizer does under the plug-in's current settings, as
// "harlequinox pickups" prints it and the settings page shows it.
#pragma once

#include <string>

// Whether it is on, the kinds that remain, the seed and the first `count`
// replaced pickups of a run; with `json`, the same as one JSON object.
std::string PickupsReport(int count, bool json);
