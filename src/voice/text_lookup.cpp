// The host's text lookup at the print commands that show subtitles and
// mission instructions: answered from a copy of all the host's text tables,
// so that a subtitle from another mission's table can be shown, and with
// two instructions reworded when script vehicles are randomized.
#include <cstdint>

#include "frame/patching.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "voice/subtitle_map.h"
#include "voice/text_answer.h"
#include "voice/text_cache.h"
#include "voice/text_keys.h"
#include "voice/voice_host.h"
#include "voice/voice_randomizer.h"
#include "voice/voice_sites.h"

constinit const TextCache* FilledTextCache = nullptr;

namespace {

constexpr uint32_t kSharedPrintSite = 0x44AFE7;

static_assert(host::kTextEntrySize == kTextEntrySize);
static_assert(host::kTextEntryKey == kTextEntryKeyOffset);

const char16_t* HostText(uint32_t address) {
  return reinterpret_cast<const char16_t*>(uintptr_t{address});
}

const uint8_t* TableEntries(void* text_object, uint32_t entries) {
  return host::Field<const uint8_t*>(text_object, entries);
}

// Copies one table of the text object: its entries and its 16-bit count.
void CopyTable(TextCacheBuilder& builder, void* text_object, uint32_t entries, uint32_t count) {
  CopyTextTable(builder, TableEntries(text_object, entries),
                host::Field<int16_t>(text_object, count), HostText);
}

TextTableKeys MissionTableKeys(void* text_object) {
  return KeysOfTextTable(TableEntries(text_object, host::kMissionTextEntries),
                         host::Field<int16_t>(text_object, host::kMissionTextCount));
}

bool MainTableHasEntries(void* text_object) {
  return TableEntries(text_object, host::kMainTextEntries) != nullptr &&
         host::Field<int16_t>(text_object, host::kMainTextCount) > 0;
}

// Loads mission tables into the host's one mission slot and, when done,
// loads again the table that the slot held before, once it has been seen
// among them: the running mission keeps its texts for the lookups the
// plug-in does not answer. Also on the way out of an exception.
class MissionSlotKeeper {
 public:
  explicit MissionSlotKeeper(void* text_object)
      : text_object_(text_object), held_(MissionTableKeys(text_object)) {}
  MissionSlotKeeper(const MissionSlotKeeper&) = delete;
  MissionSlotKeeper& operator=(const MissionSlotKeeper&) = delete;
  ~MissionSlotKeeper() {
    if (again_ != nullptr && again_ != loaded_) Load(again_);
  }

  void Load(const char* table) {
    host::CallMember<void>(host::kLoadMissionText, text_object_, table);
    loaded_ = table;
    if (again_ == nullptr && held_.count > 0 && MissionTableKeys(text_object_) == held_)
      again_ = table;
  }

 private:
  void* text_object_;
  TextTableKeys held_;            // nothing loaded: count 0, never matched
  const char* again_ = nullptr;   // the first table seen to be the one held
  const char* loaded_ = nullptr;  // the last one loaded
};

// Copies the main table, then every mission table loaded in turn, and
// leaves the mission slot as it was when its table was among them. Null
// when no table had an entry, so that the next lookup tries again. While
// the main table is empty the host has not loaded its texts yet: nothing
// is loaded.
const TextCache* FillTextCache(void* text_object) {
  if (!MainTableHasEntries(text_object)) return nullptr;
  TextCacheBuilder builder;
  CopyTable(builder, text_object, host::kMainTextEntries, host::kMainTextCount);
  {
    MissionSlotKeeper slot(text_object);
    for (const char* table : host::kMissionTextTables) {
      slot.Load(table);
      CopyTable(builder, text_object, host::kMissionTextEntries, host::kMissionTextCount);
    }
  }
  if (builder.added() == 0) return nullptr;
  return new TextCache(builder.Finish());
}

}  // namespace

// Replaces the host's text lookup at 0x44AF4B, 0x45328A, 0x45A645 and
// 0x44AFE7: the host looks up every text these print commands show here.
const char16_t* HOST_MEMBER TextLookupCall(void* text_object, const char* key) {
  if (FilledTextCache == nullptr && text_object != nullptr) {
    try {
      FilledTextCache = FillTextCache(text_object);
    } catch (...) {
      // Out of memory: tried again at the next lookup.
    }
  }
  return AnswerText(FilledTextCache, SubtitleMap, key,
                    ScriptVehicleConfig.ScriptVehiclesRandomizer);
}

void InstallTextLookup() {
  if (!VoiceLineConfig.VoiceLineRandomizer && !ScriptVehicleConfig.ScriptVehiclesRandomizer) return;
  RedirectCall(ListedSite(kVoiceCallSites, kSharedPrintSite), TextLookupCall);
}
