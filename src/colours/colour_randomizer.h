// The colour randomizer's installers, one per step of start-up; the sites
// are in colour_sites.h.
#pragma once

#include <cstddef>

// Vehicle paint: the colour choice of new vehicles, the palette, the repaint
// command; nothing when "RandomizeVehicleColours" is false.
void InstallVehicleColours();
// The display's colour builder and the two sites that build colours the
// same way; nothing when "RandomizeHUDColours" is false.
void InstallHudColours();
// Markers and their glows, pickup glows, explosion lights and the laser
// scope, in that order, each under its own switch.
void InstallEffectColours();

// Light effect identifiers the colour tables make room for at start-up, so
// that the first ones seen at game time allocate nothing.
constexpr size_t kReservedLightIdentifiers = 256;
