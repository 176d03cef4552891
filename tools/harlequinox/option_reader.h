// The command line of a subcommand that takes only named options: options
// with a value ("--seed N") and switches ("--json"), each at most once, in
// any order.
#pragma once

#include <optional>
#include <span>
#include <string_view>

struct ValueOption {
  std::string_view name;  // "--seed"
  const char** value;     // set to the argument after the name
};

struct SwitchOption {
  std::string_view name;  // "--json"
  bool* on;               // set when given
};

// Reads argv[1] onwards. "--help" or "-h" prints `usage` on standard output;
// an unknown option, an argument that is no option, an option without its
// value and an option given twice are usage errors of `command`. Returns
// the exit status when the command is done already, none when it goes on
// with what the options were given.
std::optional<int> ReadOptions(const char* command, int argc, char** argv, const char* usage,
                               std::span<const ValueOption> values,
                               std::span<const SwitchOption> switches);
