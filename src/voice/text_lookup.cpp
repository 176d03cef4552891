// The host's text lookup at the print commands that show subtitles and
// mission instructions: answered from a copy of all the host's text tables,
// so that a subtitle from another mission's table can be shown, and with
// two instructions reworded when script vehicles are randomized.
#include <cstdint>

#include "frame/patching.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "voice/subtitle_map.h"
#include "voice/text_cache.h"
#include "voice/text_keys.h"
#include "voice/voice_host.h"
#include "voice/voice_randomizer.h"
#include "voice/voice_sites.h"

constinit const TextCache* FilledTextCache = nullptr;

namespace {

constexpr uint32_t kSharedPrintSite = 0x44AFE7;

// Writable, like every text the host is given; nothing is ever written.
constinit char16_t EmptyText[1] = {u'\0'};

// The two instructions that name one kind of vehicle, for missions whose
// vehicles are now random.
constexpr KeyWord kAnyVehicleKey = KeyWordAt("TAXW1_5");
constexpr KeyWord kStealVehicleKey = KeyWordAt("CUB4_26");
constinit char16_t AnyVehicleText[] = u"~g~You need to be in a vehicle!";
constinit char16_t StealVehicleText[] =
    u"~g~Take Pepe, head North into Little Haiti and steal a vehicle.";

// Copies one host table; a count of zero or less, or no entries, is an
// empty table.
void CopyTable(TextCacheBuilder& builder, const uint8_t* entries, int16_t count) {
  if (entries == nullptr) return;
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t* entry = entries + static_cast<size_t>(i) * host::kTextEntrySize;
    builder.Add(reinterpret_cast<const char*>(entry + host::kTextEntryKey),
                host::Field<const char16_t*>(entry, host::kTextEntryText));
  }
}

// Copies the main table, then every mission table loaded in turn; the last
// one stays loaded. Null when no table had an entry, so that the next
// lookup tries again (the host may not have loaded its texts yet).
const TextCache* FillTextCache(void* text_object) {
  TextCacheBuilder builder;
  CopyTable(builder, host::Field<const uint8_t*>(text_object, host::kMainTextEntries),
            host::Field<int16_t>(text_object, host::kMainTextCount));
  for (const char* table : host::kMissionTextTables) {
    host::CallMember<void>(host::kLoadMissionText, text_object, table);
    CopyTable(builder, host::Field<const uint8_t*>(text_object, host::kMissionTextEntries),
              host::Field<int16_t>(text_object, host::kMissionTextCount));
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
  if (key == nullptr) return EmptyText;
  KeyWord k = KeyWordAt(key);
  if (ScriptVehicleConfig.ScriptVehiclesRandomizer) {
    if (k == kAnyVehicleKey) return AnyVehicleText;
    if (k == kStealVehicleKey) return StealVehicleText;
  }
  KeyWord shown;
  if (SubtitleMap.Find(LowerKeyWord(k), shown)) k = shown;
  k = UpperKeyWord(k);
  if (k == 0 || FilledTextCache == nullptr) return EmptyText;
  const char16_t* text = FilledTextCache->Find(k);
  return text != nullptr ? text : EmptyText;
}

void InstallTextLookup() {
  if (!VoiceLineConfig.VoiceLineRandomizer && !ScriptVehicleConfig.ScriptVehiclesRandomizer) return;
  RedirectCall(ListedSite(kVoiceCallSites, kSharedPrintSite), TextLookupCall);
}
