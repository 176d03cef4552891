// The host's text lookup at the print commands that show subtitles and
// mission instructions: answered from a copy of all the host's text tables,
// so that a subtitle from another mission's table can be shown, and with
// two instructions reworded when script vehicles are randomized. The copy
// is made again when the host loads its texts again (another language).
#include <array>
#include <cstddef>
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

// Every copy the lookups have answered from, kept for as long as the
// process runs: the host holds the pointers it was given (a subtitle on
// screen, its list of earlier messages) for as long as it likes, so no copy
// is ever freed. A copy is made for each set of texts the host loads (a
// language), not for each reload: a reload of texts already copied answers
// from the earlier copy. Eight sets are more languages than the host has;
// beyond them the texts stay those of the last copy, so that switching
// back and forth cannot use memory without end.
constexpr size_t kTextCopiesKept = 8;
constinit std::array<const TextCache*, kTextCopiesKept> TextCopies{};
constinit size_t TextCopyCount = 0;

// The main table as the copy in use was made from it; none before the
// first fill, which a main table without entries also gives.
constinit TextTableMark FilledFrom{};

TextTableMark MainTableMark(void* text_object) {
  return MarkOfTextTable(TableEntries(text_object, host::kMainTextEntries),
                         host::Field<int16_t>(text_object, host::kMainTextCount));
}

// The host's main table is not the one the copy in use came from: the host
// has loaded its texts (at start, or again in another language). Fills
// again; the copy in use stays until a new one is complete.
[[gnu::noinline, gnu::cold]] void FillAgain(void* text_object, const TextTableMark& now) {
  // The host empties its table while it loads another: wait for it.
  if (now.count == 0) return;
  if (TextCopyCount == TextCopies.size()) {
    FilledFrom = now;
    return;
  }
  const TextCache* fresh;
  try {
    fresh = FillTextCache(text_object);
  } catch (...) {
    return;  // out of memory: tried again at the next lookup
  }
  FilledFrom = now;
  if (fresh == nullptr) return;
  for (size_t i = 0; i < TextCopyCount; ++i) {
    if (*TextCopies[i] == *fresh) {
      // Never handed out: the host holds nothing of it.
      delete fresh;
      FilledTextCache = TextCopies[i];
      return;
    }
  }
  TextCopies[TextCopyCount++] = fresh;
  FilledTextCache = fresh;
}

}  // namespace

// Replaces the host's text lookup at 0x44AF4B, 0x45328A, 0x45A645 and
// 0x44AFE7: the host looks up every text these print commands show here.
const char16_t* HOST_MEMBER TextLookupCall(void* text_object, const char* key) {
  if (text_object != nullptr) {
    const TextTableMark now = MainTableMark(text_object);
    if (!(now == FilledFrom)) [[unlikely]]
      FillAgain(text_object, now);
  }
  return AnswerText(FilledTextCache, SubtitleMap, key,
                    ScriptVehicleConfig.ScriptVehiclesRandomizer);
}

void InstallTextLookup() {
  if (!VoiceLineConfig.VoiceLineRandomizer && !ScriptVehicleConfig.ScriptVehiclesRandomizer) return;
  RedirectCall(ListedSite(kVoiceCallSites, kSharedPrintSite), TextLookupCall);
}
