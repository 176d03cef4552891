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

constexpr const char* kUsage =
    "usage: harlequinox config FILE [--json] [--strict]\n"
    "\n"
    "Reads FILE (a config.cfg) with exactly the plug-in's rules and prints every\n"
    "setting it ends up with, one per line as \"Key = value\", then the derived\n"
    "settings. Lines the plug-in would ignore or read differently from what\n"
    "they seem to say are reported on standard error as FILE:LINE: message.\n"
    "\n"
    "  --json    print {\"settings\": {...}, \"derived\": {...}, \"warnings\":\n"
    "            [{\"line\": N, \"message\": TEXT}, ...]} instead; the settings in\n"
    "            the order of the settings table, the warnings in line order\n"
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
  std::string out;
  for (const SettingKey& key : SettingKeys)
    out += std::string(key.name) + " = " + SettingValueText(key) + "\n";
  out += "# derived\n";
  for (const DerivedSetting& d : DerivedSettings)
    out += std::string(d.name) + " = " + (*d.value ? "true\n" : "false\n");
  return out;
}

std::string JsonOutput(const std::vector<ConfigWarning>& warnings) {
  std::string out = "{\n  \"settings\": {\n";
  for (size_t i = 0; i < SettingKeys.size(); ++i) {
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
  for (size_t i = 0; i < warnings.size(); ++i)
    out += std::string(i == 0 ? "\n" : ",\n") +
           "    {\"line\": " + std::to_string(warnings[i].line) +
           ", \"message\": " + QuotedText(warnings[i].message) + "}";
  out += warnings.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace

int ConfigCommand(int argc, char** argv) {
  FileArguments args;
  args.strict_allowed = true;
  if (const std::optional<int> done = ParseFileArguments("config", argc, argv, kUsage, args))
    return *done;
  const char* path = args.path;
  const std::optional<std::string> bytes = ReadWholeFile("config", path, kConfigFile);
  if (!bytes) return kExitFailure;

  const std::vector<ConfigWarning> warnings = ExplainConfig(*bytes);
  for (const ConfigWarning& w : warnings)
    std::fprintf(stderr, "%s:%zu: %s\n", path, w.line, w.message.c_str());

  if (!WriteReport("config", args.json ? JsonOutput(warnings) : PlainOutput())) return kExitFailure;
  return args.strict && !warnings.empty() ? kExitFailure : kExitOk;
}
