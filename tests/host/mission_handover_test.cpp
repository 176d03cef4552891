// A randomized mission played through the host's sites: the launch at
// 0x608C27, the thread start at 0x608CBA and every command at 0x44FDB5,
// with mission code read from a real "data\main.scm".
#include "missions/mission_handover.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "mission_play.h"
#include "missions/mission_state.h"
#include "missions/mission_tables.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/scene_fakes.h"
#include "substitute_host/script_file_fakes.h"
#include "substitute_host/script_host.h"
#include "substitute_host/site_call.h"

using namespace substitute;
using namespace mission_play;

namespace {

using substitute::kMissionAreaOffset;
using substitute::kMissionAreaSize;

constexpr uint32_t kMissionStateVariable = 0x82184C;
constexpr uint32_t kArea = 0x978810;
constexpr uint32_t kAreaZeroScale = 0x686FC8;
constexpr uint32_t kTeleportFlag = 0xA10B1E;
constexpr uint32_t kCurrentLevel = 0xA0D9AC;
constexpr uint32_t kLoadRequested = 0x40B5F0;

struct Marker {
  uint16_t opcode;
  int32_t value;
  bool operator==(const Marker&) const = default;
};
void PrintTo(const Marker& m, std::ostream* os) {
  const char* name = m.opcode == kMark ? "Mark" : m.opcode == kStory ? "Story" : "Own";
  *os << name << "(" << m.value << ")";
}

// The markers among the commands executed, from command `from` on.
std::vector<Marker> MarkersRun(size_t from = 0) {
  std::vector<Marker> markers;
  for (size_t i = from; i < ExecutedCommands().size(); ++i) {
    const ExecutedCommand& c = ExecutedCommands()[i];
    if (c.opcode == kMark || c.opcode == kStory || c.opcode == kOwn)
      markers.push_back({c.opcode, c.args[0].AsInt()});
  }
  return markers;
}

// What a randomized run of r in place of m executes: r up to its pass
// point without its story parts, then every story part of m, then r's code
// after the pass routine.
std::vector<Marker> ExpectedRun(int32_t m, int32_t r) {
  std::vector<Marker> run = {{kMark, r * 100}};
  const size_t nr = CompletionSegmentsOf(r).size();
  for (size_t i = 0; i + 1 < nr; ++i) run.push_back({kOwn, r * 100 + static_cast<int32_t>(i)});
  const size_t nm = CompletionSegmentsOf(m).size();
  for (size_t i = 0; i < nm; ++i) run.push_back({kStory, m * 100 + static_cast<int32_t>(i)});
  run.push_back({kMark, r * 100 + kAfterPass});
  return run;
}

std::vector<uint32_t> PositionBits(const WorldPosition& p) {
  return {std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y), std::bit_cast<uint32_t>(p.z)};
}

std::vector<HostCall> Moves() { return CallsTo(kEntityMoved); }

// The six script variables that mission 51 as a replacement sets up, and
// that its end or hand-over clears.
constexpr uint32_t kMission51Variables[] = {0xA08, 0x97C, 0x9BC, 0x9E4, 0x9D0, 0x990};

void SetMission51Variables(int32_t v) {
  for (uint32_t offset : kMission51Variables) host::Var<int32_t>(kScriptSpace + offset) = v;
}

bool Mission51VariablesAre(int32_t v) {
  for (uint32_t offset : kMission51Variables)
    if (host::Var<int32_t>(kScriptSpace + offset) != v) return false;
  return true;
}

// --- A whole mission, for every requested mission -------------------------

struct Play {
  int32_t m;
  int32_t r;
};
void PrintTo(const Play& p, std::ostream* os) { *os << p.r << " in place of " << p.m; }

std::vector<Play> Plays() {
  // Every mission once requested and once as replacement (17 is prime to
  // 56, and no mission replaces itself), and a few that replace themselves.
  std::vector<int32_t> all;
  for (int32_t m = 0; m <= 75; ++m)
    if (IsRandomizableMission(m)) all.push_back(m);
  std::vector<Play> plays;
  for (size_t i = 0; i < all.size(); ++i) plays.push_back({all[i], all[(i * 17 + 5) % all.size()]});
  for (int32_t m : {16, 23, 71, 3}) plays.push_back({m, m});
  return plays;
}

class RandomizedMission : public ::testing::TestWithParam<Play> {};

