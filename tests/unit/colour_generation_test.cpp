// The colour generators, the rainbow and the keyed colour tables, without
// the host.
#include "colours/colour_generation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "frame/random.h"

namespace {

constexpr int32_t kHostTicksPerSecond = 1000;

Rgb RainbowAtTicks(uint32_t red, uint32_t green, uint32_t blue, int32_t ticks) {
  return RainbowColourAt(red, green, blue, ClockMilliseconds(ticks, kHostTicksPerSecond));
}

// Base colour 0 at ms = 10 x hue is that hue.
struct HueCase {
  int32_t hue;
  Rgb colour;
};
constexpr HueCase kHues[] = {
    {0, {178, 53, 53}},    {30, {178, 116, 53}},  {59, {178, 176, 53}},  {60, {178, 178, 53}},
    {90, {116, 178, 53}},  {119, {55, 178, 53}},  {120, {53, 178, 53}},  {150, {53, 178, 116}},
    {179, {53, 178, 176}}, {180, {53, 178, 178}}, {210, {53, 116, 178}}, {239, {53, 55, 178}},
    {240, {53, 53, 178}},  {270, {116, 53, 178}}, {299, {176, 53, 178}}, {300, {178, 53, 178}},
    {330, {178, 53, 116}}, {359, {178, 53, 55}},
};

TEST(Rainbow, EachSectorAndTheMiddleOfASectorFollowTheHsvFormula) {
  for (const HueCase& c : kHues)
    EXPECT_EQ(RainbowAtTicks(0, 0, 0, c.hue * 10), c.colour) << "hue " << c.hue;
  // One cycle every 3.6 s.
  EXPECT_EQ(RainbowAtTicks(0, 0, 0, 3600 + 300), (Rgb{178, 116, 53}));
}

TEST(Rainbow, BaseColoursOnlyShiftThePhase) {
  for (int32_t ms : {0, 1, 599, 600, 1234, 3599, 100000}) {
    // 200 x 65025 is a multiple of 360 (in phase at whole tenths of a
    // second; between them the large key rounds t).
    EXPECT_EQ(RainbowAtTicks(200, 0, 0, ms - ms % 10), RainbowAtTicks(0, 0, 0, ms - ms % 10)) << ms;
    // Keys 10 and 370 (= 1 x 255 + 115) differ by 360.
    EXPECT_EQ(RainbowAtTicks(0, 0, 10, ms), RainbowAtTicks(0, 1, 115, ms)) << ms;
    // Key 10 leads key 0 by 10 degrees, that is by 100 ms.
    EXPECT_EQ(RainbowAtTicks(0, 0, 10, ms), RainbowAtTicks(0, 0, 0, ms + 100)) << ms;
  }
}

// From red 65 up the key is at least 2^22: t + key rounds in single
// precision. 13005000 + 1234.7 is 13006235 there (hue 155), 13006234.7 in
// double precision (hue 154).
TEST(Rainbow, TimePlusKeyIsRoundedInSinglePrecision) {
  EXPECT_EQ(RainbowAtTicks(200, 0, 0, 12347), (Rgb{53, 178, 126}));
  EXPECT_EQ(RainbowAtTicks(0, 0, 0, 1550), (Rgb{53, 178, 126}));
}

// Only the low byte of each component counts, for the key as for anything.
TEST(Rainbow, UpperBitsOfTheComponentsAreIgnored) {
  for (int32_t ms : {0, 777, 2000}) {
    EXPECT_EQ(RainbowAtTicks(0x1200 | 200, 0xFFFFFF00u, 0x100 | 7, ms),
              RainbowAtTicks(200, 0, 7, ms));
    EXPECT_EQ(RainbowAtTicks(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, ms),
              RainbowAtTicks(255, 255, 255, ms));
  }
  EXPECT_EQ(SumKey(0x1FF, 0xFFFFFF01u, 0x80000002u), 255 + 1 + 2);
}

// 50 minutes are 3,000,000 ticks: ticks x 1000 would overflow 32 bits.
TEST(Rainbow, ALongSessionKeepsCycling) {
  EXPECT_EQ(ClockMilliseconds(3000000, kHostTicksPerSecond), 3000000.0);
  EXPECT_EQ(ClockMilliseconds(INT32_MAX, kHostTicksPerSecond), 2147483647.0);
  EXPECT_DOUBLE_EQ(ClockMilliseconds(3, 1000000), 0.003);
  // 300,000 tenths of seconds: hue 300000 mod 360 = 120.
  EXPECT_EQ(RainbowAtTicks(0, 0, 0, 3000000), (Rgb{53, 178, 53}));
}

// A wrapped clock (or -1 from a library that cannot tell) gives a negative
// t; the hue is still taken in 0 to 359.
TEST(Rainbow, NegativeClockReadingsStayInRange) {
  // -5000 ms: t = -500, -500 mod 360 taken as 220.
  EXPECT_EQ(RainbowAtTicks(0, 0, 0, -5000), (Rgb{53, 95, 178}));
  EXPECT_EQ(RainbowAtTicks(0, 0, 0, -1), (Rgb{178, 53, 53}));
  for (int32_t ticks :
       {INT32_MIN, INT32_MIN + 1, -123456789, -3601, -1, 0, 123456789, INT32_MAX - 1, INT32_MAX}) {
    for (uint32_t base : {0u, 1u, 128u, 255u}) {
      const Rgb c = RainbowAtTicks(base, 255 - base, base, ticks);
      for (int32_t channel : {c.red, c.green, c.blue}) {
        EXPECT_GE(channel, 53) << ticks;
        EXPECT_LE(channel, 178) << ticks;
      }
    }
  }
}

// --- Generators ----------------------------------------------------------

TEST(Generators, RandomColourDrawsRedGreenBlueInOneToTwoFiftyFive) {
  SeedRandomEngine(77);
  std::mt19937 replay = RandomEngine;
  for (int i = 0; i < 2000; ++i) {
    const Rgb c = RandomColour();
    const int32_t r = RandomInt(replay, 1, 255);
    const int32_t g = RandomInt(replay, 1, 255);
    const int32_t b = RandomInt(replay, 1, 255);
    ASSERT_EQ(c, (Rgb{r, g, b}));
    ASSERT_NE(c.red, 0);
    ASSERT_NE(c.green, 0);
    ASSERT_NE(c.blue, 0);
  }
  EXPECT_TRUE(RandomEngine == replay);
}

TEST(Generators, VibrantColourDealsTwoFiftyFiveZeroAndADraw) {
  SeedRandomEngine(5489);
  std::mt19937 replay = RandomEngine;
  bool saw_two_255 = false;
  for (int i = 0; i < 5000; ++i) {
    const Rgba c = VibrantColour();
    std::vector<int32_t> pool = {255, 0, RandomInt(replay, 1, 255)};
    int32_t expected[3];
    for (int32_t& channel : expected) {
      const int32_t k = RandomInt(replay, 0, static_cast<int32_t>(pool.size()) - 1);
      channel = pool[static_cast<size_t>(k)];
      pool.erase(pool.begin() + k);
    }
    ASSERT_EQ(c, (Rgba{expected[0], expected[1], expected[2], 255}));
    const int zeros = (c.red == 0) + (c.green == 0) + (c.blue == 0);
    const int full = (c.red == 255) + (c.green == 255) + (c.blue == 255);
    ASSERT_EQ(zeros, 1);
    ASSERT_GE(full, 1);
    saw_two_255 = saw_two_255 || full == 2;
  }
  EXPECT_TRUE(saw_two_255);
  // The last pick, from one element, takes no output.
  EXPECT_TRUE(RandomEngine == replay);
}

// --- Tables ----------------------------------------------------------------

TEST(StaticColours, AKnownKeyIsReusedWithoutADraw) {
  SeedRandomEngine(3);
  KeyedColours table;
  std::mt19937 replay = RandomEngine;
  const Rgb first = StaticColour(table, 300, ColourGenerator::kRandomColour);
  const Rgb drawn{RandomInt(replay, 1, 255), RandomInt(replay, 1, 255), RandomInt(replay, 1, 255)};
  EXPECT_EQ(first, drawn);
  // The same key, as a sum or an identifier, with either generator.
  EXPECT_EQ(StaticColour(table, 300, ColourGenerator::kVibrantColour), first);
  EXPECT_EQ(StaticColour(table, 300, ColourGenerator::kRandomColour), first);
  EXPECT_TRUE(RandomEngine == replay);
  ASSERT_EQ(table.Entries().size(), 1u);
  EXPECT_EQ(table.Entries()[0], (ColourEntry{300, first.red, first.green, first.blue}));
}

// A vibrant entry has a 0 channel; it is still an entry.
TEST(StaticColours, AVibrantEntryWithAZeroChannelIsReused) {
  SeedRandomEngine(11);
  KeyedColours table;
  for (int32_t key : {0, 1, 765, 766, -1, INT32_MIN, INT32_MAX, 0x12345678}) {
    const Rgb v = StaticColour(table, key, ColourGenerator::kVibrantColour);
    ASSERT_TRUE(v.red == 0 || v.green == 0 || v.blue == 0);
    const std::mt19937 before = RandomEngine;
    EXPECT_EQ(StaticColour(table, key, ColourGenerator::kRandomColour), v) << key;
    EXPECT_TRUE(RandomEngine == before) << key;
  }
  EXPECT_EQ(table.Entries().size(), 8u);
}

TEST(StaticColours, ManyIdentifiersKeepOneEntryEachInInsertionOrder) {
  SeedRandomEngine(8);
  KeyedColours table;
  std::vector<int32_t> keys;
  for (int32_t i = 0; i < 20000; ++i) keys.push_back(static_cast<int32_t>(0x9E3779B9u * i) | 1);
  for (int32_t i = 0; i < 766; i += 5) keys.push_back(i);
  std::vector<Rgb> colours;
  for (int32_t k : keys) colours.push_back(StaticColour(table, k, ColourGenerator::kRandomColour));
  ASSERT_EQ(table.Entries().size(), keys.size());
  const std::mt19937 before = RandomEngine;
  for (size_t i = 0; i < keys.size(); ++i) {
    ASSERT_EQ(table.Entries()[i].key, keys[i]);
    ASSERT_EQ(StaticColour(table, keys[i], ColourGenerator::kVibrantColour), colours[i]);
  }
  EXPECT_TRUE(RandomEngine == before);
}

// Room made at start-up: the first keys at game time allocate nothing.
TEST(StaticColours, ReservedRoomTakesTheFirstKeysWithoutGrowing) {
  SeedRandomEngine(1);
  KeyedColours table;
  table.Reserve(KeyedColours::kSumKeys + 256, 256);
  const size_t reserved = table.ReservedBytes();
  for (int32_t key = 0; key < KeyedColours::kSumKeys; ++key)
    StaticColour(table, key, ColourGenerator::kRandomColour);
  for (int32_t id = 0; id < 256; ++id)
    StaticColour(table, 100000 + id, ColourGenerator::kRandomColour);
  EXPECT_EQ(table.ReservedBytes(), reserved);
  StaticColour(table, -5, ColourGenerator::kRandomColour);
  EXPECT_GT(table.ReservedBytes(), reserved);
}

TEST(ColourComponents, ReadTheEntryAndCreateNothing) {
  SeedRandomEngine(2);
  KeyedColours table;
  EXPECT_EQ(ColourComponent(table, 42, 0), 0);
  EXPECT_EQ(ColourComponent(ColourTable, 42, 1), 0);
  const Rgb c = StaticColour(table, 42, ColourGenerator::kRandomColour);
  const int32_t cases[][2] = {{0, c.red}, {1, c.green}, {2, c.blue},
                              {3, 0},     {-1, 0},      {INT32_MIN, 0}};
  for (const auto& [index, expected] : cases)
    EXPECT_EQ(ColourComponent(table, 42, index), expected);
  EXPECT_EQ(ColourComponent(table, 43, 0), 0);
  EXPECT_EQ(ColourComponent(table, -42, 0), 0);
  EXPECT_EQ(table.Entries().size(), 1u);
}

}  // namespace

