// harlequinox missions: the mission order that a seed gives, so that players
// can compare orders, or see which seed text makes which order, before they
// play.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "command_io.h"
#include "commands.h"
#include "frame/config_reader.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "mission_order_output.h"
#include "option_reader.h"
#include "quoting.h"

namespace {

constexpr const char* kUsage =
    "usage: harlequinox missions (--seed N | --seed-text TEXT | --config FILE) [--json]\n"
    "\n"
    "Prints the mission order that the plug-in builds from a seed: a line\n"
    "\"seed N\", then one line \"M -> R\" for each story mission M that can be\n"
    "replaced, R being the mission launched in its place.\n"
    "\n"
    "  --seed N          the seed as a save game carries it: decimal, 0 to\n"
    "                    4294967295, or -2147483648 to -1 for the same 32 bits\n"
    "  --seed-text TEXT  the seed that \"MissionCustomSeed\" set to TEXT gives\n"
    "                    (not empty)\n"
    "  --config FILE     the seed of the \"MissionCustomSeed\" that the config.cfg\n"
    "                    FILE sets, read with the plug-in's own rules\n"
    "  --json            print {\"seed\": N, \"order\": {\"3\": R, ..., \"74\": R}}\n"
    "                    instead, with all 72 entries (36 to 50 and 66 always\n"
    "                    map to themselves)\n"
    "  --help            print this help\n"
    "\n"
    "Exactly one of --seed, --seed-text and --config is given.\n"
    "\n"
    "Exit status: 0 when the order was printed, 1 when FILE cannot be read or\n"
    "sets no \"MissionCustomSeed\", 2 on wrong usage.\n";

int MissionsUsageError(const std::string& what) { return UsageError("missions", what, kUsage); }

// Decimal 0..4294967295, or -2147483648..-1 read as the same 32 bits.
std::optional<uint32_t> ParseSeed(std::string_view text) {
  // The sign is remembered and cut off, so the loop below sees digits only. A lone "-" leaves an
  // empty text and is refused like an empty argument.
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // 64 bits leave room for one digit too many: the largest value kept, 4294967295, grows to at
  // most 42949672959 in the next round, which the check in the loop then refuses.
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Tested after each digit and not once at the end, so that a very long number cannot wrap
    // around to a small one and pass. Leading zeros do no harm: "007" gives 7.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  if (!negative) return static_cast<uint32_t>(value);
  // The magnitude of a negative seed runs from 1 to 2147483648, so "-0" and "-2147483649" are both
  // refused.
  if (value == 0 || value > 0x80000000u) return std::nullopt;
  // Two's complement by subtraction from 2^32: "-1" gives 4294967295, and "-2147483648" gives
  // 2147483648.
  return static_cast<uint32_t>(0x100000000u - value);
}

// The seed a build without a save takes under the settings of `path`.
std::optional<uint32_t> ConfigSeed(const char* path, int& status) {
  // `status` is written only on the paths that return no seed; on success it keeps what the caller
  // put there.
  const std::optional<std::string> bytes = ReadWholeFile("missions", path, kConfigFile);
  if (!bytes) {
    status = kExitFailure;
    return std::nullopt;
  }
  // The settings are global, so they are reset and then filled from the file before
  // ConfiguredMissionSeed looks at them; calling it earlier would describe other settings than
  // those of `path`.
  ResetSettings();
  ReadConfigText(*bytes);
  const std::string shown = QuotedText(path);
  const MissionSeedNotes notes = ConfiguredMissionSeed(shown);
  // A readable file without a "MissionCustomSeed" is a failure too, since there is no single order
  // to print.
  if (!notes.seed) {
    std::fprintf(stderr, "harlequinox missions: %s\n", notes.no_seed.c_str());
    status = kExitFailure;
    return std::nullopt;
  }
  // Notes go to standard error, apart from the report, and leave the exit status alone: the order
  // is still printed after them.
  for (const std::string& note : notes.notes)
    std::fprintf(stderr, "harlequinox missions: note: %s\n", note.c_str());
  return notes.seed;
}

}  // namespace

int MissionsCommand(int argc, char** argv) {
  // Null means "not given". ReadOptions relies on that to notice a repeated option, and the count
  // of seed options below relies on it too.
  const char* seed_text = nullptr;  // of --seed
  const char* custom_text = nullptr;
  const char* config_path = nullptr;
  bool json = false;
  const ValueOption values[] = {
      {"--seed", &seed_text}, {"--seed-text", &custom_text}, {"--config", &config_path}};
  const SwitchOption switches[] = {{"--json", &json}};
  // A value here is the final exit status, after --help or a usage error; none means that the
  // pointers and `json` are filled in.
  if (const std::optional<int> done = ReadOptions("missions", argc, argv, kUsage, values, switches))
    return *done;
  // Each comparison adds 0 or 1. An option given with an empty text still counts, because its
  // pointer is not null.
  const int seed_options =
      (seed_text != nullptr) + (custom_text != nullptr) + (config_path != nullptr);
  if (seed_options != 1)
    return MissionsUsageError("give exactly one of --seed, --seed-text and --config");

  uint32_t seed = 0;
  if (seed_text != nullptr) {
    const std::optional<uint32_t> parsed = ParseSeed(seed_text);
    if (!parsed)
      return MissionsUsageError(
          "--seed takes a decimal number from 0 to 4294967295 or from -2147483648 "
          "to -1, not " +
          QuotedText(seed_text));
    seed = *parsed;
  } else if (custom_text != nullptr) {
    // An empty text gets its own message before the general check, because in a config.cfg it
    // stands for a random seed and so names no one order.
    if (*custom_text == '\0')
      return MissionsUsageError(
          "--seed-text needs a text that is not empty (an empty "
          "\"MissionCustomSeed\" means a random seed)");
    // SeedTextProblem returns a message when it objects to the text, so TextSeed runs only on a
    // text that passed.
    if (const std::optional<std::string> problem =
            SeedTextProblem(custom_text, "MissionCustomSeed"))
      return MissionsUsageError(*problem);
    seed = TextSeed(custom_text);
  } else {
    // Passed by reference: ConfigSeed sets it to a failure whenever it returns no seed, so the
    // early return never reports kExitOk.
    int status = kExitOk;
    const std::optional<uint32_t> from_config = ConfigSeed(config_path, status);
    if (!from_config) return status;
    seed = *from_config;
  }
  // A report that could not be written ends in failure, even though the seed was good.
  return WriteReport("missions", MissionOrderReport(seed, json)) ? kExitOk : kExitFailure;
}
