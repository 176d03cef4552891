// A configuration that turns every feature on: each boolean key of the
// reader's own table set to true, so a key added later is on too.
#pragma once

#include <string>

#include "frame/config_reader.h"

inline std::string EveryKeyTrueConfig() {
  std::string text;
  for (const SettingKey& key : SettingKeys) {
    if (key.type != SettingType::kBoolean) continue;
    text += key.name;
    text += " = true\n";
  }
  return text;
}
