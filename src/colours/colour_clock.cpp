/*
 * Takes one process clock reading and turns it into the cycling colour's moment.
 */
#include "colours/colour_clock.h"

#include "platform/clock.h"

Rgb RainbowColour(uint32_t red, uint32_t green, uint32_t blue) {
  const double ms =
      ClockMilliseconds(platform::ProcessClockTicks(), platform::kProcessClockTicksPerSecond);
  return RainbowColourAt(red, green, blue, ms);
}