TEST_P(RandomizedMission, RunsTheRequestedCompletionAndFinishesAsTheReplacement) {
  const auto [m, r] = GetParam();
  StartForcing(r);
  if (m == r) {
    WriteMissions({CodeOf(m)}, {m});
  } else {
    WriteMissions({CodeOf(m), CodeOf(r)}, {m, r});
  }
  SetPlayer(NewEntity(), nullptr);
  host::Var<int32_t>(kMissionStateVariable) = 1;

  void* thread = LaunchAndStart(m);
  EXPECT_EQ(WatchedThread, thread);
  RunToEnd(thread);

  EXPECT_EQ(MarkersRun(), ExpectedRun(m, r));
  // r's own code is back, and the thread ended in it.
  EXPECT_TRUE(MissionAreaBytes() == CodeOf(r).bytes());
  EXPECT_EQ(ExecutedCommands().back().opcode, kEndCommand);
  EXPECT_EQ(ExecutedCommands().back().position, kMissionAreaOffset + 21);
  EXPECT_EQ(WatchedThread, nullptr);
  EXPECT_FALSE(CompletionRun);
  EXPECT_EQ(host::Var<int32_t>(kMissionStateVariable), 0);
  // The code came from the script file, which is closed again.
  EXPECT_EQ(FileRoutineTexts(), (std::vector<std::string>{"base:\\", "open:data\\main.scm:rb"}));
  EXPECT_EQ(OpenScriptFiles(), 0);
  const std::vector<HostCall> seeks = CallsTo(kSeekFile);
  ASSERT_EQ(seeks.size(), 1u);
  EXPECT_EQ(seeks[0].args[1], FileOffsetOf(m));
  EXPECT_EQ(seeks[0].args[2], 0u);
  // Moved to r's start, then back to m's place.
  const std::vector<HostCall> moves = Moves();
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].args, PositionBits(*StartPositionOf(r)));
  EXPECT_EQ(moves[1].args, PositionBits(*ReturnPositionOf(m)));
  // Missions 72 to 74 also fade at their start (a mission fix).
  const size_t start_fades = r >= 72 && r <= 74 ? 1u : 0u;
  EXPECT_EQ(CallsTo(kCameraFade).size(), start_fades + (FadesAtHandOver(r) ? 1u : 0u));
  // The hand-over's own steps for the replacement ran.
  if (r == 51) {
    EXPECT_TRUE(Mission51VariablesAre(0));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMission, RandomizedMission, ::testing::ValuesIn(Plays()),
                         [](const auto& info) {
                           return "m" + std::to_string(info.param.m) + "_r" +
                                  std::to_string(info.param.r);
                         });

TEST(RandomizedMission, TheFadeGoesOnTheCameraForOneAndAHalfSeconds) {
  StartForcing(16);
  WriteMissions({CodeOf(5), CodeOf(16)}, {5, 16});
  SetPlayer(NewEntity(), nullptr);
  RunToEnd(LaunchAndStart(5));
  const std::vector<HostCall> fades = CallsTo(kCameraFade);
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0].object, kCamera);
  EXPECT_EQ(fades[0].args, (std::vector<uint32_t>{1500, 1}));
}

TEST(RandomizedMission, AMissionThatEndsFirstStopsTheWatchAndRunsTheEndSteps) {
  StartForcing(51);
  WriteMissions({CodeOf(9), CodeOf(51, /*fails_first=*/true)}, {9, 51});
  SetPlayer(NewEntity(), nullptr);
  host::Var<int32_t>(kMissionStateVariable) = 1;
  SetMission51Variables(1);

  void* thread = LaunchAndStart(9);
  CallSiteMember(kCommandSite, thread);
  EXPECT_EQ(WatchedThread, thread);
  CallSiteMember(kCommandSite, thread);  // the end command
  EXPECT_TRUE(ThreadEnded(thread));
  EXPECT_EQ(WatchedThread, nullptr);
  EXPECT_EQ(host::Var<int32_t>(kMissionStateVariable), 0);
  EXPECT_TRUE(Mission51VariablesAre(0));
  EXPECT_TRUE(FileRoutineTexts().empty());
  EXPECT_EQ(Moves().size(), 1u);
}

