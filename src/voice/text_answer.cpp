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

uint32_t WordAt(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

}  // namespace

TextTableKeys KeysOfTextTable(const uint8_t* entries, int16_t count) {
  if (entries == nullptr || count <= 0) return {};
  uint32_t h = 0x811C9DC5u;
  for (int16_t i = 0; i < count; ++i) {
    const KeyWord key = KeyWordAt(reinterpret_cast<const char*>(
        entries + static_cast<size_t>(i) * kTextEntrySize + kTextEntryKeyOffset));
    h = Mix(Mix(h, static_cast<uint32_t>(key)), static_cast<uint32_t>(key >> 32));
  }
  return {count, h};
}

TextTableMark MarkOfTextTable(const uint8_t* entries, int16_t count) {
  if (entries == nullptr || count <= 0) return {};
  const size_t n = static_cast<size_t>(count);
  const size_t samples[] = {0, n / 3, 2 * n / 3, n - 1};
  uint32_t h = 0x811C9DC5u;
  for (size_t i : samples) {
    const uint8_t* entry = entries + i * kTextEntrySize;
    h = Mix(Mix(Mix(h, WordAt(entry)), WordAt(entry + 4)), WordAt(entry + 8));
  }
  return {reinterpret_cast<uintptr_t>(entries), count, h};
}

const char16_t* AnswerText(const TextCache* cache, const SubtitleKeyMap& subtitles, const char* key,
                           bool fixed_texts) {
  if (key == nullptr) return EmptyText;
  KeyWord k = KeyWordAt(key);
  if (fixed_texts) {
    if (k == kAnyVehicleKey) return AnyVehicleText;
    if (k == kStealVehicleKey) return StealVehicleText;
  }
  KeyWord shown;
  if (subtitles.Find(LowerKeyWord(k), shown)) k = shown;
  k = UpperKeyWord(k);
  if (cache == nullptr) return EmptyText;
  const char16_t* text = cache->Find(k);
  return text != nullptr ? text : EmptyText;
}
