// An evening of play through the host's sites: a randomized mission is
// launched, passes or fails, a save game is loaded, a new game starts. What
// a mission's fixes keep ends with that mission.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "host/script_command.h"
#include "mission_play.h"
#include "missions/mission_fixes.h"
#include "missions/mission_handover.h"
#include "missions/mission_state.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/fix_fakes.h"
#include "substitute_host/mission_order_fakes.h"
#include "substitute_host/player_host.h"
#include "substitute_host/script_host.h"
#include "substitute_host/site_call.h"
#include "substitute_host/vehicle_fakes.h"
#include "tests/host/host_test_support.h"
#include "vehicles/script_vehicles.h"
#include "vehicles/vehicle_classes.h"

using namespace substitute;
using namespace mission_play;
using host_test::Bits;

namespace {

constexpr uint32_t kLoadSite = 0x61C362;
constexpr uint32_t kPlayerCheckSite = 0x62EFD3;
constexpr uint32_t kPlacePointSite = 0x637F0A;
constexpr uint32_t kModelChangeSite = 0x45A0C8;
constexpr uint32_t kFinaleObjectSite = 0x4456F5;
constexpr uint32_t kSceneRequestSite = 0x45AA2C;
constexpr uint32_t kCarCreateSite = 0x44A1FD;
constexpr uint32_t kBike1CheckSite = 0x445202;

constexpr uint32_t kPlayerCheck = 0x4F58C0;
constexpr uint32_t kPlayerStateReset = 0x4069D0;  // the first call of the player-state fix
constexpr uint32_t kPlacePoint = 0x42ADF0;
constexpr uint32_t kRequestScene = 0x40AF60;
constexpr int16_t kStandIn = 2563;

void LoadASave() {
  static constexpr uint8_t kBlock[32] = {};
  CallSitePlain(kLoadSite, {kBlock, uint32_t{sizeof kBlock}});
}

void StartANewGame() {
  QueueParameters({1});
  CallSiteMember(kLaunchSite, MainThread, {0, 1});
}

void Name(void* thread, const char* name) {
  std::strncpy(&host::Field<char>(thread, host::kScriptName), name, host::kScriptNameLength);
}

// The host runs `name` at this moment (the thread the fixes ask about).
alignas(16) uint8_t RunningThread[0x100];
void RunAs(const char* name) {
  std::memset(RunningThread, 0, sizeof RunningThread);
  Name(RunningThread, name);
  host::Var<uint32_t>(host::kRunningScript) = Bits(RunningThread);
}

// The host's check of the player's character: false when only the host's
// routine (and its question whether this is the player) ran.
bool PlayerCheckFixes(void* player) {
  HostCalls().clear();
  CallSiteMember(kPlayerCheckSite, player);
  EXPECT_EQ(HostCalls().at(0).routine, kPlayerCheck);
  return !CallsTo(kPlayerStateReset).empty();
}

// A place point from the host; the point the host's routine got, if any.
std::vector<uint32_t> PlacePointGiven(float x, float y, float z, float heading) {
  HostCalls().clear();
  CallSitePlain(kPlacePointSite, {x, y, z, heading});
  const std::vector<HostCall> calls = CallsTo(kPlacePoint);
  return calls.empty() ? std::vector<uint32_t>{} : calls[0].args;
}

std::vector<uint32_t> Point(float x, float y, float z, float heading) {
  return {Bits(x), Bits(y), Bits(z), Bits(heading)};
}

// Script commands the fixes ran since the log was cleared.
size_t CommandsRun() {
  size_t n = 0;
  for (const HostCall& c : HostCalls())
    if ((c.routine & 0xFFFF0000u) == CommandEntry(0)) ++n;
  return n;
}

}  // namespace

// --- A replacement's fixes act while its script runs -------------------------

