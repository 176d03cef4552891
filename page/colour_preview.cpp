/*
 * Builds the colour preview as a JSON array with one row per colour setting. ColoursJson seeds the
 * random engine, turns the current settings into a mode text and a swatch list for each row, and
 * serializes the rows at the end. Random swatches come from that one engine in row order, so
 * adding, dropping or moving a random draw changes the colours of the rows after it.
 */
#include "colour_preview.h"

#include <string_view>
#include <vector>

#include "colours/colour_draws.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "json.h"

namespace {

std::string Swatch(int32_t r, int32_t g, int32_t b) {
  return "[" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "]";
}

constexpr int kSwatches = 12;

// The flag picks the generator for the whole list. VibrantColour gives an Rgba, of which only red,
// green and blue reach the swatch.
std::string RandomSwatches(bool vivid) {
  std::string out = "[";
  for (int i = 0; i < kSwatches; ++i) {
    if (vivid) {
      const Rgba c = VibrantColour();
      out += (i ? "," : "") + Swatch(c.red, c.green, c.blue);
    } else {
      const Rgb c = RandomColour();
      out += (i ? "," : "") + Swatch(c.red, c.green, c.blue);
    }
  }
  return out + "]";
}

// One host colour through the rainbow, a swatch every 300 ms: a full turn
// of the hue takes 3.6 seconds.
std::string RainbowSwatches(uint32_t r, uint32_t g, uint32_t b) {
  std::string out = "[";
  for (int i = 0; i < kSwatches; ++i) {
    // The last swatch lies at 300 * 11 = 3300 ms, one step short of the full turn, so the first
    // colour is not shown twice.
    const Rgb c = RainbowColourAt(r, g, b, 300.0 * i);
    out += (i ? "," : "") + Swatch(c.red, c.green, c.blue);
  }
  return out + "]";
}

struct ColourRow {
  std::string_view setting;
  std::string mode;
  std::string swatches;  // JSON; "[]" when the host's colours stand
};

// The colours each colour setting gives under the current settings, drawn
// with the plug-in's generators from the engine seeded with `seed`.
}  // namespace

std::string ColoursJson(uint32_t seed) {
  SeedRandomEngine(seed);
  const ColourSettings& c = ColourConfig;
  std::vector<ColourRow> rows;
  rows.push_back({"RandomizeVehicleColours",
                  c.RandomizeVehicleColours ? "random paint" : "the game's own paint",
                  c.RandomizeVehicleColours ? RandomSwatches(false) : "[]"});
  // Rainbow is tested before vivid, so it wins when both are on, and neither counts while the
  // randomizer is off. The swatches below are chosen in the same order, which keeps text and
  // colours in step.
  const char* hud = !c.RandomizeHUDColours      ? "the game's own colours"
                    : c.RainbowHUDColours       ? "cycling through the rainbow"
                    : c.VibrantStaticHUDColours ? "one vivid colour per colour of the game"
                                                : "one random colour per colour of the game";
  rows.push_back({"RandomizeHUDColours", hud,
                  !c.RandomizeHUDColours ? "[]"
                  : c.RainbowHUDColours  ? RainbowSwatches(40, 120, 200)
                                         : RandomSwatches(c.VibrantStaticHUDColours)});
  struct Effect {
    std::string_view setting;
    bool on;
    bool still;
  };
  // The scope's static mode also holds the marker glows.
  const Effect effects[] = {
      {"RandomizeMarkerColours", c.RandomizeMarkerColours, c.StaticMarkerColours},
      {"RandomizePickupColours", c.RandomizePickupColours, c.StaticPickupColours},
      {"RandomizeLazerScopeColour", c.RandomizeLazerScopeColour, c.StaticLazerScopeColours},
      {"RandomizeExplosionColours", c.RandomizeExplosionColours, c.StaticExplosionColours},
  };
  for (const Effect& e : effects)
    rows.push_back({e.setting,
                    !e.on     ? "the game's own colours"
                    : e.still ? "one random colour each"
                              : "cycling through the rainbow",
                    !e.on     ? "[]"
                    : e.still ? RandomSwatches(false)
                              : RainbowSwatches(200, 40, 40)});
  // The swatches are JSON already and go in as they stand; JsonText would turn the array into a
  // string.
  return JsonArray(rows, [](const ColourRow& r) {
    return "{\"setting\":" + JsonText(r.setting) + ",\"mode\":" + JsonText(r.mode) +
           ",\"swatches\":" + r.swatches + "}";
  });
}