TEST(RandomizedMission, OnlyTheThreadOfARandomizedLaunchIsWatched) {
  StartForcing(16);
  WriteMissions({CodeOf(16)}, {16});
  SetPlayer(NewEntity(), nullptr);
  void* watched = LaunchAndStart(20);
  ASSERT_EQ(WatchedThread, watched);

  // The next thread that the host starts, with no launch pending, runs
  // mission code of its own unwatched: no skip, no hand-over.
  void* other = reinterpret_cast<void*>(
      static_cast<uintptr_t>(CallSitePlain(kThreadStartSite, {kMissionAreaOffset})));
  EXPECT_EQ(WatchedThread, watched);
  RunToEnd(other);
  EXPECT_EQ(MarkersRun(),
            (std::vector<Marker>{
                {kMark, 1600}, {kStory, 1600}, {kOwn, 1600}, {kStory, 1601}, {kMark, 1699}}));
  EXPECT_TRUE(FileRoutineTexts().empty());
  EXPECT_EQ(WatchedThread, watched);
}

// Loading a save game drops every script thread; the host may hand the
// watched thread's object to the next script it starts, which is not
// randomized and must run as itself.
TEST(RandomizedMission, ALoadedSaveEndsTheWatch) {
  StartForcing(16);
  WriteMissions({CodeOf(16)}, {16});
  SetPlayer(NewEntity(), nullptr);
  void* thread = LaunchAndStart(20);
  ASSERT_EQ(WatchedThread, thread);

  const uint8_t block[32] = {};
  CallSitePlain(0x61C362, {block, uint32_t{sizeof block}});
  EXPECT_EQ(WatchedThread, nullptr);
  ThreadPosition(thread) = kMissionAreaOffset;
  RunToEnd(thread);
  EXPECT_EQ(MarkersRun(),
            (std::vector<Marker>{
                {kMark, 1600}, {kStory, 1600}, {kOwn, 1600}, {kStory, 1601}, {kMark, 1699}}));
  EXPECT_TRUE(FileRoutineTexts().empty());
}

// The host drops a thread when a save game is loaded, also in the middle of
// a completion run; the next randomized mission starts afresh.
TEST(RandomizedMission, ACompletionRunCutShortDoesNotCarryOver) {
  StartForcing(16);
  WriteMissions({CodeOf(23), CodeOf(16)}, {23, 16});
  SetPlayer(NewEntity(), nullptr);
  void* dropped = LaunchAndStart(23);
  for (int i = 0; i < 1000 && !CompletionRun; ++i) CallSiteMember(kCommandSite, dropped);
  ASSERT_TRUE(CompletionRun);

  const size_t before = ExecutedCommands().size();
  void* thread = LaunchAndStart(23);
  RunToEnd(thread);
  EXPECT_EQ(MarkersRun(before), ExpectedRun(23, 16));
  EXPECT_TRUE(MissionAreaBytes() == CodeOf(16).bytes());
}

// The host starts a launched mission's thread in the same command; a second
// randomized launch before that start changes only which mission the watch
// will be for.
TEST(RandomizedMission, ASecondLaunchBeforeTheThreadStartsOnlyUpdatesTheIds) {
  StartPlugin({.config = ConfigLines({"MissionRandomizer = true"})});
  DefineTestCommands();
  WriteMissions({CodeOf(20), CodeOf(23)}, {20, 23});
  SetPlayer(NewEntity(), nullptr);
  // No order has been built: every mission replaces itself.
  for (int32_t m : {20, 23}) {
    QueueParameters({static_cast<uint32_t>(m)});
    CallSiteMember(kLaunchSite, MainThread, {0, 1});
    EXPECT_EQ(RequestedMission, m);
    EXPECT_EQ(ReplacementMission, m);
    EXPECT_TRUE(LaunchPending);
    EXPECT_EQ(WatchedThread, nullptr);
  }

  const size_t before = ExecutedCommands().size();
  LoadMissionArea(23);
  void* thread = reinterpret_cast<void*>(
      static_cast<uintptr_t>(CallSitePlain(kThreadStartSite, {kMissionAreaOffset})));
  EXPECT_FALSE(LaunchPending);
  EXPECT_EQ(WatchedThread, thread);
  RunToEnd(thread);
  EXPECT_EQ(MarkersRun(before), ExpectedRun(23, 23));
}

// --- Events that drop every script thread ---------------------------------

enum class Drop { kLoad, kNewGame };

struct DropCase {
  std::vector<Drop> events;
  // The events come while the requested mission's completion code runs.
  bool in_completion_run;
};
void PrintTo(const DropCase& c, std::ostream* os) {
  for (Drop e : c.events) *os << (e == Drop::kLoad ? "load " : "new game ");
  *os << (c.in_completion_run ? "in the completion run" : "before the pass point");
}

