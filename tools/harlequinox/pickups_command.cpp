// harlequinox pickups: what the pickups randomizer does under a config.cfg
// or a seed text: whether it is on, which kinds remain, and the models that
// a shared seed gives the first replaced pickups of a run, so that racers
// can check that they agree.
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
#include "option_reader.h"
#include "pickups_report.h"
#include "quoting.h"

namespace {

constexpr const char* kUsage =
    "usage: harlequinox pickups (--config FILE | --seed-text TEXT) [--count N] [--json]\n"
    "\n"
    "Prints what the pickups randomizer does: whether it is on, whether dead\n"
    "characters' weapons and briefcase money are randomized, the kinds a\n"
    "pickup can become, the seed, and then one line \"K -> MODEL KIND\" for\n"
    "each of the first N pickups replaced in a run of the game.\n"
    "\n"
    "  --config FILE     the settings of the config.cfg FILE, read with the\n"
    "                    plug-in's own rules\n"
    "  --seed-text TEXT  the default settings with \"PickupsCustomSeed\" set to\n"
    "                    TEXT (not empty)\n"
    "  --count N         how many replaced pickups to show, 1 to 10000 (20)\n"
    "  --json            print {\"enabled\": b, \"drops\": b, \"briefcase_money\": b,\n"
    "                    \"candidates\": [...], \"seed\": S or null, \"sequence\": [...]}\n"
    "  --help            print this help\n"
    "\n"
    "Exactly one of --config and --seed-text is given. The sequence holds only\n"
    "while the game creates its pickups in the same order from its start; a\n"
    "file without \"PickupsCustomSeed\" draws a new sequence every run.\n"
    "\n"
    "Exit status: 0 when the report was printed, 1 when FILE cannot be read,\n"
    "2 on wrong usage.\n";

int PickupsUsageError(const std::string& what) { return UsageError("pickups", what, kUsage); }

// Reads a count from 1 to 10000 in plain digits; a sign, a space or an empty text gives none.
std::optional<int> ParseCount(std::string_view text) {
  // Five characters are enough for 10000 and keep `value` at 99999 or less, so the int cannot
  // overflow. The limit counts leading zeros: "00020" gives 20, but "000020" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // Needed besides the length limit, because "0" and "10001" both get this far.
  if (value < 1 || value > 10000) return std::nullopt;
  return value;
}

}  // namespace

int PickupsCommand(int argc, char** argv) {
  // These start as null so that ReadOptions can spot a repeated option, and so that the code below
  // can tell an option left out from one given an empty text.
  const char* config_path = nullptr;
  const char* seed_text = nullptr;
  const char* count_text = nullptr;
  bool json = false;
  const ValueOption values[] = {
      {"--config", &config_path}, {"--seed-text", &seed_text}, {"--count", &count_text}};
  const SwitchOption switches[] = {{"--json", &json}};
  if (const std::optional<int> done = ReadOptions("pickups", argc, argv, kUsage, values, switches))
    return *done;
  // The two null tests are equal both when neither option is given and when both are, so this one
  // comparison refuses either case.
  if ((config_path == nullptr) == (seed_text == nullptr))
    return PickupsUsageError("give exactly one of --config and --seed-text");
  // Stays in force when --count is absent; the usage text states the same 20, so the two must
  // change together.
  int count = 20;
  if (count_text != nullptr) {
    const std::optional<int> parsed = ParseCount(count_text);
    if (!parsed)
      return PickupsUsageError("--count takes a number from 1 to 10000, not " +
                               QuotedText(count_text));
    count = *parsed;
  }
  // Done ahead of both branches, so each fills the settings from the same starting point.
  // PickupsReport is handed only the count and the format, not the settings that the branches
  // prepare.
  ResetSettings();
  if (seed_text != nullptr) {
    // Refused here because an empty seed text stands for a random seed, which would give no
    // sequence that racers could compare.
    if (*seed_text == '\0')
      return PickupsUsageError(
          "--seed-text needs a text that is not empty (an empty \"PickupsCustomSeed\" means a "
          "random seed)");
    if (const std::optional<std::string> problem = SeedTextProblem(seed_text, "PickupsCustomSeed"))
      return PickupsUsageError(*problem);
    // The defaults are read first and the seed is put on top of them; in the other order, reading
    // the defaults could overwrite the seed.
    ReadConfigText(DefaultConfigText);
    PickupConfig.PickupsCustomSeed = seed_text;
    // The text and the flag that says it was set are separate fields, so both are assigned by hand
    // here, where no config line sets the seed.
    PickupConfig.PickupsCustomSeedSet = true;
  } else {
    const std::optional<std::string> bytes = ReadWholeFile("pickups", config_path, kConfigFile);
    // An unreadable file ends the command before any report is printed, with status 1 as the usage
    // text promises.
    if (!bytes) return kExitFailure;
    // Unlike `missions`, this command goes on when the file sets no seed: the usage text allows a
    // null "seed" in the JSON.
    ReadConfigText(*bytes);
  }
  return WriteReport("pickups", PickupsReport(count, json)) ? kExitOk : kExitFailure;
}
