// Settings that change nothing because of another setting and that the
// warnings of "harlequinox config" leave unsaid, since a file may well keep
// them for later: the settings page notes them beside the setting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SettingNote {
  std::string_view key;
  std::string message;  // in the words of the config warnings
};

// Under the plug-in's current settings.
std::vector<SettingNote> IdleSettingNotes();
