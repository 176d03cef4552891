// The host's voice line loader, its line table, its text object with the
// main and mission text tables, and the mission text loader, in the
// substitute host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "voice/voice_host.h"

namespace substitute {

using host::kLoadMissionText;  // member on the text object (name)
using host::kLoadVoiceLine;    // member on the audio object (slot, name)

// One load of a voice line as the fake 0x5F9820 saw it: the name is copied
// during the call. It also goes into the call log as (slot, name pointer)
// and returns HostResult(kLoadVoiceLine, 0).
struct VoiceLineLoad {
  uint32_t audio;
  uint32_t slot;
  std::string name;
};
std::vector<VoiceLineLoad>& VoiceLineLoads();

// The host's line table at 0x6AFF18. Every line 0..1223 starts out named
// "line<index>"; a test names a line (null: no name).
void SetVoiceLineName(int32_t index, const char* name);
const char* VoiceLineName(int32_t index);

// One entry of a host text table: up to 8 key bytes (shorter keys get a
// NUL, an 8-byte key none) and its text (none: a null text pointer).
struct TextEntry {
  std::string key;
  std::optional<std::u16string> text;
};

// A host text table laid out so that its last entry ends where a protected
// page begins: a read past the end faults the test.
struct TextTable {
  std::vector<TextEntry> entries;
  // The count the host's field holds; by default the number of entries.
  std::optional<int16_t> count;
  // A null entry pointer instead of the entries.
  bool null_entries = false;
};

// The host's text object: main table at +0x00/+0x04, mission table at
// +0x10/+0x14, junk in the two bytes above each 16-bit count.
void* TextObject();
void SetMainTextTable(const TextTable& table);
// The table that 0x585150 loads for `name`; a name without one loads an
// empty table (count 0, entries at a protected page).
void SetMissionTextTable(const std::string& name, const TextTable& table);
// The names 0x585150 was asked for, in order (also in the call log).
std::vector<std::string>& MissionTextLoads();

}  // namespace substitute