// 69 in place of mission 10 fails. While it runs, the player checks put the
// player's state right and no place point is put; once its script has
// ended, after a load and after a new game, the player checks call only
// the host and place points reach the host.
TEST(PlaySequence, AReplacementBy69EndsWithItsScriptALoadAndANewGame) {
  StartForcing(69);
  WriteMissions({CodeOf(69, /*fails_first=*/true)}, {69});
  void* player = NewEntity();
  SetPlayer(player, nullptr);
  void* thread = LaunchAndStart(10);
  ASSERT_NE(WatchedThread, nullptr);
  EXPECT_TRUE(PlayerCheckFixes(player));
  EXPECT_TRUE(PlacePointGiven(1.5f, 2.5f, 3.5f, 90.0f).empty());

  RunToEnd(thread);
  EXPECT_FALSE(PlayerCheckFixes(player)) << "69's script has ended";
  // The point still follows the mission the player asked for.
  EXPECT_EQ(PlacePointGiven(1.5f, 2.5f, 3.5f, 90.0f), Point(-163.0f, -1439.4f, 9.0f, 201.5f));

  LoadASave();
  EXPECT_EQ(RequestedMission, -1);
  EXPECT_EQ(ReplacementMission, -1);
  EXPECT_FALSE(PlayerCheckFixes(player));
  EXPECT_EQ(PlacePointGiven(1.5f, 2.5f, 3.5f, 90.0f), Point(1.5f, 2.5f, 3.5f, 90.0f));

  StartANewGame();
  EXPECT_EQ(ReplacementMission, -1);
  EXPECT_FALSE(PlayerCheckFixes(player));
  EXPECT_EQ(PlacePointGiven(4.5f, 5.5f, 6.5f, 10.0f), Point(4.5f, 5.5f, 6.5f, 10.0f));
}

// The same when the load comes while 69 still runs: its thread is dropped.
TEST(PlaySequence, ALoadWhileAReplacementRunsEndsItsFixes) {
  StartForcing(69);
  WriteMissions({CodeOf(69)}, {69});
  void* player = NewEntity();
  SetPlayer(player, nullptr);
  LaunchAndStart(10);
  EXPECT_TRUE(PlayerCheckFixes(player));
  LoadASave();
  EXPECT_FALSE(PlayerCheckFixes(player));
  EXPECT_EQ(PlacePointGiven(1.5f, 2.5f, 3.5f, 90.0f), Point(1.5f, 2.5f, 3.5f, 90.0f));
}

// Mission 16 replaced by 20: while 20 runs, each scene request deletes the
// first object of model 2563 and sets script variable 0xFA4 to 2. After
// 20's end, or after a load while it runs, a scene request is the host's
// alone.
class SixteensSceneRequest : public ::testing::TestWithParam<bool> {};

TEST_P(SixteensSceneRequest, EndsWithItsReplacementOrALoad) {
  const bool load_while_running = GetParam();
  StartForcing(20);
  WriteMissions({CodeOf(20, /*fails_first=*/true)}, {20});
  SetPlayer(NewEntity(), nullptr);
  AddToPool(Pool::kObjects, kStandIn, 0, 0, 0);
  void* thread = LaunchAndStart(16);
  const float p[3] = {1.0f, 2.0f, 3.0f};
  host::ScriptVariable(0xFA4) = 9;
  HostCalls().clear();
  CallSitePlain(kSceneRequestSite, {p});
  EXPECT_EQ(CommandsRun(), 1u) << "the stand-in is deleted while 20 runs";
  EXPECT_EQ(host::ScriptVariable(0xFA4), 2);

  if (load_while_running) {
    LoadASave();
  } else {
    RunToEnd(thread);
  }
  AddToPool(Pool::kObjects, kStandIn, 0, 0, 0);
  host::ScriptVariable(0xFA4) = 9;
  for (int i = 0; i < 3; ++i) {
    HostCalls().clear();
    CallSitePlain(kSceneRequestSite, {p});
    EXPECT_EQ(CommandsRun(), 0u);
    ASSERT_EQ(CallsTo(kRequestScene).size(), 1u);
    EXPECT_EQ(host::ScriptVariable(0xFA4), 9);
  }
  LoadASave();
  HostCalls().clear();
  CallSitePlain(kSceneRequestSite, {p});
  EXPECT_EQ(CommandsRun(), 0u);
  EXPECT_EQ(host::ScriptVariable(0xFA4), 9);
}

INSTANTIATE_TEST_SUITE_P(PlaySequence, SixteensSceneRequest, ::testing::Bool());

// 16 as the replacement lowers its object at (-282, -511, 11) only while
// its script runs: after its end the point is the host's alone, and no
// object is left lowered with no end of 16 to lift it.
TEST(PlaySequence, SixteenLowersItsObjectOnlyWhileItRuns) {
  StartForcing(16);
  WriteMissions({CodeOf(16, /*fails_first=*/true)}, {16});
  SetPlayer(NewEntity(), nullptr);
  host::ScriptVariable(0x1BF4) = 0x55;
  void* thread = LaunchAndStart(10);
  RunToEnd(thread);
  const float p[3] = {-282.5f, -511.5f, 11.5f};
  HostCalls().clear();
  CallSitePlain(kSceneRequestSite, {p});
  EXPECT_EQ(CommandsRun(), 0u);
  EXPECT_FALSE(ObjectLowered);
}

