// What a save game carries for the plug-in, as "harlequinox save" reads and
// shows it: the last trailer's seed, and what the missions' fixes had left
// changed in the world when the game was saved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SaveContents {
  uint32_t seed = 0;
  uint8_t world = 0;  // byte 11 of the trailer, every bit of it
};

// The contents of the last whole trailer in the bytes of a save file; none
// when there is no trailer.
std::optional<SaveContents> ReadSaveContents(std::string_view bytes);

// The seed's order as "harlequinox missions" shows it, then one "world: "
// line for each change kept (or one saying there is none); with `json` the
// order's object with a member "world" of the three changes as booleans.
std::string SaveReport(const SaveContents& save, bool json);
