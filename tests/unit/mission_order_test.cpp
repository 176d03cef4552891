// The mission order: the shuffle of a seed, the seed choice of a build, and
// the save-game trailer.
#include "missions/mission_order.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "../common/seed_zero_order.h"
#include "frame/config_reader.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "missions/mission_state.h"

namespace {

// Covers how a seed becomes a mission order, where a build takes its seed from, and how that seed
// travels at the end of a save. Orders are tables indexed from the first ordered mission, and this
// helper reads them by mission number. The shuffle is run with real seeds and with scripted draws,
// then builds are run against the global random engine and settings. Builds and trailer tests
// share MissionSeed, so each sets or rebuilds it before relying on it.
int32_t Entry(const MissionTable& order, int32_t m) {
  return order[static_cast<size_t>(m - kFirstOrderedMission)];
}

// Spelled out here rather than taken from the program, so that a change to the program's own rule
// shows up as a failure.
bool IsFixedMission(int32_t m) { return (m >= 36 && m <= 50) || m == 66; }

// Scripted raw outputs; once the script runs out, the draw for entry i
// returns i, which swaps the entry with itself.
struct ScriptedDraws {
  std::vector<uint32_t> outputs;
  size_t calls = 0;
  uint32_t accepted = 0;
  uint32_t operator()() {
    // Accepted draws are counted apart from calls because a rejected output does not move the
    // shuffle on. The count therefore equals the entry being drawn, even after rejections.
    const uint32_t u = calls < outputs.size() ? outputs[calls] : accepted;
    ++calls;
    if (u < kShuffleDrawLimit) ++accepted;
    return u;
  }
};

// Gives 16 bytes: the 11-byte marker, one free byte, and the seed with its lowest byte first.
std::vector<uint8_t> TrailerBytes(uint32_t seed, uint8_t byte11 = 0) {
  std::vector<uint8_t> t(kSaveTrailerMarker, kSaveTrailerMarker + kSaveTrailerMarkerSize);
  t.push_back(byte11);
  for (int i = 0; i < 4; ++i) t.push_back(static_cast<uint8_t>(seed >> (8 * i)));
  return t;
}

}  // namespace

// Reads the globals as program start leaves them, so it has to run before anything builds an order
// or sets the seed.
TEST(MissionOrder, StartsAsTheIdentityWithSeedZero) {
  EXPECT_EQ(MissionOrder, IdentityMissionOrder());
  EXPECT_EQ(MissionSeed, 0u);
}

TEST(MissionOrder, SeedZeroGivesTheKnownOrder) {
  const MissionTable order = MissionOrderForSeed(0);
  for (auto [m, r] : kSeedZeroOrder) EXPECT_EQ(Entry(order, m), r) << "mission " << m;
  for (int32_t m = 36; m <= 50; ++m) EXPECT_EQ(Entry(order, m), m);
  EXPECT_EQ(Entry(order, 66), 66);
}

