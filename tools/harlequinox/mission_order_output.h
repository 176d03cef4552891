// The order of a seed as the "missions" and "save" commands print it.
#pragma once

#include <cstdint>
#include <string>

// "seed N" and one "M -> R" line for each randomizable mission in ascending
// order; or, with `json`, {"seed": N, "order": {"3": R, ..., "74": R}} with
// every entry of the order.
std::string MissionOrderReport(uint32_t seed, bool json);
