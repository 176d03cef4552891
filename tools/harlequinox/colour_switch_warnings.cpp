/*
 * Compares the loaded ColourConfig with a table of switches that depend on another switch and
 * builds a warning for each one that is on to no effect. Two cases that do not fit the one-parent
 * table follow it: two HUD modes set together, and a scope mode with two possible parents. Line
 * numbers come from the caller's callback, so nothing here reads the file.
 */
#include "colour_switch_warnings.h"

#include "frame/settings.h"

namespace {

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// A mode switch and the switch that installs the hooks it acts on.
struct Dependent {
  std::string_view key;
  // Points into the global ColourConfig, so the value is read when the table is walked.
  const bool* value;
  std::string_view parent;
  const bool* parent_value;
};

}  // namespace

std::vector<SwitchWarning> ColourSwitchWarnings(
    const std::function<size_t(std::string_view key)>& last_true_line) {
  const ColourSettings& c = ColourConfig;
  const Dependent dependents[] = {
      {"RainbowHUDColours", &c.RainbowHUDColours, "RandomizeHUDColours", &c.RandomizeHUDColours},
      {"VibrantStaticHUDColours", &c.VibrantStaticHUDColours, "RandomizeHUDColours",
       &c.RandomizeHUDColours},
      {"StaticMarkerColours", &c.StaticMarkerColours, "RandomizeMarkerColours",
       &c.RandomizeMarkerColours},
      {"StaticPickupColours", &c.StaticPickupColours, "RandomizePickupColours",
       &c.RandomizePickupColours},
      {"StaticExplosionColours", &c.StaticExplosionColours, "RandomizeExplosionColours",
       &c.RandomizeExplosionColours},
  };
  std::vector<SwitchWarning> warnings;
  for (const Dependent& d : dependents) {
    // Only a switch that is on under a parent that is off gets through: RainbowHUDColours true
    // with RandomizeHUDColours false warns, and any other pairing is skipped.
    if (!*d.value || *d.parent_value) continue;
    warnings.push_back({last_true_line(d.key),
                        Quoted(d.key) + " has no effect while " + Quoted(d.parent) + " is false"});
  }
  // With the display off, the message above already says it all.
  if (c.RandomizeHUDColours && c.RainbowHUDColours && c.VibrantStaticHUDColours)
    warnings.push_back({last_true_line("VibrantStaticHUDColours"),
                        "\"VibrantStaticHUDColours\" has no effect while \"RainbowHUDColours\" "
                        "is true"});
  // The scope's mode also decides the marker glows.
  if (c.StaticLazerScopeColours && !c.RandomizeLazerScopeColour && !c.RandomizeMarkerColours)
    warnings.push_back({last_true_line("StaticLazerScopeColours"),
                        "\"StaticLazerScopeColours\" has no effect while "
                        "\"RandomizeLazerScopeColour\" and \"RandomizeMarkerColours\" are false"});
  return warnings;
}
