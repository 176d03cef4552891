// The order of a seed as the "missions" and "save" commands print it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "seed N" and one "M -> R" line for each randomizable mission in ascending
// order; or, with `json`, {"seed": N, "order": {"3": R, ..., "74": R}} with
// every entry of the order, and then the members `json_more` (each line
// "  \"name\": value", the lines separated by ",\n"), if any.
std::string MissionOrderReport(uint32_t seed, bool json, std::string_view json_more = {});

// The seed that a new game takes under the plug-in's current settings, with
// what else decides the missions launched; `subject` names the settings in
// the messages (a quoted file name, "these settings").
struct MissionSeedNotes {
  std::optional<uint32_t> seed;  // none when every new game gets a random one
  std::string no_seed;           // why there is no seed, when there is none
  std::vector<std::string> notes;
};
MissionSeedNotes ConfiguredMissionSeed(std::string_view subject);
