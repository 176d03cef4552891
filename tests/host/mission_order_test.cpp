// The mission launch, save and load hooks, reached through their sites.
#include "missions/mission_order.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "frame/random.h"
#include "frame/settings.h"
#include "host/host_items.h"
#include "missions/mission_fixes.h"
#include "missions/mission_state.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/mission_order_fakes.h"
#include "substitute_host/original_sites.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/scene_fakes.h"
#include "substitute_host/script_host.h"
#include "substitute_host/site_call.h"

using namespace substitute;

namespace {

constexpr uint32_t kLaunchSite = 0x608C27;
constexpr uint32_t kSaveSite = 0x61D272;
constexpr uint32_t kLoadSite = 0x61C362;

// Stands in for the script thread that runs the launch command.
alignas(16) uint8_t LaunchThread[0x100];

int32_t& ParameterZero() { return host::Var<int32_t>(host::kScriptParameters); }

void StartWith(std::initializer_list<const char*> lines) {
  std::vector<const char*> all = {"MissionRandomizer = true"};
  all.insert(all.end(), lines.begin(), lines.end());
  std::string text;
  for (const char* line : all) text.append(line).append("\n");
  StartPlugin({.config = text});
}

// The script launches mission `m`; returns the id the host goes on with.
int32_t Launch(int32_t m) {
  QueueParameters({static_cast<uint32_t>(m)});
  CallSiteMember(kLaunchSite, LaunchThread, {7, 1});
  return ParameterZero();
}

// The seed that the next build draws from RandomEngine.
uint32_t NextDrawnSeed() {
  std::mt19937 copy = RandomEngine;
  return static_cast<uint32_t>(
      RandomInt(copy, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::vector<uint8_t> TrailerBytes(uint32_t seed, uint8_t byte11 = 0) {
  std::vector<uint8_t> t(kSaveTrailerMarker, kSaveTrailerMarker + kSaveTrailerMarkerSize);
  t.push_back(byte11);
  for (int i = 0; i < 4; ++i) t.push_back(static_cast<uint8_t>(seed >> (8 * i)));
  return t;
}

int32_t Entry(const MissionTable& order, int32_t m) {
  return order[static_cast<size_t>(m - kFirstOrderedMission)];
}

// A save made by the host: the block the writer leaves, with the trailer.
std::vector<uint8_t> SaveBlock(const std::vector<uint8_t>& host_bytes) {
  SetSaveBlockBytes(host_bytes);
  std::vector<uint8_t> buffer(host_bytes.size() + 64, 0xCC);
  uint32_t count = 0;
  CallSitePlain(kSaveSite, {buffer.data(), &count});
  buffer.resize(count);
  return buffer;
}

void LoadBlock(const std::vector<uint8_t>& block) {
  CallSitePlain(kLoadSite, {block.data(), static_cast<uint32_t>(block.size())});
}

}  // namespace

TEST(MissionLaunch, WithoutAnOrderEveryMissionIsItsOwnReplacement) {
  StartWith({});
  EXPECT_EQ(RequestedMission, -1);
  EXPECT_EQ(ReplacementMission, -1);
  EXPECT_FALSE(LaunchPending);
  EXPECT_EQ(Launch(12), 12);
  EXPECT_EQ(RequestedMission, 12);
  EXPECT_EQ(ReplacementMission, 12);
  EXPECT_TRUE(LaunchPending);
  const std::vector<HostCall> collected = CallsTo(host::kCollectParameters);
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0].object, reinterpret_cast<uintptr_t>(LaunchThread));
  EXPECT_EQ(collected[0].args, (std::vector<uint32_t>{7, 1}));
}

TEST(MissionLaunch, MissionOneBuildsAFreshOrderEachTime) {
  StartWith({});
  const uint32_t first = NextDrawnSeed();
  EXPECT_EQ(Launch(1), 1);
  EXPECT_EQ(MissionSeed, first);
  EXPECT_EQ(MissionOrder, MissionOrderForSeed(first));
  EXPECT_EQ(RequestedMission, 1);
  EXPECT_FALSE(LaunchPending);
  EXPECT_EQ(Launch(20), Entry(MissionOrderForSeed(first), 20));
  EXPECT_EQ(ReplacementMission, Entry(MissionOrderForSeed(first), 20));

  const uint32_t second = NextDrawnSeed();
  Launch(1);
  EXPECT_EQ(MissionSeed, second);
  EXPECT_NE(first, second);
  EXPECT_EQ(MissionOrder, MissionOrderForSeed(second));
}

TEST(MissionLaunch, CustomSeedGivesEveryNewGameTheSameOrder) {
  StartWith({"MissionCustomSeed = \"abc\""});
  Launch(1);
  EXPECT_EQ(MissionSeed, 0x1A47E90Bu);
  Launch(1);
  EXPECT_EQ(MissionSeed, 0x1A47E90Bu);
  EXPECT_EQ(Launch(3), Entry(MissionOrderForSeed(0x1A47E90Bu), 3));
}

// Only RequestedMission follows a launch the randomizer leaves alone.
TEST(MissionLaunch, AMissionOutsideTheRandomizableSetPassesUnchanged) {
  StartWith({});
  Launch(1);
  const MissionTable order = MissionOrder;
  const uint32_t seed = MissionSeed;
  for (int32_t m : {2, 36, 50, 66, 75, 0, -1, std::numeric_limits<int32_t>::min()}) {
    EXPECT_EQ(Launch(m), m);
    EXPECT_EQ(RequestedMission, m);
    EXPECT_EQ(ReplacementMission, -1);
    EXPECT_FALSE(LaunchPending);
  }
  EXPECT_EQ(MissionOrder, order);
  EXPECT_EQ(MissionSeed, seed);
}

struct ForcedCase {
  const char* line;
  int32_t launched;  // for a launch of mission 3 under seed 0
};

class ForcedMission : public ::testing::TestWithParam<ForcedCase> {};

TEST_P(ForcedMission, ReplacesEveryRandomizableLaunchWhenIn2To74) {
  StartWith({GetParam().line});
  LoadBlock(TrailerBytes(0));  // seed 0: 3 -> 5
  EXPECT_EQ(Launch(3), GetParam().launched);
  EXPECT_EQ(RequestedMission, 3);
  EXPECT_EQ(ReplacementMission, GetParam().launched);
  EXPECT_TRUE(LaunchPending);
  EXPECT_EQ(Launch(40), 40);  // never a randomizable launch
}

INSTANTIATE_TEST_SUITE_P(
    Values, ForcedMission,
    ::testing::Values(ForcedCase{"ForcedMission = 0", 5}, ForcedCase{"ForcedMission = 1", 5},
                      ForcedCase{"ForcedMission = 75", 5}, ForcedCase{"ForcedMission = -3", 5},
                      ForcedCase{"ForcedMission = 2", 2}, ForcedCase{"ForcedMission = 3", 3},
                      ForcedCase{"ForcedMission = 40", 40}, ForcedCase{"ForcedMission = 74", 74}));

// A forced 2, 36..50 or 66 has no start set-up: the host sees nothing but
// the parameter collection.
TEST(MissionLaunch, ForcedMissionTwoGoesWithoutStartSetUp) {
  StartWith({"ForcedMission = 2"});
  HostCalls().clear();
  EXPECT_EQ(Launch(10), 2);
  EXPECT_EQ(RoutinesCalled(), (std::vector<uint32_t>{host::kCollectParameters}));
}

// The replacement's start set-up runs after the parameters are collected:
// under seed 0, mission 3 is replaced by 5 and the player is moved to 5's
// start.
TEST(MissionLaunch, ARandomizedLaunchMovesThePlayerToTheReplacementsStart) {
  StartWith({});
  void* player = NewEntity();
  SetPlayer(player, nullptr);
  LoadBlock(TrailerBytes(0));
  HostCalls().clear();
  EXPECT_EQ(Launch(3), 5);
  const std::vector<uint32_t> routines = RoutinesCalled();
  ASSERT_FALSE(routines.empty());
  EXPECT_EQ(routines.front(), host::kCollectParameters);
  EXPECT_FALSE(CallsTo(kSetAreaRoutine).empty());
  EXPECT_FLOAT_EQ(host::Field<float>(player, host::kEntityX), 119.09f);
  EXPECT_FLOAT_EQ(host::Field<float>(player, host::kEntityY), -826.862f);
}

TEST(SaveBlock, AppendsTheTrailerAndCountsIt) {
  StartWith({});
  Launch(1);
  SetHostResult(kWriteSaveBlock, 0x5A5A0001u);
  SetSaveBlockBytes({10, 20, 30, 40, 50});
  std::vector<uint8_t> buffer(64, 0xCC);
  uint32_t count = 0;
  EXPECT_EQ(CallSitePlain(kSaveSite, {buffer.data(), &count}), 0x5A5A0001u);
  const std::vector<HostCall> writes = CallsTo(kWriteSaveBlock);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].args, (std::vector<uint32_t>{reinterpret_cast<uintptr_t>(buffer.data()),
                                                   reinterpret_cast<uintptr_t>(&count)}));
  EXPECT_EQ(count, 5u + 16u);
  std::vector<uint8_t> expected = {10, 20, 30, 40, 50};
  const std::vector<uint8_t> trailer = TrailerBytes(MissionSeed);
  expected.insert(expected.end(), trailer.begin(), trailer.end());
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + count), expected);
  EXPECT_EQ(buffer[count], 0xCC);
}

