// Settings codes: every setting a config.cfg gives the plug-in, packed into
// one short text that players can paste into a chat or read out, and the
// configuration file that gives exactly those settings back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "frame/config_reader.h"

// Everything the reader leaves: the settings of the reader's table, each
// kind in table order, and the derived values in the order of theirs.
struct SettingsState {
  std::array<bool, kBooleanSettingCount> booleans{};
  std::array<int32_t, kIntegerSettingCount> integers{};
  std::array<std::string, kTextSettingCount> texts;
  std::array<bool, kDerivedSettingCount> derived{};  // as DerivedSettings

  bool operator==(const SettingsState&) const = default;
};

// What the reader leaves after reading `bytes` from the initial values.
SettingsState ReadSettings(std::string_view bytes);

// The settings the default file gives.
const SettingsState& DefaultSettings();

// Sets the plug-in's settings to `state`, as reading a file that gives it
// would.
void ApplySettings(const SettingsState& state);

// Copies the value of `key`, a row of SettingKeys, from `from` into `to`
// (the derived values stay).
void CopySetting(SettingsState& to, const SettingsState& from, const SettingKey& key);

// One setting of `state` changed by a player, to the value as the reader
// keeps it (a "Slot" outside 1 to 8 is 8), with the derived value that the
// setting drives as a file holding only the new value would give it: a
// seed text cleared means a random seed again. The value is a boolean for
// a switch, a number for a number, bytes for a text; a value of another
// kind leaves the state as it is.
using SettingValue = std::variant<bool, int32_t, std::string>;
SettingsState ChangeSetting(const SettingsState& state, const SettingKey& key,
                            const SettingValue& value);

// The code of `state`: "HQX2-" and groups of four symbols joined by "-".
// Format version 2 carries as many settings as the reader's table holds;
// codes of version 1 (the first release's, "HQX1-") still decode to the
// settings they were made from.
std::string EncodeSettings(const SettingsState& state);

// Why a code was refused; the message says it in a player's words.
struct CodeError {
  std::string message;
};

// The settings a code carries, of any version this tool reads. Case does
// not matter, the look-alikes O, I and L read as 0, 1 and 1, and dashes,
// blanks and invisible characters (as chat programs put them in: en dash,
// no-break space, zero width space...) are separators. `code` is UTF-8; a
// character no code has is named in the message.
std::variant<SettingsState, CodeError> DecodeSettings(std::string_view code);

// A complete configuration file that the reader turns into exactly `state`:
// the default file with the values changed where that reads back exactly,
// else one line per setting, with the line ends of every config.cfg the
// project writes (WithFileLineEnds). A CodeError when no file can carry the
// texts back exactly.
std::variant<std::string, CodeError> ConfigFileFor(const SettingsState& state);