// --- When memory runs out -------------------------------------------------

namespace {
bool AllocationsFail = false;
}  // namespace

void* operator new(size_t size) {
  if (AllocationsFail) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// A new key that cannot be stored throws before any draw and leaves the
// table as it was; known keys still answer, and the key can be stored once
// memory is back.
TEST(StaticColours, ANewKeyWithoutMemoryDrawsNothingAndChangesNothing) {
  SeedRandomEngine(4);
  KeyedColours table;
  const Rgb known = StaticColour(table, 12, ColourGenerator::kRandomColour);
  for (int32_t first : {13, 1000000}) {
    AllocationsFail = true;
    // Keys fill the room made so far, until one needs more.
    int32_t failed = -1;
    for (int32_t k = first; failed < 0 && k < first + 5000; ++k) {
      const std::mt19937 before = RandomEngine;
      const size_t stored = table.Entries().size();
      try {
        StaticColour(table, k, ColourGenerator::kRandomColour);
      } catch (const std::bad_alloc&) {
        failed = k;
        EXPECT_TRUE(RandomEngine == before);
        EXPECT_EQ(table.Entries().size(), stored);
      }
    }
    AllocationsFail = false;
    ASSERT_GE(failed, 0);
    EXPECT_EQ(table.Find(failed), nullptr);
    EXPECT_EQ(StaticColour(table, 12, ColourGenerator::kVibrantColour), known);
    std::mt19937 replay = RandomEngine;
    const Rgb drawn = StaticColour(table, failed, ColourGenerator::kRandomColour);
    EXPECT_EQ(drawn, (Rgb{RandomInt(replay, 1, 255), RandomInt(replay, 1, 255),
                          RandomInt(replay, 1, 255)}));
    ASSERT_NE(table.Find(failed), nullptr);
  }
}

}  // namespace