// --- The end of a mission after a load ----------------------------------------

namespace {

constexpr uint32_t kSaveSite = 0x61D272;

// The game saved through the host's block writer: the block with its trailer.
std::vector<uint8_t> SaveTheGame() {
  SetSaveBlockBytes({0x5A, 0x5B, 0x5C, 0x5D});
  std::vector<uint8_t> buffer(64, 0);
  uint32_t count = 0;
  CallSitePlain(kSaveSite, {buffer.data(), &count});
  buffer.resize(count);
  return buffer;
}

void LoadTheGame(const std::vector<uint8_t>& block) {
  CallSitePlain(kLoadSite, {block.data(), static_cast<uint32_t>(block.size())});
}

// The script commands the fixes ran since the log was cleared, as text.
std::vector<std::string> CommandsShown() {
  std::vector<std::string> shown;
  for (const HostCall& c : HostCalls()) {
    if ((c.routine & 0xFFFF0000u) != CommandEntry(0)) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%04X", c.routine & 0xFFFFu);
    std::string line = text;
    // Small values are integers (handles, models), the others floats.
    for (uint32_t a : c.args) {
      if (a < 0x10000) {
        line += " " + std::to_string(a);
        continue;
      }
      float f;
      std::memcpy(&f, &a, 4);
      std::snprintf(text, sizeof text, " %g", f);
      line += text;
    }
    shown.push_back(line);
  }
  return shown;
}

bool AnyPending() { return BuildingSwapPending || ObjectLowered || FinaleObjectPending; }
std::vector<bool> Pending() { return {BuildingSwapPending, ObjectLowered, FinaleObjectPending}; }

void SwapCuban2sBuildings(void*) {
  RunAs("cuban2");
  void* building = NewEntity(1683);
  CallSiteMember(kModelChangeSite, building, {1682});
  RunAs("main");
}

void RequestScene(float x, float y, float z) {
  const float p[3] = {x, y, z};
  CallSitePlain(kSceneRequestSite, {p});
}

void PlaceFinalesEarlyObject(void*) {
  RunAs("fin_1");
  void* object = NewEntity(kStandIn);
  CallSitePlain(kFinaleObjectSite, {object});
  RunAs("main");
}

}  // namespace

// What an attempt left changed in the world, and the next attempt of the
// same replacement, which puts it right when it knows of it.
struct PendingCase {
  const char* what;
  int32_t replacement;
  void (*leave_pending)(void* thread);  // the first attempt, whose thread runs
  void (*again)(void* thread);          // the next attempt, whose thread runs
  std::vector<std::string> put_right;   // the commands `again` runs then
  // The commands it runs when the save loaded has no trailer.
  std::vector<std::string> without_trailer = {};
};
void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.what; }

class PendingAfterALoad : public ::testing::TestWithParam<PendingCase> {
 protected:
  void SetUp() override {
    const PendingCase& c = GetParam();
    StartForcing(c.replacement);
    WriteMissions({CodeOf(c.replacement, /*fails_first=*/true)}, {c.replacement});
    SetPlayer(NewEntity(), nullptr);
    host::ScriptVariable(0x1BF4) = 0x55;
    host::ScriptVariable(0x3BC) = 0;
    c.leave_pending(LaunchAndStart(10));
    ASSERT_TRUE(AnyPending());
  }

  std::vector<std::string> CommandsOfTheNextAttempt() {
    void* thread = LaunchAndStart(10);
    HostCalls().clear();
    GetParam().again(thread);
    return CommandsShown();
  }
};

// A save made without the plug-in holds the world as the game left it:
// after its load nothing is put right.
TEST_P(PendingAfterALoad, IsNotPutRightAfterASaveWithoutTrailer) {
  LoadASave();
  EXPECT_FALSE(AnyPending());
  EXPECT_EQ(CommandsOfTheNextAttempt(), GetParam().without_trailer);
}

