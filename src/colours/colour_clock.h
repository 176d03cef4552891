// The cycling colour of the present moment, by the process clock.
#pragma once

#include <cstdint>

#include "colours/colour_generation.h"

// RainbowColourAt(red, green, blue) at the process clock's present reading.
Rgb RainbowColour(uint32_t red, uint32_t green, uint32_t blue);
