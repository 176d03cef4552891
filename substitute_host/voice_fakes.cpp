/*
 * Stands in for the host's voice line and mission text loading, with the tables behind them.
 * LayOutVoiceFakes places the fakes, names every line and empties both text tables of the text
 * object. A main table given by a test takes effect at once, while a mission table is kept under
 * its name until the LoadMissionText fake is asked for it. The load fakes also keep copies of the
 * names they were given, in lists that a test can read.
 */
#include "substitute_host/voice_fakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>

#include "host/call_forms.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "voice/voice_host.h"
#include "voice/voice_sites.h"

namespace substitute {

namespace {

uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

constexpr int32_t kLineCount = 1224;

// Strings the host's tables point to live as long as the process.
std::deque<std::string>& Names() {
  static std::deque<std::string> names;
  return names;
}
std::deque<std::u16string>& Texts() {
  static std::deque<std::u16string> texts;
  return texts;
}

struct LaidOutTable {
  const uint8_t* entries;
  int16_t count;
};

LaidOutTable LayOut(const TextTable& table) {
  const size_t size = table.entries.size() * host::kTextEntrySize;
  // The block ends at the protected page, so a count larger than the number of entries makes a
  // reader that trusts it fault on the first entry too many.
  uint8_t* entries = BeforeGuardPage(size);
  for (size_t i = 0; i < table.entries.size(); ++i) {
    uint8_t* entry = entries + i * host::kTextEntrySize;
    const TextEntry& e = table.entries[i];
    const char16_t* text = nullptr;
    if (e.text) text = Texts().emplace_back(*e.text).c_str();
    host::Field<uint32_t>(entry, host::kTextEntryText) = Bits(text);
    // The zeros pad short keys: a 3-character key is followed by five zero bytes, while an
    // 8-character key fills the field and has no terminator.
    std::memset(entry + host::kTextEntryKey, 0, 8);
    std::memcpy(entry + host::kTextEntryKey, e.key.data(), std::min<size_t>(e.key.size(), 8));
  }
  const auto count = table.count ? *table.count : static_cast<int16_t>(table.entries.size());
  // The count is kept even with a null pointer, so a test can pair a null table with a count above
  // 0.
  return {table.null_entries ? nullptr : entries, count};
}

alignas(16) uint8_t TextObjectBytes[0x40];

// Junk above each 16-bit count: a reader of 32 bits sees a huge count.
void SetTable(uint32_t entries_field, uint32_t count_field, const LaidOutTable& t) {
  host::Field<uint32_t>(TextObjectBytes, entries_field) = Bits(t.entries);
  // With the junk written next, a count of 2 reads as 0x7E5A0002 when taken as 32 bits.
  host::Field<int16_t>(TextObjectBytes, count_field) = t.count;
  host::Field<uint16_t>(TextObjectBytes, count_field + 2) = 0x7E5A;
}

std::map<std::string, LaidOutTable>& MissionTables() {
  static std::map<std::string, LaidOutTable> tables;
  return tables;
}

uint32_t HOST_MEMBER LoadVoiceLine(void* audio, uint32_t slot, const char* name) {
  RecordHostCall(kLoadVoiceLine, audio, {slot, Bits(name)});
  // The name is copied now because the caller may reuse its buffer after the call. A null name
  // becomes "(null)", since a std::string can't be built from a null pointer.
  VoiceLineLoads().push_back({Bits(audio), slot, name ? name : "(null)"});
  return HostResult(kLoadVoiceLine, 0);
}

void HOST_MEMBER LoadMissionText(void* text_object, const char* name) {
  RecordHostCall(kLoadMissionText, text_object, {Bits(name)});
  MissionTextLoads().push_back(name);
  // Laid out once, on the first call. Its pointer is not null, but it has no readable entry, so
  // even reading the first one faults.
  static const LaidOutTable empty = {BeforeGuardPage(0), 0};
  const auto it = MissionTables().find(name);
  SetTable(host::kMissionTextEntries, host::kMissionTextCount,
           it == MissionTables().end() ? empty : it->second);
}

const char16_t* HOST_MEMBER HostTextLookup(void* text_object, const char* key) {
  ADD_FAILURE() << "the host's own text lookup was called for \"" << (key ? key : "(null)")
                << "\" on " << text_object;
  // An empty text instead of null lets the caller carry on, so the test ends with the reported
  // failure rather than a crash.
  static char16_t blank[1] = {};
  return blank;
}

}  // namespace

std::vector<VoiceLineLoad>& VoiceLineLoads() {
  static std::vector<VoiceLineLoad> loads;
  return loads;
}

void SetVoiceLineName(int32_t index, const char* name) {
  const char* stored = name ? Names().emplace_back(name).c_str() : nullptr;
  host::Var<uint32_t>(host::kVoiceLineTable +
                      static_cast<uint32_t>(index) * host::kVoiceLineEntrySize) = Bits(stored);
}

// Reads the host's table and not Names, so it also shows a pointer that the code under test has
// put there.
const char* VoiceLineName(int32_t index) {
  return host::Var<const char*>(host::kVoiceLineTable +
                                static_cast<uint32_t>(index) * host::kVoiceLineEntrySize);
}

void* TextObject() { return TextObjectBytes; }

void SetMainTextTable(const TextTable& table) {
  SetTable(host::kMainTextEntries, host::kMainTextCount, LayOut(table));
}

// Nothing changes in the text object yet; a second table under the same name replaces the first.
void SetMissionTextTable(const std::string& name, const TextTable& table) {
  MissionTables()[name] = LayOut(table);
}

std::vector<std::string>& MissionTextLoads() {
  static std::vector<std::string> loads;
  return loads;
}

void LayOutVoiceFakes() {
  PlaceRoutine(kLoadVoiceLine, LoadVoiceLine);
  PlaceRoutine(kLoadMissionText, LoadMissionText);
  PlaceRoutine(kTextLookupStandIn, HostTextLookup);
  for (int32_t i = 0; i < kLineCount; ++i) {
    // The longest name, "line1223", needs 9 bytes with its terminator.
    char name[16];
    std::snprintf(name, sizeof name, "line%d", i);
    SetVoiceLineName(i, name);
  }
  SetMainTextTable({});
  SetTable(host::kMissionTextEntries, host::kMissionTextCount, LayOut({}));
  // An 8-byte entry in the line table's second word, which nothing reads.
  for (int32_t i = 0; i < kLineCount; ++i)
    host::Var<uint32_t>(host::kVoiceLineTable +
                        static_cast<uint32_t>(i) * host::kVoiceLineEntrySize + 4) = 0xDEADBEEF;
}

}  // namespace substitute