TEST(MissionOrder, EverySeedGivesAPermutationKeepingTheFixedMissions) {
  // The generator has a fixed seed, so the same 200 extra seeds are tried on every run. The list
  // before them adds the edges of the signed and unsigned ranges.
  std::mt19937 seeds(12345);
  std::vector<uint32_t> tried = {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
  for (int i = 0; i < 200; ++i) tried.push_back(seeds());
  for (uint32_t seed : tried) {
    const MissionTable order = MissionOrderForSeed(seed);
    // As many results as there are entries, each in range and none seen twice, make a permutation.
    // The range checks are ASSERTs because the value then indexes this vector.
    std::vector<bool> seen(kMissionOrderSize, false);
    for (int32_t m = kFirstOrderedMission; m <= kLastOrderedMission; ++m) {
      const int32_t r = Entry(order, m);
      ASSERT_GE(r, kFirstOrderedMission);
      ASSERT_LE(r, kLastOrderedMission);
      EXPECT_FALSE(seen[static_cast<size_t>(r - kFirstOrderedMission)]) << "seed " << seed;
      seen[static_cast<size_t>(r - kFirstOrderedMission)] = true;
      EXPECT_TRUE(!IsFixedMission(m) || r == m) << "seed " << seed << " mission " << m;
      // Follows from the fixed missions staying put, and keeps a mission that can be randomized
      // from being replaced by one that cannot.
      EXPECT_EQ(IsRandomizableMission(r), IsRandomizableMission(m)) << "seed " << seed;
    }
  }
}

// The top 40 outputs are rejected; the largest accepted one reaches the
// last entry.
TEST(MissionOrder, ShuffleRejectsTheTopFortyOutputs) {
  // 72 * 59652323 = 4294967256 is the first rejected output, since the 40 values from there up
  // would favour low entries. One less is accepted and gives 71 modulo 72.
  ScriptedDraws draws{{4294967256u, 4294967295u, 72u * 59652323u - 1u}};
  // Starts as zeros, so the shuffle itself must fill in the identity before it swaps.
  MissionTable order{};
  ShuffleMissionOrder(order, draws);
  // Three scripted draws serve entry 0, two of them rejected, and the other 71 entries take one
  // each.
  EXPECT_EQ(draws.calls, 3u + 71u);
  MissionTable expected = IdentityMissionOrder();
  std::swap(expected[0], expected[71]);
  EXPECT_EQ(order, expected);
}

// A fixed mission moved by the swaps is put back by one swap with the lowest
// entry that holds it.
TEST(MissionOrder, ShuffleRestoresAMovedFixedMission) {
  // Entry 0 takes mission 40 (entry 37); entry 1 then takes mission 3.
  ScriptedDraws draws{{37u, 37u}};
  MissionTable order{};
  ShuffleMissionOrder(order, draws);
  // Mission numbers start at 3, so entry 37 is mission 40. The first two swaps are the draws, and
  // the third is the repair after them, which leaves 4 at entry 0.
  MissionTable expected = IdentityMissionOrder();
  std::swap(expected[0], expected[37]);  // 40 at 0, 3 at 37
  std::swap(expected[1], expected[37]);  // 3 at 1, 4 at 37
  std::swap(expected[37], expected[0]);  // 40 back home, 4 at 0
  EXPECT_EQ(order, expected);
  EXPECT_EQ(order[0], 4);
  EXPECT_EQ(order[1], 3);
}

class MissionOrderBuild : public ::testing::Test {
 protected:
  // Settings and engine are global, so each test starts from default settings and the same engine
  // state.
  void SetUp() override {
    ResetSettings();
    SeedRandomEngine(777);
  }
  // The seed that the next build draws from RandomEngine.
  static uint32_t NextDrawnSeed() {
    // Draws from a copy, which leaves the real engine where the build will find it. Call this
    // before the build, or it predicts the seed after.
    std::mt19937 copy = RandomEngine;
    return static_cast<uint32_t>(
        RandomInt(copy, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
  // RandomEngine advanced by one output?
  static void ExpectOneDrawTaken(const std::mt19937& before) {
    // Comparing whole engine states catches a build that takes no output as well as one that takes
    // two.
    std::mt19937 expected = before;
    expected();
    EXPECT_TRUE(RandomEngine == expected);
  }
};

TEST_F(MissionOrderBuild, WithoutSeedUsesTheDrawnValue) {
  const std::mt19937 before = RandomEngine;
  const uint32_t drawn = NextDrawnSeed();
  BuildMissionOrder(nullptr);
  ExpectOneDrawTaken(before);
  EXPECT_EQ(MissionSeed, drawn);
  EXPECT_EQ(MissionOrder, MissionOrderForSeed(drawn));
}

TEST_F(MissionOrderBuild, TrailerSeedWinsOverCustomSeedAndStillDraws) {
  // Both seed sources are present here, so the result shows which one wins.
  MissionConfig.MissionCustomSeed = "abc";
  MissionConfig.MissionCustomSeedSet = true;
  const std::mt19937 before = RandomEngine;
  const std::vector<uint8_t> trailer = TrailerBytes(0xDEADBEEFu);
  BuildMissionOrder(trailer.data());
  // The draw happens even though its value is dropped, so later random choices do not depend on
  // where the seed came from.
  ExpectOneDrawTaken(before);
  EXPECT_EQ(MissionSeed, 0xDEADBEEFu);
  EXPECT_EQ(MissionOrder, MissionOrderForSeed(0xDEADBEEFu));
}

TEST_F(MissionOrderBuild, CustomSeedIsTheHashOfTheText) {
  // Goes through the config reader rather than setting the fields, so the text and its flag are
  // set together as in a real run.
  ReadConfigText("MissionCustomSeed = \"abc\"\n");
  ASSERT_TRUE(MissionConfig.MissionCustomSeedSet);
  const std::mt19937 before = RandomEngine;
  BuildMissionOrder(nullptr);
  ExpectOneDrawTaken(before);
  EXPECT_EQ(MissionSeed, 0x1A47E90Bu);
  EXPECT_EQ(MissionOrder, MissionOrderForSeed(0x1A47E90Bu));
  BuildMissionOrder(nullptr);  // every fresh order is the same
  EXPECT_EQ(MissionSeed, 0x1A47E90Bu);
}

TEST_F(MissionOrderBuild, EmptyCustomSeedMeansAFreshSeedEachTime) {
  ReadConfigText("MissionCustomSeed = \"\"\n");
  ASSERT_FALSE(MissionConfig.MissionCustomSeedSet);
  // Each prediction must be made right before its build, because the first build moves the engine
  // on.
  const uint32_t first = NextDrawnSeed();
  BuildMissionOrder(nullptr);
  EXPECT_EQ(MissionSeed, first);
  const uint32_t second = NextDrawnSeed();
  BuildMissionOrder(nullptr);
  EXPECT_EQ(MissionSeed, second);
  EXPECT_NE(first, second);
  EXPECT_NE(MissionSeed, TextSeed(""));
}

TEST(SaveTrailer, IsTheMarkerAZeroAndTheSeedLittleEndian) {
  // No call stands between this assignment and the read below: SaveTrailer shows the current
  // MissionSeed at once.
  MissionSeed = 0x11223344u;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&SaveTrailer);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kSaveTrailerSize), TrailerBytes(0x11223344u));
  EXPECT_EQ(std::memcmp(bytes, "HARLEQUINOX", 11), 0);
}

TEST(SaveTrailer, IsFoundOnlyAtTheBlockEnd) {
  // Three bytes in front put the trailer at offset 3 of a 19-byte block. The filler byte of 0x7F
  // shows that the search ignores that byte.
  std::vector<uint8_t> block = {1, 2, 3};
  const std::vector<uint8_t> t = TrailerBytes(42, /*byte11=*/0x7F);
  block.insert(block.end(), t.begin(), t.end());
  const uint32_t n = static_cast<uint32_t>(block.size());
  ASSERT_EQ(SaveTrailerAtEnd(block.data(), n), block.data() + 3);
  EXPECT_EQ(SaveTrailerSeed(SaveTrailerAtEnd(block.data(), n)), 42u);
  // One more byte shifts the last 16 bytes off the marker, so the same trailer no longer counts as
  // the end.
  block.push_back(0);
  EXPECT_EQ(SaveTrailerAtEnd(block.data(), n + 1), nullptr);
  // Counts that cannot be a block: top bit set (a negative count), or past
  // the end of the address space.
  EXPECT_EQ(SaveTrailerAtEnd(block.data(), 0x80000010u), nullptr);
  EXPECT_EQ(SaveTrailerAtEnd(block.data(), 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(SaveTrailerAtEnd(nullptr, 16), nullptr);
}

TEST(SaveTrailer, AppendAddsSixteenBytesAtTheCount) {
  MissionSeed = 7;
  // The 0xEE filling reveals a write outside the 16 bytes from 20 to 35, through the checks of
  // bytes 19 and 36.
  std::vector<uint8_t> buffer(40, 0xEE);
  uint32_t count = 20;
  AppendSaveTrailer(buffer.data(), &count);
  EXPECT_EQ(count, 36u);
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 20, buffer.begin() + 36), TrailerBytes(7));
  EXPECT_EQ(buffer[19], 0xEE);
  EXPECT_EQ(buffer[36], 0xEE);
  // This is -8 as a signed count; it is refused and left unchanged, as is a null count below.
  uint32_t negative = 0xFFFFFFF8u;
  AppendSaveTrailer(buffer.data(), &negative);
  EXPECT_EQ(negative, 0xFFFFFFF8u);
  AppendSaveTrailer(buffer.data(), nullptr);
}

TEST(SaveTrailer, TheLastWholeTrailerOfAFileIsFound) {
  std::vector<uint8_t> file(100, 0);
  // Whole trailers fill bytes 10 to 25 and 50 to 65. The marker at 88 would need 104 bytes to be
  // complete, so it is passed over.
  const std::vector<uint8_t> first = TrailerBytes(1), second = TrailerBytes(2, 9);
  std::copy(first.begin(), first.end(), file.begin() + 10);
  std::copy(second.begin(), second.end(), file.begin() + 50);
  // A marker too close to the end to hold a seed is not a trailer.
  std::memcpy(file.data() + 88, kSaveTrailerMarker, kSaveTrailerMarkerSize);
  ASSERT_EQ(FindLastSaveTrailer(file.data(), file.size()), 50u);
  EXPECT_EQ(SaveTrailerSeed(file.data() + 50), 2u);
  // A length of 66 just includes the second trailer. At 65 it is cut and the search falls back to
  // the first, and at 25 that one is cut too.
  EXPECT_EQ(FindLastSaveTrailer(file.data(), 66), 50u);
  EXPECT_EQ(FindLastSaveTrailer(file.data(), 65), 10u);
  EXPECT_EQ(FindLastSaveTrailer(file.data(), 25), std::nullopt);
  EXPECT_EQ(FindLastSaveTrailer(file.data(), 0), std::nullopt);
}
