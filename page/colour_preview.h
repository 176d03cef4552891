// The colours the settings page shows beside each colour setting, drawn by
// the plug-in's own colour generators under the current settings.
#pragma once

#include <cstdint>
#include <string>

// [{"setting": KEY, "mode": TEXT, "swatches": [[r, g, b], ...]}, ...], one
// row per colour randomizer, drawn from the engine seeded with `seed`;
// no swatches where the game's own colours stand.
std::string ColoursJson(uint32_t seed);
