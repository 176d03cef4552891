// harlequinox config: what a config.cfg gives the plug-in, read with the
// plug-in's own reader, and warnings about the lines the plug-in would read
// differently from what the player probably meant (it says nothing itself).
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "command_io.h"
#include "commands.h"
#include "config_warnings.h"
#include "frame/config_reader.h"
#include "quoting.h"

namespace {

// Turns one config file into a report of the settings it yields, plus warnings on standard error.
// The settings are not passed between functions: ExplainConfig leaves them in shared variables,
// which PlainOutput and JsonOutput then read through the SettingKeys and DerivedSettings tables.
// Only the warnings travel as a value, grouped by message. ConfigCommand runs the steps in order
// and turns their results into the exit status.
constexpr const char* kUsage =
    "usage: harlequinox config FILE [--json] [--strict]\n"
    "\n"
    "Reads FILE (a config.cfg) with exactly the plug-in's rules and prints every\n"
    "setting it ends up with, one per line as \"Key = value\", then the derived\n"
    "settings. Lines the plug-in would ignore or read differently from what\n"
    "they seem to say are reported on standard error as FILE:LINE: message,\n"
    "the same message on several lines once, with the other lines after it. A\n"
    "warning about how an editor saved the file comes first wherever that\n"
    "changes what the plug-in reads (UTF-16, old Mac line ends, zero bytes, a\n"
    "UTF-8 byte-order mark).\n"
    "\n"
    "  --json    print {\"settings\": {...}, \"derived\": {...}, \"warnings\":\n"
    "            [{\"line\": N, \"message\": TEXT, \"count\": C, \"lines\": [N, ...]},\n"
    "            ...]} instead; the settings in the order of the settings table,\n"
    "            each message once with the C lines that gave it, in the order\n"
    "            of its first line N\n"
    "  --strict  exit with status 1 when there is any warning\n"
    "  --help    print this help\n"
    "\n"
    "Texts are printed in double quotes: printable ASCII as itself with \\\" and\n"
    "\\\\ escaped, every other byte as \\u00XX (two upper-case hex digits).\n"
    "\n"
    "Exit status: 0 when FILE was read (with --strict: and gave no warning), 1\n"
    "when it cannot be read (or, with --strict, gave a warning), 2 on wrong\n"
    "usage.\n";

// ---- Output

std::string PlainOutput() {
  // Reads the shared settings as they stand, so it shows a file's values only after ExplainConfig
  // has run on that file.
  std::string out;
  for (const SettingKey& key : SettingKeys)
    out += std::string(key.name) + " = " + SettingValueText(key) + "\n";
  out += "# derived\n";
  for (const DerivedSetting& d : DerivedSettings)
    out += std::string(d.name) + " = " + (*d.value ? "true\n" : "false\n");
  return out;
}

// The settings come from the shared tables, as in PlainOutput, but the warnings must be passed in.
// Each group needs at least one line, because its first is read without a check.
std::string JsonOutput(const std::vector<WarningGroup>& warnings) {
  std::string out = "{\n  \"settings\": {\n";
  for (size_t i = 0; i < SettingKeys.size(); ++i) {
    // The value goes in without further quoting: SettingValueText already gives true, false, a
    // bare number or a quoted text, each valid as a JSON value.
    out += "    " + QuotedText(SettingKeys[i].name) + ": " + SettingValueText(SettingKeys[i]);
    out += i + 1 < SettingKeys.size() ? ",\n" : "\n";
  }
  out += "  },\n  \"derived\": {\n";
  for (size_t i = 0; i < DerivedSettings.size(); ++i) {
    const DerivedSetting& d = DerivedSettings[i];
    out += "    " + QuotedText(d.name) + ": " + (*d.value ? "true" : "false");
    out += i + 1 < DerivedSettings.size() ? ",\n" : "\n";
  }
  out += "  },\n  \"warnings\": [";
  for (size_t i = 0; i < warnings.size(); ++i) {
    out += std::string(i == 0 ? "\n" : ",\n") +
           "    {\"line\": " + std::to_string(warnings[i].lines.front()) +
           ", \"message\": " + QuotedText(warnings[i].message) +
           ", \"count\": " + std::to_string(warnings[i].lines.size()) + ", \"lines\": [";
    for (size_t k = 0; k < warnings[i].lines.size(); ++k)
      out += (k ? ", " : "") + std::to_string(warnings[i].lines[k]);
    out += "]}";
  }
  // With no warnings the bracket closes at once, giving an empty array on one line.
  out += warnings.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace

int ConfigCommand(int argc, char** argv) {
  FileArguments args;
  // Must be set before the arguments are parsed, since the parser gets it through args.
  args.strict_allowed = true;
  if (const std::optional<int> done = ParseFileArguments("config", argc, argv, kUsage, args))
    return *done;
  const char* path = args.path;
  const std::optional<std::string> bytes = ReadWholeFile("config", path, kConfigFile);
  if (!bytes) return kExitFailure;

  // This call also fills the settings printed below, so it has to stay ahead of WriteReport.
  const std::vector<WarningGroup> warnings = GroupWarnings(ExplainConfig(*bytes));
  for (const WarningGroup& w : warnings)
    std::fprintf(stderr, "%s:%zu: %s%s\n", path, w.lines.front(), w.message.c_str(),
                 OtherLinesText(w).c_str());

  if (!WriteReport("config", args.json ? JsonOutput(warnings) : PlainOutput())) return kExitFailure;
  // --strict changes only the status: the full report has been written by now.
  return args.strict && !warnings.empty() ? kExitFailure : kExitOk;
}
