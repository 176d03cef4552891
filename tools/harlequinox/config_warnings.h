// The warnings "harlequinox config" gives about a config.cfg: the lines the
// plug-in would ignore or read differently from what they seem to say.
//
// No file or console here: the settings page links this too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frame/config_reader.h"

struct ConfigWarning {
  size_t line;  // numbered from 1
  std::string message;
  // About how an editor saved the file (UTF-16, line ends of CR alone, zero
  // bytes, a byte-order mark): the plug-in reads it otherwise than the
  // editor shows it, so the settings it shows are not the ones in effect.
  bool how_saved = false;
};

// Reads `bytes` with the plug-in's rules (the settings are left as the file
// gives them) and returns the warnings: first those about how the file was
// saved, then the others in line order.
std::vector<ConfigWarning> ExplainConfig(std::string_view bytes);

// The value `key` holds now, as the tool prints it: true/false, a number, or
// a text in double quotes (QuotedText).
std::string SettingValueText(const SettingKey& key);

// The same message on several lines, said once: its first line, how many
// lines gave it and which (ascending).
struct WarningGroup {
  std::string message;
  std::vector<size_t> lines;
};

// `warnings` (in line order) grouped by message, in the order of each
// message's first line.
std::vector<WarningGroup> GroupWarnings(const std::vector<ConfigWarning>& warnings);

// What follows a group's first line and message where it is printed:
// "" for a single line, else " (and on line 7)", " (and on lines 7, 9)" or
// " (and on 124999 more lines: 2, 3, 4, 5, 6, ...)".
std::string OtherLinesText(const WarningGroup& group);
