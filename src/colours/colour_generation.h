// The process-wide tables that keep a static colour per key, filled by the
// colour generators (colour_draws.h).
//
// Nothing here touches the host: the handlers pass the host's colours in as
// plain integers, and the rainbow takes the moment as an argument.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "colours/colour_draws.h"

struct ColourEntry {
  int32_t key;
  int32_t red;
  int32_t green;
  int32_t blue;
  bool operator==(const ColourEntry&) const = default;
};

// The component sum of a host colour, the key of the display and markers;
// only the low byte of each component counts, so keys lie in 0 to 765.
constexpr int32_t SumKey(uint32_t red, uint32_t green, uint32_t blue) {
  return static_cast<int32_t>((red & 0xFF) + (green & 0xFF) + (blue & 0xFF));
}

// Colours by key, one entry per key, kept in insertion order. Sum keys
// (0 to 765) have a slot each; any other key goes to an open-addressing
// index. A lookup costs the same however many keys are stored, and neither
// a lookup nor a stored key allocates.
class KeyedColours {
 public:
  static constexpr int32_t kSumKeys = 766;

  constexpr KeyedColours() = default;

  // The entry of `key`; null when it has none.
  const ColourEntry* Find(int32_t key) const noexcept {
    if (key >= 0 && key < kSumKeys) {
      const uint32_t slot = by_sum_[static_cast<size_t>(key)];
      return slot == 0 ? nullptr : &entries_[slot - 1];
    }
    return FindOther(key);
  }

  // Makes room for an entry of `key`: after it, Add of that key cannot
  // fail. Throws std::bad_alloc with the table unchanged when memory runs
  // out.
  void PrepareFor(int32_t key);
  // Appends an entry for a key that has none; PrepareFor its key first.
  const ColourEntry& Add(const ColourEntry& entry) noexcept;
  // Makes room for `entries` entries, `other_keys` of them with keys outside
  // 0 to 765, so that the first ones seen at game time allocate nothing.
  // May throw std::bad_alloc.
  void Reserve(size_t entries, size_t other_keys);

  std::span<const ColourEntry> Entries() const noexcept { return entries_; }
  // Bytes held by the table's storage.
  size_t ReservedBytes() const noexcept;

 private:
  const ColourEntry* FindOther(int32_t key) const noexcept;
  void GrowIndex(size_t slots);

  std::vector<ColourEntry> entries_;
  // Entry number + 1 per sum key; 0 for none.
  std::array<uint32_t, kSumKeys> by_sum_{};
  // Open addressing over keys outside 0 to 765: entry number + 1, 0 empty.
  // Its size is 0 or a power of two, at most half full.
  std::vector<uint32_t> by_other_;
  size_t other_count_ = 0;
};

// The shared table of static colours: display and marker sum keys and light
// effect identifiers in one key space, so that equal keys look alike across
// features. Never cleared; used from the game thread only.
extern constinit KeyedColours ColourTable;
// The colour each pickup glow identifier had when the host first used it.
extern constinit KeyedColours FirstSeenColourTable;

enum class ColourGenerator : uint8_t { kRandomColour, kVibrantColour };

// Draws and stores the colour of a key that `table` has no entry for.
Rgb AddStaticColour(KeyedColours& table, int32_t key, ColourGenerator generator);

// The key's colour in `table`; on the key's first use the generator is
// called once and its colour stored. A known key makes no draw, whatever
// generator is named. Throws std::bad_alloc, before any draw and with the
// table unchanged, when a new entry cannot be stored.
inline Rgb StaticColour(KeyedColours& table, int32_t key, ColourGenerator generator) {
  if (const ColourEntry* e = table.Find(key)) return {e->red, e->green, e->blue};
  return AddStaticColour(table, key, generator);
}
// The same on ColourTable.
inline Rgb StaticColour(int32_t key, ColourGenerator generator) {
  return StaticColour(ColourTable, key, generator);
}
// Component `index` (0 red, 1 green, 2 blue) of the key's entry in
// ColourTable; 0 when the key has none or the index is not 0 to 2. Creates
// nothing.
int32_t ColourComponent(int32_t key, int32_t index);
int32_t ColourComponent(const KeyedColours& table, int32_t key, int32_t index);