TEST(SaveBlock, ASaveBeforeAnyBuildCarriesSeedZeroAndRestoresItsOrder) {
  StartWith({});
  const std::vector<uint8_t> block = SaveBlock({1, 2, 3});
  EXPECT_EQ(SaveTrailerSeed(block.data() + 3), 0u);
  const std::mt19937 before = RandomEngine;
  LoadBlock(block);
  EXPECT_EQ(MissionSeed, 0u);
  EXPECT_EQ(MissionOrder, MissionOrderForSeed(0));
  EXPECT_EQ(Launch(4), 33);
  // The build drew once from RandomEngine all the same.
  std::mt19937 advanced = before;
  advanced();
  EXPECT_TRUE(RandomEngine == advanced);
}

TEST(LoadBlock, RestoresTheSeedOfASaveAndForwardsTheResult) {
  StartWith({});
  Launch(1);
  const uint32_t saved_seed = MissionSeed;
  const std::vector<uint8_t> block = SaveBlock({9, 9, 9, 9});
  Launch(1);
  ASSERT_NE(MissionSeed, saved_seed);
  SetHostResult(kReadSaveBlock, 77);
  EXPECT_EQ(CallSitePlain(kLoadSite, {block.data(), static_cast<uint32_t>(block.size())}), 77u);
  const std::vector<HostCall> reads = CallsTo(kReadSaveBlock);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].args, (std::vector<uint32_t>{reinterpret_cast<uintptr_t>(block.data()),
                                                  static_cast<uint32_t>(block.size())}));
  EXPECT_EQ(MissionSeed, saved_seed);
  EXPECT_EQ(MissionOrder, MissionOrderForSeed(saved_seed));
}

