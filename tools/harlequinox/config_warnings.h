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
