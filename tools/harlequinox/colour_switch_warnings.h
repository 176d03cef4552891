// Colour switches that a configuration sets but that change nothing, for
// the "config" command's warnings (the plug-in itself says nothing).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SwitchWarning {
  size_t line;
  std::string message;
};

// Reads the colour settings as the file left them. `last_true_line(key)` is
// the last line that set the boolean `key` true (0 when none did); each
// warning is given at that line of the switch that has no effect.
std::vector<SwitchWarning> ColourSwitchWarnings(
    const std::function<size_t(std::string_view key)>& last_true_line);
