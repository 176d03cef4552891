// harlequinox: the companion tool of the plug-in. Dispatches to the
// subcommands of one table.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

#include "commands.h"
#include "double_click.h"
#include "edit_distance.h"
#include "hqx_version.h"

namespace {

// A new subcommand is its function's declaration in commands.h and one row
// here.
constexpr Command kCommands[] = {
    {"config", "show the settings a config.cfg gives the plug-in, with warnings", ConfigCommand},
    {"cutscene-models", "show the groups a CutsceneModels.txt gives the plug-in, with warnings",
     CutsceneModelsCommand},
    {"default-config", "print the default config.cfg the plug-in writes", DefaultConfigCommand},
    {"missions", "print the mission order that a seed gives", MissionsCommand},
    {"pickups", "print what the pickups randomizer does and the pickups a seed gives",
     PickupsCommand},
    {"save", "print the mission seed and order that a save game carries", SaveCommand},
    {"share", "print the settings code of a config.cfg, for a race", ShareCommand},
    {"unshare", "print the config.cfg that a settings code gives", UnshareCommand},
    {"doctor", "check a game folder: will Harlequinox run there?", DoctorCommand},
};

// Goes to stdout when the help was asked for, to stderr when the command was missing.
void PrintUsage(std::FILE* out) {
  std::fputs(
      "usage: harlequinox COMMAND [ARGUMENTS]\n"
      "       harlequinox --help | --version\n"
      "\n"
      "Commands:\n",
      out);
  // The column of 16 holds the longest name, "cutscene-models", at 15 letters.
  for (const Command& c : kCommands) std::fprintf(out, "  %-16s %s\n", c.name, c.summary);
  std::fputs("\nRun \"harlequinox COMMAND --help\" for what a command takes.\n", out);
}

// The command a mistyped word most likely meant; none when none is close.
const Command* NearestCommand(std::string_view word) {
  const Command* best = nullptr;
  // The first distance that is too far, growing with the word: "misions" has 7 letters, so 7 / 3 +
  // 2 = 4 and up to 3 slips are accepted; "missions" is 1 away. On a tie the earlier row stays.
  size_t best_distance = word.size() / 3 + 2;
  for (const Command& c : kCommands) {
    const size_t d = EditDistance(word, c.name);
    if (d < best_distance) {
      best_distance = d;
      best = &c;
    }
  }
  return best;
}

}  // namespace

int ToolMain(int argc, char** argv) {
  if (argc < 2) {
    // Without arguments a console of its own means a double click, where a usage text would vanish
    // with the window.
    if (StartedInOwnConsole()) return DoubleClickDoctor();
    PrintUsage(stderr);
    return kExitUsage;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage(stdout);
    return kExitOk;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::puts("harlequinox " HQX_VERSION_TEXT);
    return kExitOk;
  }
  for (const Command& c : kCommands) {
    // The match is exact, case included: "Doctor" runs nothing, but is then suggested as "doctor"
    // at distance 0.
    if (std::strcmp(argv[1], c.name) != 0) continue;
    try {
      // The command sees its own name as argv[0]: "harlequinox doctor games" arrives with a count
      // of 2, as "doctor" and "games".
      return c.run(argc - 1, argv + 1);
    } catch (const std::exception& e) {
      // Exceptions from a command end here as one line on stderr and a failure status.
      std::fprintf(stderr, "harlequinox %s: %s\n", c.name, e.what());
      return kExitFailure;
    }
  }
  // No line break yet: the suggestion may follow on the same line, and the usage text below begins
  // with the break.
  std::fprintf(stderr, "harlequinox: unknown command \"%s\"", argv[1]);
  if (const Command* near = NearestCommand(argv[1]))
    std::fprintf(stderr, "; did you mean \"%s\"?", near->name);
  std::fputs(
      "\nusage: harlequinox COMMAND [ARGUMENTS]; see \"harlequinox --help\" for the commands\n",
      stderr);
  return kExitUsage;
}