namespace {

// The seed as a reader that knows only the marker and the seed finds it:
// the last 16 bytes of the block, their first 11 the marker, the seed at 12.
std::optional<uint32_t> SeedByTheMarkerAlone(const std::vector<uint8_t>& block) {
  if (block.size() < 16) return std::nullopt;
  const uint8_t* t = block.data() + block.size() - 16;
  if (std::memcmp(t, "HARLEQUINOX", 11) != 0) return std::nullopt;
  return t[12] | t[13] << 8 | t[14] << 16 | static_cast<uint32_t>(t[15]) << 24;
}

void SetPending(bool buildings, bool lowered, bool finale) {
  BuildingSwapPending = buildings;
  ObjectLowered = lowered;
  FinaleObjectPending = finale;
}
std::vector<bool> Pending() { return {BuildingSwapPending, ObjectLowered, FinaleObjectPending}; }

}  // namespace

// Byte 11 carries what the mission fixes left changed in the world the save
// holds; the marker and the seed are as before, so that readers of older
// versions (and the tool) read the same seed, and a load restores the flags.
TEST(SaveBlock, ByteElevenCarriesTheWorldTheSaveHolds) {
  StartWith({});
  Launch(1);
  const uint32_t seed = MissionSeed;
  for (int bits = 0; bits < 8; ++bits) {
    SetPending(bits & 1, bits & 2, bits & 4);
    const std::vector<uint8_t> block = SaveBlock({1, 2, 3});
    const std::vector<uint8_t> trailer(block.end() - 16, block.end());
    EXPECT_EQ(trailer, TrailerBytes(seed, static_cast<uint8_t>(bits))) << bits;
    EXPECT_EQ(SeedByTheMarkerAlone(block), seed) << bits;
    EXPECT_EQ(FindLastSaveTrailer(block.data(), block.size()), std::optional<size_t>{3});

    SetPending(!(bits & 1), !(bits & 2), !(bits & 4));
    LoadBlock(block);
    EXPECT_EQ(MissionSeed, seed);
    EXPECT_EQ(Pending(), (std::vector<bool>{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}))
        << bits;
  }
}

