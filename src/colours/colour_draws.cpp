#include "colours/colour_draws.h"

#include <array>

#include "frame/random.h"

namespace {

// Saturation and value 0.7: chroma C = 0.7 x 0.7 and offset m = 0.7 - C, in
// double precision.
constexpr double kChroma = 0.7 * 0.7;
constexpr double kOffset = 0.7 - kChroma;
static_assert(kChroma == 0.48999999999999994);
static_assert(kOffset == 0.21000000000000002);

constexpr int32_t Channel(double component) {
  return static_cast<int32_t>((component + kOffset) * 255.0);
}

// fmod(x, 2) for 0 <= x < 6, exact like the library's.
constexpr double ModTwo(double x) {
  return x - 2.0 * static_cast<double>(static_cast<int32_t>(x / 2.0));
}

// The colour of every whole hue, computed at compile time in exact double
// arithmetic (x87 registers would keep more precision at run time).
struct HueColour {
  uint8_t red, green, blue;
};
constexpr std::array<HueColour, 360> kHueColours = [] {
  std::array<HueColour, 360> table{};
  for (int hue = 0; hue < 360; ++hue) {
    const double d = ModTwo(static_cast<double>(hue) / 60.0) - 1.0;
    const double x = kChroma * (1.0 - (d < 0 ? -d : d));
    double r = 0, g = 0, b = 0;
    if (hue < 60) {
      r = kChroma, g = x;
    } else if (hue < 120) {
      r = x, g = kChroma;
    } else if (hue < 180) {
      g = kChroma, b = x;
    } else if (hue < 240) {
      g = x, b = kChroma;
    } else if (hue < 300) {
      r = x, b = kChroma;
    } else {
      r = kChroma, b = x;
    }
    table[static_cast<size_t>(hue)] = {static_cast<uint8_t>(Channel(r)),
                                       static_cast<uint8_t>(Channel(g)),
                                       static_cast<uint8_t>(Channel(b))};
  }
  return table;
}();
static_assert(kHueColours[0].red == 178 && kHueColours[0].green == 53 && kHueColours[0].blue == 53);
static_assert(kHueColours[60].red == 178 && kHueColours[60].green == 178);
static_assert(kHueColours[120].red == 53 && kHueColours[120].green == 178);

// A float rounded to single precision, whatever the registers hold.
float Single(float v) {
  volatile float stored = v;
  return stored;
}

}  // namespace

Rgb RandomColour() {
  const int32_t red = RandomInt(1, 255);
  const int32_t green = RandomInt(1, 255);
  const int32_t blue = RandomInt(1, 255);
  return {red, green, blue};
}

Rgba VibrantColour() {
  int32_t pool[3] = {255, 0, RandomInt(1, 255)};
  int32_t channels[3];
  int32_t left = 3;
  for (int32_t& channel : channels) {
    const int32_t i = RandomInt(0, left - 1);
    channel = pool[i];
    for (int32_t j = i; j + 1 < left; ++j) pool[j] = pool[j + 1];
    --left;
  }
  return {channels[0], channels[1], channels[2], 255};
}

double ClockMilliseconds(int32_t ticks, int32_t ticks_per_second) {
  // One multiplication, by exactly 1 on the host's platform: exact even when
  // the host has the FPU round to single precision.
  return static_cast<double>(ticks) * (1000.0 / static_cast<double>(ticks_per_second));
}

Rgb RainbowColourAt(uint32_t red, uint32_t green, uint32_t blue, double milliseconds) {
  const int32_t key =
      static_cast<int32_t>((red & 0xFF) * 65025 + (green & 0xFF) * 255 + (blue & 0xFF));
  // In single precision: from red 65 up the key is at least 2^22, and the
  // sum rounds to a step of 0.5 or more.
  const float t = Single(Single(static_cast<float>(milliseconds)) / 10.0f);
  const float s = Single(t + static_cast<float>(key));
  // A 32-bit tick count keeps s far inside int32_t; anything else counts
  // as hue 0.
  const int32_t whole = s > -2147483648.0f && s < 2147483648.0f ? static_cast<int32_t>(s) : 0;
  // The remainder taken non-negative, so that a wrapped clock stays in range.
  int32_t hue = whole % 360;
  if (hue < 0) hue += 360;
  const HueColour& c = kHueColours[static_cast<size_t>(hue)];
  return {c.red, c.green, c.blue};
}
