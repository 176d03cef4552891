// The "config" command's warnings about colour switches that change
// nothing, run as a player runs the tool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

using tool_test::Outcome;

// Writes settings to a file, runs the "config" command on it and returns the tool's error output
// with the path cut off. Tests compare that text whole, so an extra, missing or reordered warning
// fails them.
class ColourSwitches : public tool_test::ToolRunner {
 protected:
  // The warnings for a file of `lines` (LF line ends), without the path.
  std::string Warnings(const std::vector<std::string>& lines) {
    // The element at index i becomes line i + 1 of the file, the number its warning carries.
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    const std::string path = File(text);
    const Outcome run = Harlequinox({"config", path});
    EXPECT_EQ(run.status, 0);
    std::string shown;
    for (size_t begin = 0, end; (end = run.err.find('\n', begin)) != std::string::npos;
         begin = end + 1) {
      std::string line = run.err.substr(begin, end - begin);
      // Cuts the path and its colon: "PATH:3: text" becomes "3: text". A line without that prefix
      // is kept whole, so an unrelated message shows up in the comparison.
      if (line.starts_with(path + ":")) line = line.substr(path.size() + 1);
      shown += line + "\n";
    }
    return shown;
  }
};

struct Case {
  std::vector<std::string> lines;
  std::string warnings;
};

TEST_F(ColourSwitches, EachSwitchWithoutEffectIsNamedAtTheLineThatSetIt) {
  const std::vector<Case> cases = {
      {{"RandomizeHUDColours = true", "RainbowHUDColours = true", "VibrantStaticHUDColours = true"},
       "3: \"VibrantStaticHUDColours\" has no effect while \"RainbowHUDColours\" is true\n"},
      {{"RainbowHUDColours = true", "VibrantStaticHUDColours = true"},
       "1: \"RainbowHUDColours\" has no effect while \"RandomizeHUDColours\" is false\n"
       "2: \"VibrantStaticHUDColours\" has no effect while \"RandomizeHUDColours\" is false\n"},
      {{"StaticMarkerColours = true"},
       "1: \"StaticMarkerColours\" has no effect while \"RandomizeMarkerColours\" is false\n"},
      {{"RandomizePickupColours = false", "StaticPickupColours = true"},
       "2: \"StaticPickupColours\" has no effect while \"RandomizePickupColours\" is false\n"},
      {{"# explosions", "StaticExplosionColours = true", "RandomizeExplosionColours = false"},
       "2: \"StaticExplosionColours\" has no effect while \"RandomizeExplosionColours\" is "
       "false\n"},
      {{"StaticLazerScopeColours = true"},
       "1: \"StaticLazerScopeColours\" has no effect while \"RandomizeLazerScopeColour\" and "
       "\"RandomizeMarkerColours\" are false\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Warnings(c.lines), c.warnings) << c.lines[0];
}

// The line given is the last that set the key true, not the last that
// named it.
TEST_F(ColourSwitches, TheLineIsTheLastThatSetTheKeyTrue) {
  EXPECT_EQ(Warnings({"StaticMarkerColours = true", "StaticMarkerColours = true",
                      "# StaticMarkerColours is on", "StaticMarkerColours = on"}),
            "4: \"StaticMarkerColours\" reads as false: only the word \"true\" switches a setting "
            "on, \"on\" does not; write \"StaticMarkerColours = true\"\n");
  EXPECT_EQ(Warnings({"StaticMarkerColours = true", "StaticMarkerColours = true # again",
                      "RandomizeMarkerColours = false"}),
            "2: \"StaticMarkerColours\" has no effect while \"RandomizeMarkerColours\" is false\n");
}

// Switches that do act: no warning.
TEST_F(ColourSwitches, SwitchesThatActGiveNone) {
  // Either "RandomizeMarkerColours" or "RandomizeLazerScopeColour" is enough for
  // "StaticLazerScopeColours" to act, so both have a file here.
  const std::vector<std::vector<std::string>> files = {
      {"RandomizeHUDColours = true", "VibrantStaticHUDColours = true"},
      {"RandomizeHUDColours = true", "RainbowHUDColours = true"},
      {"RandomizeMarkerColours = true", "StaticLazerScopeColours = true"},
      {"RandomizeLazerScopeColour = true", "StaticLazerScopeColours = true"},
      {"RandomizeMarkerColours = true", "StaticMarkerColours = true",
       "RandomizePickupColours = true", "StaticPickupColours = true",
       "RandomizeExplosionColours = true", "StaticExplosionColours = true"},
  };
  // The second line names the file in a failure, so a list added above needs at least two.
  for (const auto& lines : files) EXPECT_EQ(Warnings(lines), "") << lines[1];
}

TEST_F(ColourSwitches, TheDefaultFileGivesNone) {
  const Outcome made = Harlequinox({"default-config"});
  // Stops on failure, since the second run would then be checking something other than the default
  // file.
  ASSERT_EQ(made.status, 0);
  const Outcome run = Harlequinox({"config", File(made.out)});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

}  // namespace
