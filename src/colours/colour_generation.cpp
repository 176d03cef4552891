#include "colours/colour_generation.h"

#include <array>
#include <new>

#include "frame/random.h"

constinit KeyedColours ColourTable;
constinit KeyedColours FirstSeenColourTable;

namespace {

// Saturation and value 0.7: chroma C = 0.7 x 0.7 and offset m = 0.7 - C, in
// double precision.
constexpr double kChroma = 0.7 * 0.7;
constexpr double kOffset = 0.7 - kChroma;
static_assert(kChroma == 0.48999999999999994);
static_assert(kOffset == 0.21000000000000002);

constexpr int32_t Channel(double component) {
  return static_cast<int32_t>((component + kOffset) * 255.0);
}

// fmod(x, 2) for 0 <= x < 6, exact like the library's.
constexpr double ModTwo(double x) {
  return x - 2.0 * static_cast<double>(static_cast<int32_t>(x / 2.0));
}

// The colour of every whole hue, computed at compile time in exact double
// arithmetic (x87 registers would keep more precision at run time).
struct HueColour {
  uint8_t red, green, blue;
};
constexpr std::array<HueColour, 360> kHueColours = [] {
  std::array<HueColour, 360> table{};
  for (int hue = 0; hue < 360; ++hue) {
    const double d = ModTwo(static_cast<double>(hue) / 60.0) - 1.0;
    const double x = kChroma * (1.0 - (d < 0 ? -d : d));
    double r = 0, g = 0, b = 0;
    if (hue < 60) {
      r = kChroma, g = x;
    } else if (hue < 120) {
      r = x, g = kChroma;
    } else if (hue < 180) {
      g = kChroma, b = x;
    } else if (hue < 240) {
      g = x, b = kChroma;
    } else if (hue < 300) {
      r = x, b = kChroma;
    } else {
      r = kChroma, b = x;
    }
    table[static_cast<size_t>(hue)] = {static_cast<uint8_t>(Channel(r)),
                                       static_cast<uint8_t>(Channel(g)),
                                       static_cast<uint8_t>(Channel(b))};
  }
  return table;
}();
static_assert(kHueColours[0].red == 178 && kHueColours[0].green == 53 && kHueColours[0].blue == 53);
static_assert(kHueColours[60].red == 178 && kHueColours[60].green == 178);
static_assert(kHueColours[120].red == 53 && kHueColours[120].green == 178);

// A float rounded to single precision, whatever the registers hold.
float Single(float v) {
  volatile float stored = v;
  return stored;
}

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

Rgb RandomColour() {
  const int32_t red = RandomInt(1, 255);
  const int32_t green = RandomInt(1, 255);
  const int32_t blue = RandomInt(1, 255);
  return {red, green, blue};
}

Rgba VibrantColour() {
  int32_t pool[3] = {255, 0, RandomInt(1, 255)};
  int32_t channels[3];
  int32_t left = 3;
  for (int32_t& channel : channels) {
    const int32_t i = RandomInt(0, left - 1);
    channel = pool[i];
    for (int32_t j = i; j + 1 < left; ++j) pool[j] = pool[j + 1];
    --left;
  }
  return {channels[0], channels[1], channels[2], 255};
}

double ClockMilliseconds(int32_t ticks, int32_t ticks_per_second) {
  // One multiplication, by exactly 1 on the host's platform: exact even when
  // the host has the FPU round to single precision.
  return static_cast<double>(ticks) * (1000.0 / static_cast<double>(ticks_per_second));
}

Rgb RainbowColourAt(uint32_t red, uint32_t green, uint32_t blue, double milliseconds) {
  const int32_t key =
      static_cast<int32_t>((red & 0xFF) * 65025 + (green & 0xFF) * 255 + (blue & 0xFF));
  // In single precision: from red 65 up the key is at least 2^22, and the
  // sum rounds to a step of 0.5 or more.
  const float t = Single(Single(static_cast<float>(milliseconds)) / 10.0f);
  const float s = Single(t + static_cast<float>(key));
  // A 32-bit tick count keeps s far inside int32_t; anything else counts
  // as hue 0.
  const int32_t whole = s > -2147483648.0f && s < 2147483648.0f ? static_cast<int32_t>(s) : 0;
  // The remainder taken non-negative, so that a wrapped clock stays in range.
  int32_t hue = whole % 360;
  if (hue < 0) hue += 360;
  const HueColour& c = kHueColours[static_cast<size_t>(hue)];
  return {c.red, c.green, c.blue};
}

// --- KeyedColours ----------------------------------------------------------

const ColourEntry* KeyedColours::FindOther(int32_t key) const noexcept {
  if (by_other_.empty()) return nullptr;
  const size_t mask = by_other_.size() - 1;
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
  by_other_.swap(grown);
}

void KeyedColours::PrepareFor(int32_t key) {
  // Room in the index for one more key outside the sums, at most half full.
  const bool sum_key = key >= 0 && key < kSumKeys;
  if (!sum_key && 2 * (other_count_ + 1) > by_other_.size())
    GrowIndex(by_other_.empty() ? 64 : 2 * by_other_.size());
  if (entries_.size() == entries_.capacity())
    entries_.reserve(entries_.empty() ? 64 : 2 * entries_.size());
}

const ColourEntry& KeyedColours::Add(const ColourEntry& entry) noexcept {
  entries_.push_back(entry);  // within the capacity PrepareFor made
  const auto number = static_cast<uint32_t>(entries_.size());
  if (entry.key >= 0 && entry.key < kSumKeys) {
    by_sum_[static_cast<size_t>(entry.key)] = number;
  } else {
    const size_t mask = by_other_.size() - 1;
    size_t i = IndexHash(entry.key) & mask;
    while (by_other_[i] != 0) i = (i + 1) & mask;
    by_other_[i] = number;
    ++other_count_;
  }
  return entries_.back();
}

void KeyedColours::Reserve(size_t entries, size_t other_keys) {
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