// A load goes through the host's save-block reader, a new game through the
// launch of mission 1.
void Happen(Drop event) {
  if (event == Drop::kLoad) {
    static constexpr uint8_t kBlock[32] = {};
    CallSitePlain(0x61C362, {kBlock, uint32_t{sizeof kBlock}});
  } else {
    QueueParameters({1});
    CallSiteMember(kLaunchSite, MainThread, {0, 1});
  }
}

class ThreadsDropped : public ::testing::TestWithParam<DropCase> {};

// A new game drops every script thread as a load does, and the host may give
// the watched thread's object to a script of the new game: that script runs
// as itself, and the next randomized mission starts afresh.
TEST_P(ThreadsDropped, EndTheWatch) {
  StartForcing(16);
  WriteMissions({CodeOf(23), CodeOf(16)}, {23, 16});
  SetPlayer(NewEntity(), nullptr);
  void* thread = LaunchAndStart(23);
  ASSERT_EQ(WatchedThread, thread);
  if (GetParam().in_completion_run) {
    for (int i = 0; i < 1000 && !CompletionRun; ++i) CallSiteMember(kCommandSite, thread);
    ASSERT_TRUE(CompletionRun);
  }

  for (Drop e : GetParam().events) Happen(e);
  EXPECT_EQ(WatchedThread, nullptr);
  EXPECT_FALSE(CompletionRun);

  // Mission 16's code on the same thread object: its skip points and its
  // pass point are plain commands now.
  LoadMissionArea(16);
  ThreadPosition(thread) = kMissionAreaOffset;
  const size_t before = ExecutedCommands().size();
  const size_t reads = FileRoutineTexts().size();
  RunToEnd(thread);
  EXPECT_EQ(MarkersRun(before),
            (std::vector<Marker>{
                {kMark, 1600}, {kStory, 1600}, {kOwn, 1600}, {kStory, 1601}, {kMark, 1699}}));
  EXPECT_EQ(FileRoutineTexts().size(), reads);

  const size_t next = ExecutedCommands().size();
  RunToEnd(LaunchAndStart(23));
  EXPECT_EQ(MarkersRun(next), ExpectedRun(23, 16));
}

INSTANTIATE_TEST_SUITE_P(Events, ThreadsDropped,
                         ::testing::Values(DropCase{{Drop::kNewGame}, false},
                                           DropCase{{Drop::kNewGame}, true},
                                           DropCase{{Drop::kLoad}, true},
                                           DropCase{{Drop::kLoad, Drop::kNewGame}, false},
                                           DropCase{{Drop::kNewGame, Drop::kLoad}, true}));

// --- The script file cannot give the requested mission's code -------------

enum class Unloadable { kFileMissing, kNoOffset, kOffsetPastTheEnd };

class UnloadableCode : public ::testing::TestWithParam<Unloadable> {};

// Running a completion from a mission area that was not loaded would
// execute whatever lies there: the replacement passes as itself instead and
// ends like a mission that ended first.
TEST_P(UnloadableCode, TheReplacementPassesAsItself) {
  StartForcing(23);
  WriteMissions({CodeOf(12), CodeOf(23)}, {12, 23});
  SetPlayer(NewEntity(), nullptr);
  host::Var<int32_t>(kMissionStateVariable) = 1;
  void* thread = LaunchAndStart(12);
  switch (GetParam()) {
    case Unloadable::kFileMissing:
      RemoveScriptFile();
      break;
    case Unloadable::kNoOffset:
      SetMissionFileOffset(12, 0);
      break;
    case Unloadable::kOffsetPastTheEnd:
      SetMissionFileOffset(12, FileOffsetOf(80));
      break;
  }
  RunToEnd(thread);

  EXPECT_EQ(MarkersRun(),
            (std::vector<Marker>{
                {kMark, 2300}, {kOwn, 2300}, {kOwn, 2301}, {kStory, 2302}, {kMark, 2399}}));
  EXPECT_TRUE(MissionAreaBytes() == CodeOf(23).bytes());
  EXPECT_EQ(WatchedThread, nullptr);
  EXPECT_FALSE(CompletionRun);
  EXPECT_EQ(Moves().size(), 1u);  // no return to mission 12's place
  EXPECT_EQ(host::Var<int32_t>(kMissionStateVariable), 0);
  EXPECT_EQ(OpenScriptFiles(), 0);
  EXPECT_EQ(CallsTo(kReadFile).size(), GetParam() == Unloadable::kOffsetPastTheEnd ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnloadableCode,
                         ::testing::Values(Unloadable::kFileMissing, Unloadable::kNoOffset,
                                           Unloadable::kOffsetPastTheEnd));

// --- Start and return set-up ----------------------------------------------

std::string Describe(const HostCall& c) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%x on 0x%x:", c.routine, c.object);
  std::string s = text;
  for (uint32_t a : c.args) s += " " + std::to_string(a);
  return s;
}

