// The fixed rules of the mission fixes that need no host: places, model
// replacements and the positions that host script commands are keyed on.
#pragma once

#include <cstdint>

// Where the player stands at the start of a requested mission, and which way
// he faces (degrees).
struct MissionPlace {
  int32_t mission;
  float x, y, z, heading;
};

// The row of RequestedPlaces for mission m; null when m has none (only the
// randomizable missions have one).
const MissionPlace *FindRequestedPlace(int32_t m);

// True when `v` truncated toward zero is `n`. Safe for every float: NaN,
// infinities and values far outside the 32-bit range never match.
bool TruncatesTo(float v, int32_t n);

// Object models that the host must not place while missions run out of
// order.
bool IsUnplacedObjectModel(int32_t model);
// The model an object of `model` is placed with instead (`model` itself when
// it keeps its own).
int32_t ReplacementObjectModel(int32_t model);

// True when the box test whose first and fourth arguments are `first` and
// `fourth` passes without asking the host: these boxes guard places that an
// earlier mission would have opened.
bool IsOpenedBox(float first, float fourth);
