// harlequinox save: the mission seed a save game carries, and the order the
// plug-in restores from it when the save is loaded, so that players can
// share a seed from a game in progress.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "command_io.h"
#include "commands.h"
#include "quoting.h"
#include "save_report.h"

namespace {

constexpr const char* kUsage =
    "usage: harlequinox save FILE [--json]\n"
    "\n"
    "Reads the save game FILE and prints the mission seed the plug-in wrote\n"
    "into it (the last \"HARLEQUINOX\" trailer in the file) as \"seed N\", then\n"
    "the mission order that seed gives, one line \"M -> R\" for each story\n"
    "mission M that can be replaced, then a line \"world: ...\" for each change\n"
    "a mission's fixes had made to the world when the game was saved and that\n"
    "the plug-in puts right later (or one saying there is none). FILE is a save\n"
    "game as the game writes it (one file per slot), saved with\n"
    "\"MissionRandomizer\" on; any file is searched, and one without a trailer\n"
    "is reported. FILE is only read, never changed.\n"
    "\n"
    "  --json   print {\"seed\": N, \"order\": {\"3\": R, ..., \"74\": R},\n"
    "           \"world\": {\"buildings_swapped\": B, \"object_lowered\": B,\n"
    "           \"finale_object_placed\": B}} instead, with all 72 entries\n"
    "  --help   print this help\n"
    "\n"
    "\"harlequinox missions --seed N\" prints the same order from the number\n"
    "alone, so players can compare orders without passing the save around.\n"
    "\n"
    "Exit status: 0 when the seed was found, 1 when FILE cannot be read or\n"
    "carries no seed, 2 on wrong usage.\n";

}  // namespace

// Parses, reads, extracts and reports in that order, and returns an exit status at the first step
// that cannot go on.
int SaveCommand(int argc, char** argv) {
  FileArguments args;
  // A value here is the final exit status, so args may be used only when there is none.
  if (const std::optional<int> done = ParseFileArguments("save", argc, argv, kUsage, args))
    return *done;
  const char* path = args.path;
  const bool json = args.json;

  // An empty file still gives a value, an empty string, and is reported further down as having no
  // seed; only a missing value ends the command here.
  const std::optional<std::string> bytes = ReadWholeFile("save", path, kSaveFile);
  if (!bytes) return kExitFailure;
  // SaveContents holds plain numbers copied out of the bytes, so it does not refer back to the
  // buffer.
  const std::optional<SaveContents> save = ReadSaveContents(*bytes);
  if (!save) {
    // Sent to stderr, which keeps the message out of a redirected JSON report. The temporary from
    // QuotedName lives until the call returns, so its c_str() stays valid.
    std::fprintf(stderr,
                 "harlequinox save: %s carries no mission seed (%s): it is not a save game, or "
                 "it was saved without Harlequinox or with \"MissionRandomizer\" off; loading "
                 "it with the mission randomizer on starts a fresh order\n",
                 QuotedName(path).c_str(),
                 bytes->empty() ? "the file is empty" : "no \"HARLEQUINOX\" trailer in the file");
    return kExitFailure;
  }
  // A report that could not be written counts as a failure too, even though the seed was found.
  return WriteReport("save", SaveReport(*save, json)) ? kExitOk : kExitFailure;
}