std::vector<std::string> CallsAfterLaunch() {
  std::vector<std::string> calls;
  for (const HostCall& c : HostCalls())
    if (c.routine != host::kCollectParameters) calls.push_back(Describe(c));
  return calls;
}

HostCall Plain(uint32_t routine, std::vector<uint32_t> args = {}) {
  return {routine, 0, std::move(args)};
}
HostCall On(uint32_t routine, const void* object, std::vector<uint32_t> args = {}) {
  return {routine, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)), std::move(args)};
}

void ExpectSetArea(std::vector<HostCall>& calls, int32_t a) {
  calls.push_back(Plain(kSetAreaRoutine, {static_cast<uint32_t>(a)}));
  if (a == 0) {
    calls.push_back(Plain(kAreaZeroFirst, {1}));
    calls.push_back(Plain(kAreaZeroSecond, {0}));
  }
}

void ExpectScene(std::vector<HostCall>& calls, const WorldPosition& p, int32_t level) {
  const std::vector<uint32_t> at = PositionBits(p);
  const uint32_t l = static_cast<uint32_t>(level);
  for (HostCall c : {Plain(kSetAreaRoutine, {l}), Plain(kSceneClear), Plain(kSceneAt, at),
                     Plain(kSceneLoadAt, at), Plain(kSceneRequestAt, at), Plain(kLevelLoad, {l}),
                     Plain(kSceneStreamAt, at), Plain(kLoadRequested, {0})})
    calls.push_back(c);
}

std::vector<std::string> Described(const std::vector<HostCall>& calls) {
  std::vector<std::string> d;
  for (const HostCall& c : calls) d.push_back(Describe(c));
  return d;
}

struct StartCase {
  int32_t r;
  WorldPosition start;
  int32_t level;
  int32_t area;
  bool on_foot;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << "mission " << c.r; }

class StartSetUp : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartSetUp, SetsAreaAndLevelAndMovesTheDriverOrTheVehicle) {
  const StartCase& c = GetParam();
  StartForcing(c.r);
  void* ped = NewEntity();
  void* car = NewEntity(150);
  SetPlayer(ped, car);
  host::Field<uint8_t>(car, kVehicleFlags) = 0xFF;
  host::Var<uint8_t>(kTeleportFlag) = 1;
  HostCalls().clear();

  QueueParameters({5});
  CallSiteMember(kLaunchSite, MainThread, {0, 1});

  std::vector<HostCall> expected;
  ExpectSetArea(expected, c.area);
  ExpectScene(expected, c.start, c.level);
  const void* moved = car;
  if (c.on_foot) {
    for (HostCall h : {Plain(kPlayerVehicle), Plain(kPlayerCharacter), On(kLeaveVehicle, ped, {1}),
                       On(kPedStateReset, ped), On(kPedOnFoot, ped)})
      expected.push_back(h);
    moved = ped;
  }
  expected.push_back(Plain(kPlayerEntity));
  expected.push_back(On(kEntityMoved, moved, PositionBits(c.start)));
  expected.push_back(Plain(kPlayerCharacter));
  expected.push_back(Plain(kPlayerVehicle));
  if (c.on_foot) expected.push_back(On(kPedOnFoot, ped));
  EXPECT_EQ(CallsAfterLaunch(), Described(expected));

