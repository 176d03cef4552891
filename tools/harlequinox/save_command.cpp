// harlequinox save: the mission seed a save game carries, and the order the
// plug-in restores from it when the save is loaded, so that players can
// share a seed from a game in progress.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "mission_order_output.h"
#include "missions/mission_order.h"
#include "quoting.h"

namespace {

constexpr const char* kUsage =
    "usage: harlequinox save FILE [--json]\n"
    "\n"
    "Reads the save game FILE and prints the mission seed the plug-in wrote\n"
    "into it (the last \"HARLEQUINOX\" trailer in the file) as \"seed N\", then\n"
    "the mission order that seed gives, one line \"M -> R\" for each story\n"
    "mission M that can be replaced. FILE is only read, never changed.\n"
    "\n"
    "  --json   print {\"seed\": N, \"order\": {\"3\": R, ..., \"74\": R}} instead,\n"
    "           with all 72 entries\n"
    "  --help   print this help\n"
    "\n"
    "\"harlequinox missions --seed N\" prints the same order from the number\n"
    "alone, so players can compare orders without passing the save around.\n"
    "\n"
    "Exit status: 0 when the seed was found, 1 when FILE cannot be read or\n"
    "carries no seed, 2 on wrong usage.\n";

int UsageError(const std::string& what) {
  std::fprintf(stderr, "harlequinox save: %s\n\n%s", what.c_str(), kUsage);
  return kExitUsage;
}

}  // namespace

int SaveCommand(int argc, char** argv) {
  const char* path = nullptr;
  bool json = false;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_done && (arg == "--help" || arg == "-h")) {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
    if (!options_done && arg == "--json") {
      json = true;
    } else if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + std::string(arg));
    } else if (path != nullptr) {
      return UsageError("more than one FILE: " + QuotedText(arg));
    } else {
      path = argv[i];
    }
  }
  if (path == nullptr) return UsageError("missing FILE");

  const std::optional<std::string> bytes = ReadWholeFile("save", path);
  if (!bytes) return kExitFailure;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  const std::optional<size_t> trailer = FindLastSaveTrailer(data, bytes->size());
  if (!trailer) {
    std::fprintf(stderr,
                 "harlequinox save: %s carries no mission seed (no \"HARLEQUINOX\" trailer): it "
                 "was not saved with the mission randomizer, and loading it starts a fresh "
                 "order\n",
                 QuotedText(path).c_str());
    return kExitFailure;
  }
  const uint32_t seed = SaveTrailerSeed(data + *trailer);
  return WriteReport("save", MissionOrderReport(seed, json)) ? kExitOk : kExitFailure;
}
