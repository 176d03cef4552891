/*
 * Picks the text to show for a key and fingerprints a text table by its keys. AnswerText tries the
 * fixed texts, then the subtitle map, then the cache; every miss ends at EmptyText, so the result
 * is never null.
 */
#include "voice/text_answer.h"

#include <cstring>

namespace {

// Writable, like every text the host is given; nothing is ever written.
constinit char16_t EmptyText[1] = {u'\0'};

// The two instructions that name one kind of vehicle, for missions whose
// vehicles are random.
constexpr KeyWord kAnyVehicleKey = KeyWordAt("TAXW1_5");
constexpr KeyWord kStealVehicleKey = KeyWordAt("CUB4_26");
constinit char16_t AnyVehicleText[] = u"~g~You need to be in a vehicle!";
constinit char16_t StealVehicleText[] =
    u"~g~Take Pepe, head North into Little Haiti and steal a vehicle.";

}  // namespace

const char16_t* EmptyTextAnswer() { return EmptyText; }

namespace {

constexpr uint32_t Mix(uint32_t h, uint32_t word) { return (h ^ word) * 0x01000193u; }

}  // namespace

TextTableKeys KeysOfTextTable(const uint8_t* entries, int16_t count) {
  if (entries == nullptr || count <= 0) return {};
  uint32_t h = 0x811C9DC5u;
  for (int16_t i = 0; i < count; ++i) {
    const KeyWord key = KeyWordAt(reinterpret_cast<const char*>(
        entries + static_cast<size_t>(i) * kTextEntrySize + kTextEntryKeyOffset));
    // The multiply after each half makes the hash depend on the order of the keys.
    h = Mix(Mix(h, static_cast<uint32_t>(key)), static_cast<uint32_t>(key >> 32));
  }
  return {count, h};
}

const char16_t* AnswerText(const TextCache* cache, const SubtitleKeyMap& subtitles, const char* key,
                           bool fixed_texts) {
  if (key == nullptr) return EmptyText;
  KeyWord k = KeyWordAt(key);
  // Must precede the upper-casing: "taxw1_5" fails here, becomes "TAXW1_5" below and gets the
  // cached text.
  if (fixed_texts) {
    if (k == kAnyVehicleKey) return AnyVehicleText;
    if (k == kStealVehicleKey) return StealVehicleText;
  }
  k = UpperKeyWord(k);
  KeyWord shown;
  // A miss keeps k. A stored 0 replaces it, and the cache has no entry for 0, so the line shows
  // the empty text.
  if (subtitles.Find(k, shown)) k = shown;
  if (cache == nullptr) return EmptyText;
  const char16_t* text = cache->Find(k);
  return text != nullptr ? text : EmptyText;
}