  EXPECT_EQ(host::Var<int32_t>(kArea), c.area);
  EXPECT_EQ(host::Var<int32_t>(kCurrentLevel), c.level);
  EXPECT_EQ(host::Var<uint8_t>(kTeleportFlag), 0);
  if (c.area == 0) {
    EXPECT_EQ(host::Var<float>(kAreaZeroScale), 1.0f);
  }
  EXPECT_EQ(host::Field<uint32_t>(car, kVehicleDriver), c.on_foot ? 0u : uint32_t(uintptr_t(ped)));
  EXPECT_EQ(host::Field<uint8_t>(ped, kPedInVehicle), c.on_foot ? 0 : 1);
  EXPECT_EQ(host::Field<uint8_t>(car, kVehicleFlags), c.on_foot ? 0xFB : 0xFF);
  EXPECT_TRUE(LaunchPending);
}

INSTANTIATE_TEST_SUITE_P(
    Missions, StartSetUp,
    ::testing::Values(StartCase{11, {-244.2799f, -1360.67f, 7.132f}, 1, 0, true},
                      StartCase{13, {-379.2f, -536.4f, 16.2f}, 1, 0, true},
                      StartCase{23, {493.1f, -82.4f, 9.8f}, 1, 0, true},
                      StartCase{26, {-1105.0f, 334.0f, 10.8f}, 2, 0, true},
                      StartCase{56, {-1170.9f, -603.7f, 10.6f}, 2, 0, true},
                      StartCase{65, {-871.9f, 1159.46f, 10.07f}, 2, 0, true},
                      StartCase{12, {-379.2f, -536.4f, 16.2f}, 1, 0, false},
                      StartCase{51, {-1059.841f, -278.7214f, 10.4044f}, 2, 2, false},
                      StartCase{69, {38.39647f, -1023.988f, 9.450843f}, 1, 0, false},
                      StartCase{70, {-1482.114f, -825.2285f, 13.8377f}, 2, 0, false}));

struct ReturnCase {
  int32_t m;
  WorldPosition at;
  int32_t level;
  int32_t area;
};
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << "mission " << c.m; }

class ReturnSetUp : public ::testing::TestWithParam<ReturnCase> {};

// A driving player goes back together with the vehicle, also where the start
// of the same mission would take him out.
TEST_P(ReturnSetUp, MovesThePlayerAsHeIs) {
  const ReturnCase& c = GetParam();
  StartPlugin({.config = ConfigLines({"MissionRandomizer = true"})});
  void* ped = NewEntity();
  void* car = NewEntity(150);
  SetPlayer(ped, car);
  HostCalls().clear();

  ReturnToRequestedMission(c.m);

  std::vector<HostCall> expected;
  ExpectSetArea(expected, c.area);
  ExpectScene(expected, c.at, c.level);
  expected.push_back(Plain(kPlayerEntity));
  expected.push_back(On(kEntityMoved, car, PositionBits(c.at)));
  expected.push_back(Plain(kPlayerCharacter));
  expected.push_back(Plain(kPlayerVehicle));
  EXPECT_EQ(CallsAfterLaunch(), Described(expected));
  EXPECT_EQ(host::Var<int32_t>(kArea), c.area);
  EXPECT_EQ(host::Var<int32_t>(kCurrentLevel), c.level);
}

INSTANTIATE_TEST_SUITE_P(Missions, ReturnSetUp,
                         ::testing::Values(ReturnCase{16, {-378.381f, -588.85f, 25.3228f}, 1, 2},
                                           ReturnCase{22, {-662.608f, 1232.26f, 11.0985f}, 2, 10},
                                           ReturnCase{31, {417.324f, 1182.2f, 18.665f}, 1, 4},
                                           ReturnCase{23, {513.783f, -73.9407f, 10.5744f}, 1, 0},
                                           ReturnCase{27, {-53.832f, 941.733f, 10.5327f}, 1, 0},
                                           ReturnCase{10, {-1062.8f, -476.156f, 11.0845f}, 2, 0},
                                           ReturnCase{74, {-1072.16f, -1292.58f, 11.3494f}, 2, 0}));

TEST(StartSetUpOnFoot, MovesTheCharacterAndPutsItOnFoot) {
  StartForcing(3);
  void* ped = NewEntity();
  SetPlayer(ped, nullptr);
  QueueParameters({7});
  CallSiteMember(kLaunchSite, MainThread, {0, 1});
  const std::vector<HostCall> moves = Moves();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].object, reinterpret_cast<uintptr_t>(ped));
  EXPECT_EQ(moves[0].args, PositionBits({119.088f, -826.869f, 9.481f}));
  EXPECT_EQ(CallsTo(kLeaveVehicle).size(), 0u);
  EXPECT_EQ(CallsTo(kPedOnFoot).size(), 1u);
}

}  // namespace
