/*
 * Walks a subcommand's arguments once, left to right, and stores what it finds through the
 * pointers in the two option tables. Callers must start switches at false and values at null,
 * since a repeated option is recognised by its target being set already.
 */
#include "option_reader.h"

#include <cstdio>
#include <string>

#include "command_io.h"
#include "commands.h"
#include "quoting.h"

std::optional<int> ReadOptions(const char* command, int argc, char** argv, const char* usage,
                               std::span<const ValueOption> values,
                               std::span<const SwitchOption> switches) {
  const auto refuse = [&](const std::string& what) { return UsageError(command, what, usage); };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Acts as soon as it is reached, so an error further left wins over --help.
    if (arg == "--help" || arg == "-h") {
      std::fputs(usage, stdout);
      return kExitOk;
    }
    bool known = false;
    for (const SwitchOption& option : switches) {
      if (arg != option.name) continue;
      if (*option.on) return refuse(std::string(arg) + " is given twice");
      *option.on = known = true;
    }
    for (const ValueOption& option : values) {
      if (arg != option.name) continue;
      if (i + 1 == argc) return refuse(std::string(arg) + " needs a value");
      if (*option.value != nullptr) return refuse(std::string(arg) + " is given twice");
      *option.value = argv[++i];
      // The value is taken whatever it looks like, so "--seed -1" works and "--config --help"
      // names a file "--help".
      known = true;
    }
    if (known) continue;
    // A lone "-" counts as an unexpected argument, not as an option.
    if (arg.size() > 1 && arg[0] == '-') return refuse("unknown option " + std::string(arg));
    return refuse("unexpected argument " + QuotedText(arg));
  }
  return std::nullopt;
}
