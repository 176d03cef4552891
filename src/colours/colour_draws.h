// The colour generators: random, vivid and the rainbow's cycling colour.
//
// Nothing here touches the host or keeps a table, so the settings page
// draws its swatches with them too.
#pragma once

#include <cstdint>

struct Rgb {
  int32_t red;
  int32_t green;
  int32_t blue;
  bool operator==(const Rgb&) const = default;
};

struct Rgba {
  int32_t red;
  int32_t green;
  int32_t blue;
  int32_t alpha;
  bool operator==(const Rgba&) const = default;
};

// One key's static colour; the components hold 0 to 255.
// Red, green, blue, each RandomInt(1, 255) on RandomEngine, in that order.
Rgb RandomColour();
// 255, 0 and RandomInt(1, 255) dealt over red, green and blue by three index
// draws; alpha 255. Four draws, the last of RandomInt(0, 0), which takes no
// engine output.
Rgba VibrantColour();

// Milliseconds since the process started, from the process clock's ticks,
// computed as a double so that no tick count overflows.
double ClockMilliseconds(int32_t ticks, int32_t ticks_per_second);
// The cycling colour of base colour (red, green, blue) at `milliseconds`:
// HSV with saturation and value 0.7, hue 100 degrees per second, phase
// shifted by the base colour. Only the low byte of each component counts.
// Channels lie in 53 to 178 for every moment.
Rgb RainbowColourAt(uint32_t red, uint32_t green, uint32_t blue, double milliseconds);