// A save of an older version has 0 in byte 11: nothing changed in its world.
// Bits this version does not know are ignored; a save without a trailer
// changed nothing either.
TEST(LoadBlock, ByteElevenOfAnOlderSaveReadsAsNothingChanged) {
  StartWith({});
  const struct {
    uint8_t byte11;
    std::vector<bool> pending;
  } cases[] = {
      {0x00, {false, false, false}},
      {0xF8, {false, false, false}},
      {0xFA, {false, true, false}},
      {0xFF, {true, true, true}},
  };
  for (const auto& c : cases) {
    SetPending(true, true, true);
    LoadBlock(TrailerBytes(0x01020304u, c.byte11));
    EXPECT_EQ(MissionSeed, 0x01020304u);
    EXPECT_EQ(Pending(), c.pending) << int{c.byte11};
  }
  SetPending(true, true, true);
  LoadBlock(std::vector<uint8_t>(32, 0));
  EXPECT_EQ(Pending(), (std::vector<bool>{false, false, false}));
}

TEST(LoadBlock, OnlyTheMarkerIsCompared) {
  StartWith({"MissionCustomSeed = \"abc\""});
  std::vector<uint8_t> block = {0xAB};
  const std::vector<uint8_t> trailer = TrailerBytes(0xCAFEF00Du, /*byte11=*/0xFF);
  block.insert(block.end(), trailer.begin(), trailer.end());
  LoadBlock(block);
  EXPECT_EQ(MissionSeed, 0xCAFEF00Du);
}

// A save written without the plug-in is a fresh start: the custom seed, or
// a new random one.
TEST(LoadBlock, ABlockWithoutMarkerGetsAFreshSeed) {
  StartWith({});
  LoadBlock(TrailerBytes(5));
  ASSERT_EQ(MissionSeed, 5u);
  std::vector<uint8_t> block(40, 0);
  std::vector<uint8_t> trailer = TrailerBytes(5);
  trailer[10] = 'Y';  // HARLEQUINOY
  std::copy(trailer.begin(), trailer.end(), block.end() - 16);
  const uint32_t fresh = NextDrawnSeed();
  LoadBlock(block);
  EXPECT_EQ(MissionSeed, fresh);
  EXPECT_EQ(MissionOrder, MissionOrderForSeed(fresh));
}

// A block shorter than a trailer carries no seed, and the hook must not
// look before it: the block starts a page whose predecessor cannot be read.
// A count with the top bit set (a negative count) must not either.
TEST(LoadBlock, ShortOrNegativeBlocksAreReadOnlyInside) {
  StartWith({});
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  auto* area = static_cast<uint8_t*>(
      mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(area, MAP_FAILED);
  uint8_t* block = area + page;
  // Marker bytes everywhere a shifted read could land.
  for (size_t i = 0; i < page; ++i) block[i] = static_cast<uint8_t>(kSaveTrailerMarker[i % 11]);
  std::memcpy(block, TrailerBytes(99).data(), 16);
  ASSERT_EQ(mprotect(area, page, PROT_NONE), 0);

  for (uint32_t n : {0u, 1u, 11u, 15u, 0x80000000u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
    const uint32_t fresh = NextDrawnSeed();
    CallSitePlain(kLoadSite, {block, n});
    EXPECT_EQ(MissionSeed, fresh) << "count " << n;
  }
  CallSitePlain(kLoadSite, {block, 16u});
  EXPECT_EQ(MissionSeed, 99u);
  munmap(area, 2 * page);
}

TEST(MissionOrderHooks, NotInstalledWhenTheRandomizerIsOff) {
  StartPlugin({.config = "MissionRandomizer = false\n"});
  for (const OriginalCall& c : kOriginalCalls) {
    if (c.site != kLaunchSite && c.site != kSaveSite && c.site != kLoadSite) continue;
    EXPECT_EQ(RelativeTarget(c.site), c.routine) << std::hex << c.site;
  }
}
