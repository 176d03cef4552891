// What the hooked print sites show for a key, and how one host text table
// is copied: host-free, so that the tests and the fuzz target run the same
// code as the handler on any bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "voice/subtitle_map.h"
#include "voice/text_cache.h"
#include "voice/text_keys.h"

// A host table entry: a 32-bit pointer to the text, then 8 key bytes.
inline constexpr size_t kTextEntrySize = 12;
inline constexpr size_t kTextEntryKeyOffset = 4;

// Copies the `count` entries at `entries` into `builder`; a count of zero
// or less, or null entries, is an empty table. `text_at` turns an entry's
// 32-bit text pointer into the text (null: the empty text). Keys are read
// within their 8 bytes.
template <typename TextAt>
void CopyTextTable(TextCacheBuilder& builder, const uint8_t* entries, int16_t count,
                   TextAt text_at) {
  if (entries == nullptr) return;
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t* entry = entries + static_cast<size_t>(i) * kTextEntrySize;
    uint32_t text;
    std::memcpy(&text, entry, sizeof text);
    builder.Add(reinterpret_cast<const char*>(entry + kTextEntryKeyOffset), text_at(text));
  }
}

// A table as the fill tells one load of it from another: its count and a
// hash of every key (read within its 8 bytes). Two loads of the same table
// have the same keys wherever the host puts them. An empty table (null
// entries, a count of zero or less) is {0, 0}.
struct TextTableKeys {
  int16_t count = 0;
  uint32_t hash = 0;
  bool operator==(const TextTableKeys&) const = default;
};
TextTableKeys KeysOfTextTable(const uint8_t* entries, int16_t count);

// A mark of a table cheap enough to take at every lookup: where its
// entries lie, their count, and a hash of the raw bytes (text pointer and
// key) of its middle and last entries, whose text pointers move with the
// length of every text before them. A table the host loads again, in
// another language or elsewhere, gets another mark; reads nothing outside
// the entries. An empty table's mark is {0, 0, 0}.
struct TextTableMark {
  uintptr_t entries = 0;
  int16_t count = 0;
  uint32_t sample = 0;
  bool operator==(const TextTableMark&) const = default;
};
namespace text_mark_detail {
inline uint32_t Word(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
// The three words of one entry folded into `h`.
inline uint32_t Fold(uint32_t h, const uint8_t* entry) {
  h = std::rotl(h, 7) ^ Word(entry);
  h = std::rotl(h, 7) ^ Word(entry + 4);
  return std::rotl(h, 7) ^ Word(entry + 8);
}
}  // namespace text_mark_detail
inline TextTableMark MarkOfTextTable(const uint8_t* entries, int16_t count) {
  static_assert(kTextEntrySize == 12);
  if (entries == nullptr || count <= 0) return {};
  const size_t n = static_cast<size_t>(count);
  using text_mark_detail::Fold;
  const uint32_t h =
      Fold(Fold(0, entries + n / 2 * kTextEntrySize), entries + (n - 1) * kTextEntrySize);
  return {reinterpret_cast<uintptr_t>(entries), count, h};
}

// The text for `key` (read up to its NUL or 8 bytes, never written):
// with `fixed_texts`, "TAXW1_5" and "CUB4_26" spelt exactly get the
// instructions that ask for any vehicle; any other key is lowercased, sent
// once through `subtitles`, uppercased and looked up in `cache`. A null,
// empty or unknown key, or no cache, gives the empty text.
const char16_t* AnswerText(const TextCache* cache, const SubtitleKeyMap& subtitles, const char* key,
                           bool fixed_texts);

// The texts AnswerText hands out that are not in a cache.
const char16_t* EmptyTextAnswer();