// A save made meanwhile holds the changed world: after its load, even after
// another save was loaded, the next attempt puts it right.
TEST_P(PendingAfterALoad, IsPutRightAfterItsSaveIsLoaded) {
  const std::vector<bool> pending = Pending();
  const std::vector<uint8_t> save = SaveTheGame();
  LoadASave();
  ASSERT_FALSE(AnyPending());
  LoadTheGame(save);
  EXPECT_EQ(Pending(), pending);
  EXPECT_EQ(CommandsOfTheNextAttempt(), GetParam().put_right);
}

INSTANTIATE_TEST_SUITE_P(
    PlaySequence, PendingAfterALoad,
    ::testing::Values(PendingCase{"cuban2's buildings swapped",
                                  57,
                                  SwapCuban2sBuildings,
                                  [](void* thread) { RunToEnd(thread); },
                                  {"03B6 -1165.35 85.534 17.783 80 1682 1683",
                                   "03B6 -1165.35 85.534 17.783 80 1678 1704",
                                   "03B6 -1165.35 85.534 17.783 80 1651 1684"}},
                      // Lifted, and its stand-in (handle 42) deleted.
                      PendingCase{"16's object lowered",
                                  16,
                                  [](void*) { RequestScene(-282.5f, -511.5f, 11.5f); },
                                  [](void* thread) { RunToEnd(thread); },
                                  {"01BC 85 -378.542 -554.006 21.96", "0108 42"}},
                      PendingCase{
                          "fin_1's early object",
                          52,
                          PlaceFinalesEarlyObject,
                          [](void* thread) { RunToEnd(thread); },
                          {"01BC 85 -378.542 -554.006 -20", "029B 2563 -378.542 -554.006 20.067"}},
                      // Lifted at 52's scene, and its stand-in deleted; without the
                      // trailer only the stand-in goes.
                      PendingCase{"52's end lowered the object",
                                  52,
                                  [](void* thread) {
                                    PlaceFinalesEarlyObject(thread);
                                    RunToEnd(thread);
                                    ASSERT_TRUE(ObjectLowered);
                                  },
                                  [](void*) { RequestScene(-378.5f, -596.5f, 24.5f); },
                                  {"01BC 85 -378.542 -554.006 21.96", "0108 42"},
                                  {"0108 42"}}));

// --- The bike1 list belongs to one attempt -------------------------------------

namespace {

void StartWithBike1(int32_t forced) {
  StartForcing(forced, "\nScriptVehiclesRandomizer = true\n");
  PrepareVehicleModels();
  SetBikeModels({166, 178, 191, 192, 193, 198});
  SetPlayer(NewEntity(), nullptr);
}

void CreateVehicle(void* script, int32_t model) {
  QueueParameters({static_cast<uint32_t>(model), Bits(1000.5f), Bits(1000.5f), Bits(10.5f)});
  CallSiteMember(kCarCreateSite, script, {7u, 4u});
}

// The model the bike1 model test asks for when the script asks for 166.
int32_t Bike1Asks(void* script) {
  QueueParameters({0, 166});
  CallSiteMember(kBike1CheckSite, script, {2u, 3u});
  return static_cast<int32_t>(host::Var<uint32_t>(host::kScriptParameters + 4));
}

}  // namespace

// "bike1" runs in another's place and creates its bikes; its script fails.
// The next attempt, and a loaded save, start without the earlier bikes.
TEST(PlaySequence, Bike1ForgetsItsVehiclesWhenItsAttemptEnds) {
  StartWithBike1(20);
  WriteMissions({CodeOf(20, /*fails_first=*/true)}, {20});
  void* thread = LaunchAndStart(10);
  Name(thread, "bike1");
  CreateVehicle(thread, 193);
  ASSERT_EQ(Bike1Vehicles().size(), 1u);
  EXPECT_NE(Bike1Asks(thread), 166);
  RunToEnd(thread);
  EXPECT_TRUE(Bike1Vehicles().empty());
  EXPECT_EQ(Bike1Asks(thread), 166);

  // Unwatched, as without the mission randomizer: a load still ends it.
  void* free_roam = NewScriptThread("bike1", 0);
  CreateVehicle(free_roam, 193);
  CreateVehicle(free_roam, 193);
  ASSERT_EQ(Bike1Vehicles().size(), 2u);
  LoadASave();
  EXPECT_TRUE(Bike1Vehicles().empty());
  EXPECT_EQ(Bike1Asks(free_roam), 166);
}
