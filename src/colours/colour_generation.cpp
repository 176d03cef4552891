/*
 * Keeps entries in one vector and finds them through two indexes that hold entry number + 1, so
 * that 0 means empty. A miss in AddStaticColour runs PrepareFor, which may throw, then the
 * generator, then Add, which needs that room. Entries are never removed, so a probe can stop at
 * the first empty slot.
 */
#include "colours/colour_generation.h"

#include <new>

constinit KeyedColours ColourTable;
constinit KeyedColours FirstSeenColourTable;

namespace {

// Every bit of the key reaches the low bits that pick the slot, so keys
// that differ only in their high bits (addresses of host objects spaced by
// a power of two) still spread over the index.
uint32_t IndexHash(int32_t key) {
  uint32_t h = static_cast<uint32_t>(key);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

}  // namespace

// --- KeyedColours ----------------------------------------------------------

const ColourEntry* KeyedColours::FindOther(int32_t key) const noexcept {
  if (by_other_.empty()) return nullptr;
  const size_t mask = by_other_.size() - 1;
  // Ends because the index is at most half full, so a 0 always turns up.
  for (size_t i = IndexHash(key) & mask;; i = (i + 1) & mask) {
    const uint32_t slot = by_other_[i];
    if (slot == 0) return nullptr;
    if (entries_[slot - 1].key == key) return &entries_[slot - 1];
  }
}

void KeyedColours::GrowIndex(size_t slots) {
  std::vector<uint32_t> grown(slots, 0);
  const size_t mask = slots - 1;
  for (size_t n = 0; n < entries_.size(); ++n) {
    const int32_t key = entries_[n].key;
    if (key >= 0 && key < kSumKeys) continue;
    size_t i = IndexHash(key) & mask;
    while (grown[i] != 0) i = (i + 1) & mask;
    grown[i] = static_cast<uint32_t>(n + 1);
  }
  // Swapped last, so a failed allocation above leaves the old index whole.
  by_other_.swap(grown);
}

void KeyedColours::PrepareFor(int32_t key) {
  // Room in the index for one more key outside the sums, at most half full.
  const bool sum_key = key >= 0 && key < kSumKeys;
  // With 64 slots the 32nd such key still fits (2 x 32 = 64); the 33rd doubles the index to 128.
  if (!sum_key && 2 * (other_count_ + 1) > by_other_.size())
    GrowIndex(by_other_.empty() ? 64 : 2 * by_other_.size());
  // Growth moves the entries and ends pointers from Find and references from Add.
  if (entries_.size() == entries_.capacity())
    entries_.reserve(entries_.empty() ? 64 : 2 * entries_.size());
}

const ColourEntry& KeyedColours::Add(const ColourEntry& entry) noexcept {
  entries_.push_back(entry);  // within the capacity PrepareFor made
  const auto number = static_cast<uint32_t>(entries_.size());
  if (entry.key >= 0 && entry.key < kSumKeys) {
    by_sum_[static_cast<size_t>(entry.key)] = number;
  } else {
    // Without PrepareFor the index may have size 0, and the mask would wrap to all ones.
    const size_t mask = by_other_.size() - 1;
    size_t i = IndexHash(entry.key) & mask;
    while (by_other_[i] != 0) i = (i + 1) & mask;
    by_other_[i] = number;
    ++other_count_;
  }
  return entries_.back();
}

void KeyedColours::Reserve(size_t entries, size_t other_keys) {
  // 256 other keys stop the doubling at 512; the mask needs a power of two.
  size_t slots = 64;
  while (slots < 2 * other_keys) slots *= 2;
  if (slots > by_other_.size()) GrowIndex(slots);
  entries_.reserve(entries);
}

size_t KeyedColours::ReservedBytes() const noexcept {
  return sizeof *this + entries_.capacity() * sizeof(ColourEntry) +
         by_other_.capacity() * sizeof(uint32_t);
}

// --- Lookups ---------------------------------------------------------------

Rgb AddStaticColour(KeyedColours& table, int32_t key, ColourGenerator generator) {
  // Comes before the draw, so a failed allocation uses up no random number.
  table.PrepareFor(key);
  Rgb c;
  if (generator == ColourGenerator::kVibrantColour) {
    const Rgba v = VibrantColour();
    c = {v.red, v.green, v.blue};
  } else {
    c = RandomColour();
  }
  table.Add({key, c.red, c.green, c.blue});
  return c;
}

int32_t ColourComponent(const KeyedColours& table, int32_t key, int32_t index) {
  const ColourEntry* e = table.Find(key);
  // A result of 0 does not prove a missing key, since VibrantColour deals a 0 too.
  if (e == nullptr) return 0;
  switch (index) {
    case 0:
      return e->red;
    case 1:
      return e->green;
    case 2:
      return e->blue;
    default:
      return 0;
  }
}

int32_t ColourComponent(int32_t key, int32_t index) {
  return ColourComponent(ColourTable, key, index);
}
