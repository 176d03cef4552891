// The mission fixes, reached through their patched sites, and the fix steps
// that the start, the hand-over and the end of a mission run.
#include "missions/mission_fixes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "frame/random.h"
#include "host/host_items.h"
#include "host/script_command.h"
#include "missions/mission_handover.h"
#include "missions/mission_state.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/fix_fakes.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/scene_fakes.h"
#include "substitute_host/script_host.h"
#include "substitute_host/site_call.h"
#include "tests/host/host_test_support.h"

using namespace substitute;
using namespace host_test;

namespace {

// Fix sites.
constexpr uint32_t kPlayerCheckSite = 0x62EFD3;
// The tests enter a site through CallSitePlain when the host's call there carries no object, and
// through CallSiteMember when it does. A test that uses the wrong one does not pass its values the
// way the site expects them.
constexpr uint32_t kPlacePointSite = 0x637F0A;
constexpr uint32_t kTaxiWarSite = 0x4522CE;
constexpr uint32_t kLevelReloadSite = 0x452476;
constexpr uint32_t kParameterAliasSite = 0x4456D8;
// All four sites follow one contract: each takes an entity, ends at 0x4DB3F0 and gives the same
// result for a given model. One table of cases is therefore run through each of them.
constexpr uint32_t kObjectModelSites[] = {0x4570DB, 0x4BF3EF, 0x48AF52, 0x48AD9C};
constexpr uint32_t kFinaleObjectSite = 0x4456F5;
constexpr uint32_t kModelChangeSite = 0x45A0C8;
constexpr uint32_t kBuildingSwapSite = 0x456422;
constexpr uint32_t kLoadObjectSite = 0x61B03C;
constexpr uint32_t kObjectCommandSite = 0x452859;
constexpr uint32_t kSceneRequestSite = 0x45AA2C;
constexpr uint32_t kAreaSite = 0x630B53;

// Tests preset this host variable to a number that no step under test writes, such as 7, so an
// untouched value can be told from one that was set to 0 or 4.
constexpr uint32_t kArea = 0x978810;

// A command as the fakes note it in the call log: its pseudo-routine and
// the bits of its values.
HostCall Command(uint16_t opcode, std::initializer_list<ScriptValue> args) {
  // The object is left at 0 because expected commands are compared through Shown, which drops
  // objects. Only the pseudo-routine and the argument bits take part in a comparison.
  HostCall c{CommandEntry(opcode), 0, {}};
  for (const ScriptValue& v : args) c.args.push_back(v.bits);
  return c;
}
// Short forms for the command tables. The log keeps bits and not types, so a whole number passed
// where a float is expected shows up as a different value, except for zero.
ScriptValue I(int32_t v) { return ScriptValue::Int(v); }
ScriptValue F(float v) { return ScriptValue::Float(v); }

// "%#x" writes zero without a prefix, so a call with argument 0 reads "0x4ce9e0(0)" and not
// "(0x0)". Expected texts in the tests must follow that form. The longest piece, a comma, a space
// and "0x" with eight digits, is 12 characters and fits the buffer.
std::string Show(const HostCall& c) {
  char text[32];
  std::snprintf(text, sizeof text, "%#x(", c.routine);
  std::string s = text;
  for (size_t i = 0; i < c.args.size(); ++i) {
    std::snprintf(text, sizeof text, "%s%#x", i ? ", " : "", c.args[i]);
    s += text;
  }
  return s + ")";
}

// The calls of the log as text, objects left out, for whole-sequence checks.
std::vector<std::string> Shown(const std::vector<HostCall>& calls) {
  std::vector<std::string> shown;
  for (const HostCall& c : calls) shown.push_back(Show(c));
  return shown;
}

// The outer loop runs over the log, so the result is in call order whatever the order of
// `routines`. Tests rely on this when they check which call came first. A routine named twice in
// the list would be returned twice.
std::vector<HostCall> Only(std::initializer_list<uint32_t> routines) {
  std::vector<HostCall> found;
  for (const HostCall& c : HostCalls())
    for (uint32_t r : routines)
      if (c.routine == r) found.push_back(c);
  return found;
}

// Commands noted in the log, in order.
std::vector<HostCall> CommandsRun() {
  // Pseudo-routines of commands share their upper 16 bits and carry the opcode in the lower 16, so
  // masking with 0xFFFF0000 tells them from the host's real routines, whose calls are skipped.
  std::vector<HostCall> found;
  for (const HostCall& c : HostCalls())
    if ((c.routine & 0xFFFF0000u) == CommandEntry(0)) found.push_back(c);
  return found;
}

// A host entity: model and position are all the fixes read.
struct Entity {
  // The address of this block is what the sites receive, so it is laid out by the host's field
  // offsets and the rest stays zero. The entity must outlive each call that may still read it, for
  // instance after SetPlayer.
  alignas(16) uint8_t bytes[0x5DC] = {};
  Entity(int16_t model = 0, float x = 0, float y = 0, float z = 0) {
    host::EntityModel(bytes) = model;
    host::Field<float>(bytes, host::kEntityX) = x;
    host::Field<float>(bytes, host::kEntityY) = y;
    host::Field<float>(bytes, host::kEntityZ) = z;
  }
  int16_t model() { return host::EntityModel(bytes); }
  // `field` is a byte offset such as host::kEntityX, not an index.
  float at(uint32_t field) { return host::Field<float>(bytes, field); }
};

// Static, because the host variable keeps its address after RunAs returns. Tests also pass it as
// the object of sites that take a script.
alignas(16) uint8_t RunningScript[0x100];

// The name sits at offset 8 and may have at most 8 characters. A name of exactly 8 is not ended by
// strncpy; the zero after it comes from the memset. The comparison in the fixes is by whole name
// and by case, so the text must be exact.
void RunAs(const char* name) {
  std::memset(RunningScript, 0, sizeof RunningScript);
  std::strncpy(reinterpret_cast<char*>(RunningScript) + 8, name, 8);
  host::Var<uint32_t>(host::kRunningScript) = Bits(RunningScript);
}

// The thread of a mission launched in another's place, while it runs.
alignas(16) uint8_t ReplacementThread[0x100];

// The ids of the last randomized launch; with `running` the replacement's
// script runs (its thread is watched).
void SetMissions(int32_t requested, int32_t replacement, bool running = true) {
  // The ids stay set when `running` is false and only the watched thread becomes null. This lets a
  // test show that a fix depends on the script still running and not just on the ids.
  RequestedMission = requested;
  ReplacementMission = replacement;
  WatchedThread = running ? ReplacementThread : nullptr;
}

// Clears the flags that the fixes carry from one step to a later one, then both pools and the log.
// Script variables, mission ids, model states and host results are left as they are, so each test
// sets those it depends on. With the pools empty, the next entity added lands in slot 0, and
// several tests count on that.
void ResetFixState() {
  BuildingSwapPending = false;
  ObjectLowered = false;
  FinaleObjectPending = false;
  for (int slot = 0; slot < kPoolSlots; ++slot) {
    FreePoolSlot(Pool::kObjects, slot);
    FreePoolSlot(Pool::kVehicles, slot);
  }
  // Last, so that nothing done while resetting shows in the log a test then checks.
  HostCalls().clear();
}

class MissionFixes : public ::testing::Test {
 protected:
  // The order matters: start-up makes host calls of its own, and the reset after it removes them
  // from the log. Each test begins with script "main" and both ids at -1, so no fix applies until
  // the test selects one.
  void SetUp() override {
    StartPlugin({.config = ConfigLines({"MissionRandomizer = true"})});
    RunAs("main");
    SetMissions(-1, -1);
    ResetFixState();
  }
};

}  // namespace

// --- F1, F2 and the start steps ----------------------------------------------

constexpr uint32_t kMission51Variables[] = {0xA08, 0x97C, 0x9BC, 0x9E4, 0x9D0, 0x990};

TEST_F(MissionFixes, Mission51VariablesAreLeftWhenTwoOrMoreHoldOne) {
  // Three ones, exactly two and all six. Two is the smallest count that leaves the variables
  // alone; the test after this one starts from none.
  const int32_t states[][6] = {{1, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1}};
  for (const auto& state : states) {
    for (int i = 0; i < 6; ++i) host::ScriptVariable(kMission51Variables[i]) = state[i];
    // A copy of the whole engine state, since comparing only the next number could miss a
    // difference further on.
    const std::mt19937 before = RandomEngine;
    StartFixes(51);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(host::ScriptVariable(kMission51Variables[i]), state[i]);
    EXPECT_TRUE(RandomEngine == before) << "no draw when nothing is to be set";
  }
}

// The draws: n in 2..5, then each pick over the variables not picked yet, in
// the fixed order of the six.
TEST_F(MissionFixes, Mission51VariablesGetNDistinctOnesDrawnInOrder) {
  // Looks for a seed whose first draw in 2..5 is 5. With five of six variables picked, a wrong
  // order or range in the draws is most likely to show. The loop has no upper limit but ends soon,
  // as about one seed in four qualifies.
  uint32_t seed = 0;
  for (;; ++seed) {
    std::mt19937 e(seed);
    if (RandomInt(e, 2, 5) == 5) break;
  }
  // A second engine with the same seed replays the draws the fix must make. The count comes first
  // and then one index for each pick.
  std::mt19937 expected_engine(seed);
  RandomInt(expected_engine, 2, 5);
  std::vector<uint32_t> left(std::begin(kMission51Variables), std::end(kMission51Variables));
  std::vector<uint32_t> picked;
  for (int i = 0; i < 5; ++i) {
    // The range shrinks with the list, and erasing shifts the later entries down. If the first
    // index is 1, 0x97C is picked and removed; a second index of 1 then means 0x9BC.
    const int32_t k = RandomInt(expected_engine, 0, static_cast<int32_t>(left.size()) - 1);
    picked.push_back(left[k]);
    left.erase(left.begin() + k);
  }

  for (uint32_t v : kMission51Variables) host::ScriptVariable(v) = 0;
  host::ScriptVariable(0x980) = 7;  // between two of the six
  SeedRandomEngine(seed);
  StartFixes(51);
  for (uint32_t v : kMission51Variables) {
    const bool was_picked = std::find(picked.begin(), picked.end(), v) != picked.end();
    EXPECT_EQ(host::ScriptVariable(v), was_picked ? 1 : 0) << std::hex << v;
  }
  EXPECT_EQ(host::ScriptVariable(0x980), 7);
  // Equal engines mean the fix made exactly these draws. One draw more or less would change each
  // random choice that follows in the same run.
  EXPECT_TRUE(RandomEngine == expected_engine);

  ClearMission51Variables();
  for (uint32_t v : kMission51Variables) EXPECT_EQ(host::ScriptVariable(v), 0);
}

TEST_F(MissionFixes, Missions72To74StartWithTheCameraAndThePlayerStatePutRight) {
  for (int32_t r : {72, 73, 74}) {
    HostCalls().clear();
    // Zeroed for each mission so that the 1 expected at the end must come from this StartFixes
    // call. The 3 written to 0xA10AFB is the argument that 0x4AB060 gets below.
    host::Var<uint8_t>(0xA10B51) = 0;
    host::Var<uint8_t>(0xA10AFB) = 3;
    StartFixes(r);
    // The filter keeps only the six calls of interest. Their order is part of the check: three
    // calls on the camera, then 0x4069D0, then the lookup of the player and the state given to its
    // result.
    const std::vector<HostCall> calls =
        Only({0x46FBCB, 0x46BA72, 0x46A494, 0x4069D0, 0x4AB060, 0x4ADBE0});
    ASSERT_EQ(calls.size(), 6u) << r;
    EXPECT_EQ(calls[0].routine, 0x46FBCBu);
    EXPECT_EQ(calls[0].object, kCamera);
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{1500, 1}));
    EXPECT_EQ(calls[1].routine, 0x46BA72u);
    EXPECT_EQ(calls[1].object, kCamera);
    EXPECT_EQ(calls[1].args, (std::vector<uint32_t>{Bits(-994.919f), Bits(210.472f), Bits(15.758f),
                                                    Bits(0.0f), Bits(0.0f), Bits(0.0f)}));
    EXPECT_EQ(calls[2].routine, 0x46A494u);
    EXPECT_EQ(calls[2].object, kCamera);
    EXPECT_EQ(calls[2].args,
              (std::vector<uint32_t>{Bits(-995.722f), Bits(210.02f), Bits(15.37f), 2, 1}));
    EXPECT_EQ(Show(calls[3]), "0x4069d0()");
    EXPECT_EQ(Show(calls[4]), "0x4ab060(0x3)");
    // The object is what 0x4AB060 returned, so this call can only follow that one.
    EXPECT_EQ(calls[5].object, Bits(PlayerStateObject()));
    EXPECT_EQ(calls[5].args, (std::vector<uint32_t>{1}));
    EXPECT_EQ(host::Var<uint8_t>(0xA10B51), 1);
  }
  // Before a game runs the host has no player to give the state to.
  HostCalls().clear();
  // A result of 0 means there is no object to call on. The fix must skip 0x4ADBE0 then, but the
  // call before it, 0x4069D0, is still made.
  SetHostResult(0x4AB060, 0);
  StartFixes(72);
  EXPECT_TRUE(CallsTo(0x4ADBE0).empty());
  EXPECT_EQ(CallsTo(0x4069D0).size(), 1u);
}

TEST_F(MissionFixes, OtherStartsHaveNoStartSteps) {
  for (uint32_t v : kMission51Variables) host::ScriptVariable(v) = 0;
  // 50 and 52 lie on either side of 51, and 71 and 75 on either side of 72 to 74, so a range that
  // is off by one fails here.
  for (int32_t r : {3, 50, 52, 71, 75}) StartFixes(r);
  EXPECT_TRUE(HostCalls().empty());
  for (uint32_t v : kMission51Variables) EXPECT_EQ(host::ScriptVariable(v), 0);
}

// --- F3 ----------------------------------------------------------------------

TEST_F(MissionFixes, PlayerCheckPutsThePlayerStateRightForMissions67To71) {
  Entity player, other;
  SetPlayer(player.bytes, nullptr);
  SetHostResult(0x4F58C0, 0x1234);
  // 67 and 71 are the ends of the range, 66 and 72 the first ids outside it. The case of 68 has
  // the right mission but a character who is not the player, and the last one the right mission
  // without a running script. The requested id stays 10, so only the replacement can decide.
  struct Case {
    int32_t replacement;
    void* character;
    bool fixed;
    bool running = true;
  } cases[] = {
      {67, player.bytes, true},         {71, player.bytes, true},  {69, player.bytes, true},
      {66, player.bytes, false},        {72, player.bytes, false}, {68, other.bytes, false},
      {69, player.bytes, false, false},  // its script has ended
  };
  for (const Case& c : cases) {
    HostCalls().clear();
    SetMissions(10, c.replacement, c.running);
    // The host's own result must come back from the site in every case, also when the fix has made
    // another call after it.
    EXPECT_EQ(CallSiteMember(kPlayerCheckSite, c.character), 0x1234u);
    ASSERT_FALSE(HostCalls().empty());
    EXPECT_EQ(HostCalls()[0].routine, 0x4F58C0u) << "the host's check comes first";
    EXPECT_EQ(HostCalls()[0].object, Bits(c.character));
    EXPECT_EQ(CallsTo(0x4069D0).size(), c.fixed ? 1u : 0u) << c.replacement;
  }
}

// --- F4 ----------------------------------------------------------------------

TEST_F(MissionFixes, PlacePointFollowsTheRequestedMission) {
  const float given[4] = {1.5f, 2.5f, 3.5f, 90.0f};
  // While 67 or 68 runs as the replacement, the host's call is dropped for requested 10 and -1.
  // Requested 70 still gets its own point, even with 68 running. Where no call is expected the
  // coordinates stay zero and are not checked.
  struct Case {
    int32_t requested, replacement;
    bool called;
    float x, y, z, heading;
    bool running = true;
  } cases[] = {
      {10, 68, false},
      // 68's script has ended: the point follows the requested mission.
      {10, 68, true, -163.0f, -1439.4f, 9.0f, 201.5f, false},
      {70, 68, true, -1463.758f, -783.7738f, 14.6997f, 180.1f},
      {68, 10, true, 454.6711f, 233.656f, 10.9093f, 271.7515f},
      {3, 72, true, 110.6f, -824.2f, 9.6f, 327.9f},
      {66, 10, true, 1.5f, 2.5f, 3.5f, 90.0f},  // no row: the host's point
      {-1, 67, false},
      {-1, 20, true, 1.5f, 2.5f, 3.5f, 90.0f},  // no row: the host's point
  };
  for (const Case& c : cases) {
    HostCalls().clear();
    SetMissions(c.requested, c.replacement, c.running);
    // The four values go in as the host would give them. They come out unchanged only when the
    // requested mission has no point of its own.
    CallSitePlain(kPlacePointSite, {given[0], given[1], given[2], given[3]});
    const std::vector<HostCall> calls = CallsTo(0x42ADF0);
    ASSERT_EQ(calls.size(), c.called ? 1u : 0u) << c.requested << " " << c.replacement;
    if (c.called) {
      EXPECT_EQ(calls[0].args,
                (std::vector<uint32_t>{Bits(c.x), Bits(c.y), Bits(c.z), Bits(c.heading)}))
          << c.requested;
    }
  }
}

// --- F5 ----------------------------------------------------------------------

namespace {

// Appears as 0xd8 in the log texts.
constexpr int32_t kTaxi = 216;

// Sets both things the taxi fix looks at: the loaded flag in the state table and a pointer to
// model information with its ready field. The information block is static and shared, so a later
// call changes it for each model that points to it. Passing 0 as `info_field` gives a model that
// is loaded but not ready.
void MakeModelReady(int32_t model, bool loaded, uint32_t info_field) {
  host::Var<uint8_t>(host::kModelLoadStates + model * host::kModelLoadStateSize +
                     host::kModelLoadStateLoaded) = loaded ? 1 : 0;
  static uint8_t info[0x40];
  host::Field<uint32_t>(info, host::kModelInfoReadyField) = info_field;
  host::Var<uint32_t>(host::kModelInfoTable + model * 4) = Bits(info);
}

}  // namespace

TEST_F(MissionFixes, TaxiWarCreatesTheTaxiOnlyForItsScriptsOnFoot) {
  MakeModelReady(kTaxi, true, 1);
  SetHostResult(0x4BBC10, 0x77);
  // The flag matters for taxwar1 alone: 1 stops the taxi there, while taxwar2 with 1 still gets
  // it. 0x100 has a low byte of 0 and counts as not set. "TAXWAR2" and "taxwar" show that the name
  // must match in case and in length.
  struct Case {
    const char* script;
    uint32_t flag;
    bool in_vehicle;
    bool created;
  } cases[] = {
      {"taxwar1", 0, false, true},     {"taxwar1", 1, false, false},
      {"taxwar1", 0x100, false, true},  // only the low byte is the flag
      {"taxwar2", 1, false, true},     {"taxwar3", 0, false, true},
      {"taxwar2", 0, true, false},     {"taxwar4", 0, false, false},
      {"TAXWAR2", 0, false, false},    {"taxwar", 0, false, false},
  };
  Entity walker, car(150);
  for (const Case& c : cases) {
    // Empties the vehicle pool too, so the taxi created in this round is in slot 0 and can be read
    // from there below.
    ResetFixState();
    RunAs(c.script);
    SetPlayer(walker.bytes, c.in_vehicle ? car.bytes : nullptr);
    EXPECT_EQ(CallSiteMember(kTaxiWarSite, RunningScript, {c.flag}), 0x77u);
    ASSERT_FALSE(CallsTo(0x4BBC10).empty());
    EXPECT_EQ(CallsTo(0x4BBC10)[0].args, (std::vector<uint32_t>{c.flag}));
    if (!c.created) {
      EXPECT_TRUE(CommandsRun().empty()) << c.script << " " << c.flag;
      continue;
    }
    // The second command needs a handle, which the fix gets by searching the pool after creating
    // the taxi. The expected handle is taken from slot 0, where the fake for 0x00A5 puts the new
    // vehicle.
    void* taxi = PoolEntity(Pool::kVehicles, 0);
    EXPECT_EQ(Shown(CommandsRun()),
              Shown({Command(0x00A5, {I(kTaxi), F(-1005.5f), F(195.7f), F(11.4f)}),
                     Command(0x01C3, {I(PoolHandle(Pool::kVehicles, taxi))})}))
        << c.script;
  }
}

// The created vehicle is looked for by its place, truncated toward zero, in
// slot order among the slots in use. Here the host creates it elsewhere.
TEST_F(MissionFixes, TaxiWarFindsTheFirstVehicleInUseAtTheTruncatedPlace) {
  MakeModelReady(kTaxi, true, 1);
  RunAs("taxwar2");
  // Having no player at all counts as being on foot, so the taxi is still created.
  SetPlayer(nullptr, nullptr);
  // Replaces the fake that would add a vehicle to the pool, so the search can find only what this
  // test puts there. The creation is then noted in ExecutedCommands and not in the log, which is
  // why it is missing from the last check.
  DefineScriptCommand(0x00A5, 4);
  AddToPool(Pool::kVehicles, 90, -1005.5f, 195.5f, 0.0f);  // freed below
  AddToPool(Pool::kVehicles, 90, -1006.0f, 195.5f, 0.0f);  // x truncates to -1006
  AddToPool(Pool::kVehicles, 90, -1005.5f, 196.0f, 0.0f);  // y truncates to 196
  // The taxi's place is -1005.5, 195.7, which truncates to -1005, 195. This vehicle at -1005.99,
  // 195.99 truncates to the same pair and is found. Height is not compared: the vehicles are at 0
  // and the taxi at 11.4.
  void* found = AddToPool(Pool::kVehicles, 90, -1005.99f, 195.99f, 0.0f);
  AddToPool(Pool::kVehicles, 90, -1005.0f, 195.0f, 0.0f);  // matches too, but later
  // Slot 0 also matches by place. Freeing it shows that the search skips slots that are not in
  // use, even when their old contents would fit.
  FreePoolSlot(Pool::kVehicles, 0);
  CallSiteMember(kTaxiWarSite, RunningScript, {uint32_t{0}});
  EXPECT_EQ(ExecutedCommands().at(0).opcode, 0x00A5);
  EXPECT_EQ(Shown(CommandsRun()),
            Shown({Command(0x01C3, {I(PoolHandle(Pool::kVehicles, found))})}));
}

TEST_F(MissionFixes, TaxiWarStopsWithoutTheTaxiModelOrAPool) {
  RunAs("taxwar3");
  SetPlayer(nullptr, nullptr);

  // Not loaded, and the load does not make it so.
  MakeModelReady(kTaxi, false, 1);
  // The fake load only notes its call, so the model is still not loaded when the fix looks again.
  // It must then stop without creating anything, after one request and one load.
  CallSiteMember(kTaxiWarSite, RunningScript, {uint32_t{0}});
  EXPECT_EQ(Show(CallsTo(host::kRequestModel).at(0)), "0x40e310(0xd8, 0)");
  EXPECT_EQ(CallsTo(host::kLoadRequestedModels).size(), 1u);
  EXPECT_TRUE(CommandsRun().empty());

  // Loaded but without its model information.
  ResetFixState();
  MakeModelReady(kTaxi, true, 0);
  CallSiteMember(kTaxiWarSite, RunningScript, {uint32_t{0}});
  EXPECT_TRUE(CallsTo(host::kRequestModel).empty());
  EXPECT_TRUE(CommandsRun().empty());
  // Here the table holds no information at all, so the fix has to test the pointer before it reads
  // the ready field.
  host::Var<uint32_t>(host::kModelInfoTable + kTaxi * 4) = 0;
  CallSiteMember(kTaxiWarSite, RunningScript, {uint32_t{0}});
  EXPECT_TRUE(CommandsRun().empty());

  // No vehicle pool: the taxi is created, nothing is looked for.
  ResetFixState();
  MakeModelReady(kTaxi, true, 1);
  const uint32_t pool = host::Var<uint32_t>(kVehiclePoolVariable);
  host::Var<uint32_t>(kVehiclePoolVariable) = 0;
  CallSiteMember(kTaxiWarSite, RunningScript, {uint32_t{0}});
  // Put back before the checks, because a failing ASSERT leaves the test at once and would keep
  // the pool variable at 0.
  host::Var<uint32_t>(kVehiclePoolVariable) = pool;
  EXPECT_TRUE(CallsTo(0x4BFFE0).empty());
  ASSERT_EQ(CommandsRun().size(), 1u);
  EXPECT_EQ(CommandsRun()[0].routine, CommandEntry(0x00A5));
}

// --- F6 ----------------------------------------------------------------------

TEST_F(MissionFixes, LevelReloadPreparesTheSceneAroundThePlayerForItsScripts) {
  Entity player(0, 12.5f, -40.25f, 8.0f);
  SetPlayer(player.bytes, nullptr);
  SetHostResult(0x4BFF80, 0x5150);
  // The names are compared whole: "col_4" is prepared and "col_4x" is not. Neighbours such as
  // "col3" and "lawyer2" are left out as well.
  struct Case {
    const char* script;
    bool prepared;
  } cases[] = {{"lawyer1", true}, {"generl1", true}, {"col2", true},     {"generl3", true},
               {"col_4", true},   {"col3", false},   {"lawyer2", false}, {"col_4x", false}};
  for (const Case& c : cases) {
    HostCalls().clear();
    RunAs(c.script);
    // Preset to 2, a value the fix does not write. Afterwards 1 means prepared and 2 means
    // untouched.
    host::Var<int32_t>(0xA0D9AC) = 2;
    EXPECT_EQ(CallSitePlain(kLevelReloadSite, {uint32_t{9}}), 0x5150u) << c.script;
    ASSERT_FALSE(HostCalls().empty());
    // The scene must be prepared before the host's call, since that call's result is what the site
    // returns.
    EXPECT_EQ(Show(HostCalls().back()), "0x4bff80(0x9)") << "the host's call comes last";
    EXPECT_EQ(host::Var<int32_t>(0xA0D9AC), c.prepared ? 1 : 2) << c.script;
    const std::vector<HostCall> scene = CallsTo(0x40AF60);
    ASSERT_EQ(scene.size(), c.prepared ? 1u : 0u) << c.script;
    if (c.prepared) {
      EXPECT_EQ(scene[0].args, (std::vector<uint32_t>{Bits(12.5f), Bits(-40.25f), Bits(8.0f)}));
    }
  }
  EXPECT_EQ(player.at(host::kEntityX), 12.5f) << "nobody is moved";
}

// --- F7 ----------------------------------------------------------------------

TEST_F(MissionFixes, ParameterAliasReplacesTheMergedHandles) {
  // The six variables get 100 to 105. A parameter equal to one of them becomes the value of the
  // third, 0xB30, which is 102; 106 and 0 match none and pass through.
  const uint32_t variables[] = {0xB28, 0xB2C, 0xB30, 0xB34, 0xB38, 0xB3C};
  for (size_t i = 0; i < std::size(variables); ++i)
    host::ScriptVariable(variables[i]) = 100 + static_cast<int32_t>(i);
  struct Case {
    uint32_t given, expected;
  } cases[] = {{100, 102}, {101, 102}, {102, 102}, {103, 102},
               {104, 102}, {105, 102}, {106, 106}, {0, 0}};
  for (const Case& c : cases) {
    // The queued values reach the script parameters when the host's routine collects them, so the
    // fix can only act after that call. The 55 checks that the second parameter is left alone.
    QueueParameters({c.given, 55});
    CallSiteMember(kParameterAliasSite, RunningScript, {uint32_t{1}, uint32_t{2}});
    EXPECT_EQ(host::Var<uint32_t>(host::kScriptParameters), c.expected) << c.given;
    EXPECT_EQ(host::Var<uint32_t>(host::kScriptParameters + 4), 55u);
  }
  EXPECT_EQ(Show(CallsTo(host::kCollectParameters).at(0)), "0x451010(0x1, 0x2)");
}

// --- F8 ----------------------------------------------------------------------

TEST_F(MissionFixes, ObjectModelSkipsReplacesAndMovesObjectsAtEverySite) {
  // Four outcomes: the object is not placed, gets another model, is moved, or is left as it is.
  // 2328 becomes 2327 and moves, while 2327 keeps its model and moves to the same place. An x of 0
  // can stand for "not moved" because no target has it.
  struct Case {
    int16_t model;
    bool placed;
    int16_t placed_model;
    float x, y, z;  // 0: not moved
  } cases[] = {
      {590, false, 590},
      {857, false, 857},
      {1717, false, 1717},
      {2141, false, 2141},
      {2562, false, 2562},
      {3073, false, 3073},
      {3518, false, 3518},
      {2167, true, 2168},
      {2320, true, 2319},
      {2446, true, 2444},
      {2447, true, 2443},
      {2328, true, 2327, -115.825f, 1028.55f, 11.334f},
      {2327, true, 2327, -115.825f, 1028.55f, 11.334f},
      {2321, true, 2207, -14.381f, 884.12f, 13.542f},
      {2207, true, 2207, -14.381f, 884.12f, 13.542f},
      {2168, true, 2168},
      {2563, true, 2563},
      {100, true, 100},
  };
  for (uint32_t site : kObjectModelSites) {
    for (const Case& c : cases) {
      HostCalls().clear();
      Entity e(c.model, 5.0f, 6.0f, 7.0f);
      CallSitePlain(site, {e.bytes});
      const std::vector<HostCall> placed = CallsTo(0x4DB3F0);
      ASSERT_EQ(placed.size(), c.placed ? 1u : 0u)
          << std::hex << site << std::dec << " " << c.model;
      if (c.placed) {
        EXPECT_EQ(placed[0].args, (std::vector<uint32_t>{Bits(e.bytes)}));
      }
      // Checked for skipped objects too: their model and place must stay as given.
      EXPECT_EQ(e.model(), c.placed_model);
      const bool moved = c.x != 0;
      EXPECT_EQ(e.at(host::kEntityX), moved ? c.x : 5.0f) << c.model;
      EXPECT_EQ(e.at(host::kEntityY), moved ? c.y : 6.0f) << c.model;
      EXPECT_EQ(e.at(host::kEntityZ), moved ? c.z : 7.0f) << c.model;
    }
  }
}

// --- F9 ----------------------------------------------------------------------

TEST_F(MissionFixes, FinaleObjectMarksTheEarlyObjectOfFin1) {
  // Model and script must both match for the state to become 2. The object is marked pending only
  // while the progress is 0, so the second case changes the state but not the flag. The 9 written
  // before each case shows when nothing was set.
  struct Case {
    int16_t model;
    const char* script;
    int32_t progress;
    bool pending;
    int32_t finale_state;
  } cases[] = {
      {2563, "fin_1", 0, true, 2},
      {2563, "fin_1", 1, false, 2},
      {2563, "fin_2", 0, false, 9},
      {2562, "fin_1", 0, false, 9},
  };
  for (const Case& c : cases) {
    ResetFixState();
    RunAs(c.script);
    host::ScriptVariable(0x3BC) = c.progress;
    host::ScriptVariable(0xFA4) = 9;
    Entity e(c.model);
    SetHostResult(0x4DB310, 0x31);
    EXPECT_EQ(CallSitePlain(kFinaleObjectSite, {e.bytes}), 0x31u);
    EXPECT_EQ(Shown(CallsTo(0x4DB310)),
              (std::vector<std::string>{Show({0x4DB310, 0, {Bits(e.bytes)}})}));
    EXPECT_EQ(FinaleObjectPending, c.pending) << c.script << " " << c.model;
    EXPECT_EQ(host::ScriptVariable(0xFA4), c.finale_state) << c.script << " " << c.model;
  }
}

// --- F10, F11 ----------------------------------------------------------------

namespace {
// The place and the 80.0 are the same for each swap and only the model pair differs. Restoring is
// the same list with each pair turned round.
std::vector<std::string> BuildingSwaps(std::initializer_list<std::pair<int32_t, int32_t>> swaps) {
  std::vector<HostCall> calls;
  for (const auto& [from, to] : swaps)
    calls.push_back(
        Command(0x03B6, {F(-1165.346f), F(85.534f), F(17.783f), F(80.0f), I(from), I(to)}));
  return Shown(calls);
}
}  // namespace

TEST_F(MissionFixes, Cuban2SwapsItsBuildingsAndTheyAreRestored) {
  // Script, old model and new model must all match before a swap is marked as pending. The host's
  // model change goes ahead in each case, with the model it was given.
  struct Case {
    const char* script;
    int16_t model;
    int32_t new_model;
    bool pending;
  } cases[] = {{"cuban2", 1683, 1682, true},
               {"cuban1", 1683, 1682, false},
               {"cuban2", 1684, 1682, false},
               {"cuban2", 1683, 1683, false}};
  for (const Case& c : cases) {
    ResetFixState();
    RunAs(c.script);
    Entity e(c.model);
    CallSiteMember(kModelChangeSite, e.bytes, {c.new_model});
    EXPECT_EQ(BuildingSwapPending, c.pending) << c.script << " " << c.model << " " << c.new_model;
    const std::vector<HostCall> calls = CallsTo(0x407DB0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].object, Bits(e.bytes));
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{static_cast<uint32_t>(c.new_model)}));
  }

  ResetFixState();
  RunAs("cuban2");
  Entity self;
  SetHostResult(0x46BB24, 0x88);
  EXPECT_EQ(CallSiteMember(kBuildingSwapSite, self.bytes), 0x88u);
  ASSERT_FALSE(HostCalls().empty());
  EXPECT_EQ(HostCalls()[0].routine, 0x46BB24u) << "the host's routine comes first";
  EXPECT_EQ(Shown(CommandsRun()), BuildingSwaps({{1683, 1682}, {1704, 1678}, {1684, 1651}}));

  HostCalls().clear();
  RunAs("cuban3");
  CallSiteMember(kBuildingSwapSite, self.bytes);
  EXPECT_TRUE(CommandsRun().empty());

  HostCalls().clear();
  // Set by hand, so this part does not depend on the model change site tested above.
  // RestoreBuildings has to clear the flag, or a later step would run the swaps again.
  BuildingSwapPending = true;
  RestoreBuildings();
  EXPECT_EQ(Shown(CommandsRun()), BuildingSwaps({{1682, 1683}, {1678, 1704}, {1651, 1684}}));
  EXPECT_FALSE(BuildingSwapPending);
}

// --- F12 ---------------------------------------------------------------------

TEST_F(MissionFixes, TheObjectIn1BD0IsPlacedAfterALoadAndOnItsCommands) {
  host::ScriptVariable(0x1BD0) = 0x1234;
  const std::vector<std::string> placed =
      Shown({Command(0x01BC, {I(0x1234), F(-183.824f), F(-473.223f), F(12.615f)}),
             Command(0x0177, {I(0x1234), F(0.0f)})});

  // The host's load comes first and the object is placed after it, so the position loaded from a
  // save does not win.
  CallSitePlain(kLoadObjectSite, {uint32_t{7}, uint32_t{8}});
  ASSERT_FALSE(HostCalls().empty());
  EXPECT_EQ(Show(HostCalls()[0]), "0x4bef70(0x7, 0x8)");
  EXPECT_EQ(Shown(CommandsRun()), placed);

  HostCalls().clear();
  // The parameter is compared with the handle in 0x1BD0. An equal value places the object again
  // after the host has collected it; 0x1235 below differs by one and does nothing.
  QueueParameters({0x1234});
  CallSiteMember(kObjectCommandSite, RunningScript, {uint32_t{3}, uint32_t{4}});
  EXPECT_EQ(Show(HostCalls().at(0)), "0x451010(0x3, 0x4)");
  EXPECT_EQ(Shown(CommandsRun()), placed);

  HostCalls().clear();
  QueueParameters({0x1235});
  CallSiteMember(kObjectCommandSite, RunningScript, {uint32_t{3}, uint32_t{4}});
  EXPECT_TRUE(CommandsRun().empty());
}

// --- F13 ---------------------------------------------------------------------

namespace {

constexpr int32_t kStandIn = 2563;

HostCall Lower(int32_t v) { return Command(0x01BC, {I(v), F(-378.542f), F(-554.006f), F(-20.0f)}); }
HostCall CreateStandIn() {
  return Command(0x029B, {I(kStandIn), F(-378.542f), F(-554.006f), F(20.067f)});
}
HostCall Lift(int32_t v) { return Command(0x01BC, {I(v), F(-378.542f), F(-554.006f), F(21.96f)}); }
HostCall Delete(int32_t handle) { return Command(0x0108, {I(handle)}); }

}  // namespace

TEST_F(MissionFixes, LowerAndRestoreTheObjectIn1BF4) {
  // An object in the pool before the stand-in, of another model.
  AddToPool(Pool::kObjects, 100, 0, 0, 0);
  host::ScriptVariable(0x1BF4) = 0x77;
  FinaleObjectPending = true;
  LowerObject(false);
  EXPECT_EQ(Shown(CommandsRun()), Shown({Lower(0x77), CreateStandIn()}));
  EXPECT_TRUE(ObjectLowered);
  EXPECT_TRUE(FinaleObjectPending);
  ASSERT_TRUE(PoolSlotInUse(Pool::kObjects, 1));
  const int32_t stand_in = PoolHandle(Pool::kObjects, PoolEntity(Pool::kObjects, 1));

  HostCalls().clear();
  host::ScriptVariable(0xFA4) = 0;
  RestoreObject();
  EXPECT_EQ(Shown(CommandsRun()), Shown({Lift(0x77), Delete(stand_in)}));
  EXPECT_FALSE(ObjectLowered);
  EXPECT_EQ(host::ScriptVariable(0xFA4), 2);
  EXPECT_FALSE(PoolSlotInUse(Pool::kObjects, 1));

  // With the flag, the stand-in is also placed when there is no object.
  HostCalls().clear();
  host::ScriptVariable(0x1BF4) = 0;
  LowerObject(true);
  EXPECT_EQ(Shown(CommandsRun()), Shown({CreateStandIn()}));
  EXPECT_FALSE(ObjectLowered);
  EXPECT_FALSE(FinaleObjectPending);

  HostCalls().clear();
  FinaleObjectPending = true;
  host::ScriptVariable(0x1BF4) = 0x78;
  LowerObject(true);
  EXPECT_EQ(Shown(CommandsRun()), Shown({Lower(0x78), CreateStandIn()}));
  EXPECT_TRUE(FinaleObjectPending);

  // Nothing to lift and no stand-in in the pool: only the state changes.
  ResetFixState();
  host::ScriptVariable(0x1BF4) = 0;
  // The record says lowered, but 0x1BF4 is 0 and the pool is empty. RestoreObject must clear the
  // record without running a command for a handle that does not exist.
  ObjectLowered = true;
  RestoreObject();
  EXPECT_TRUE(CommandsRun().empty());
  EXPECT_FALSE(ObjectLowered);
}

TEST_F(MissionFixes, DeleteFirst2563TakesTheFirstInUseAndSurvivesAMissingPool) {
  void* freed = AddToPool(Pool::kObjects, kStandIn, 0, 0, 0);
  AddToPool(Pool::kObjects, 2562, 0, 0, 0);
  void* first = AddToPool(Pool::kObjects, kStandIn, 0, 0, 0);
  AddToPool(Pool::kObjects, kStandIn, 0, 0, 0);
  // The slot is only marked free; its entity still has model 2563. A search by model alone would
  // take it and not the one in slot 2. Slot 1 is in use but has another model, and slot 3 fits but
  // comes later.
  FreePoolSlot(Pool::kObjects, 0);
  ASSERT_EQ(freed, PoolEntity(Pool::kObjects, 0));
  DeleteFirst2563();
  EXPECT_EQ(Shown(CommandsRun()), Shown({Delete(PoolHandle(Pool::kObjects, first))}));

  HostCalls().clear();
  const uint32_t pool = host::Var<uint32_t>(kObjectPoolVariable);
  // With the pool variable at 0 there is no list to walk, so the function must return before any
  // host call.
  host::Var<uint32_t>(kObjectPoolVariable) = 0;
  DeleteFirst2563();
  host::Var<uint32_t>(kObjectPoolVariable) = pool;
  EXPECT_TRUE(HostCalls().empty());
}

TEST_F(MissionFixes, SceneRequestSeesToAreaLevelAndObjectsAtItsPoints) {
  struct Case {
    const char* what;
    float x, y, z;
    int32_t requested, replacement;
    bool lowered;
    int32_t progress;                // script variable 0x3BC
    std::vector<uint32_t> routines;  // host calls and commands, in order
    int32_t area;                    // 0x978810 afterwards
    int32_t finale_state;            // 0xFA4 afterwards
    bool lowered_after;
    bool running = true;  // the replacement's script runs
  };
  const uint32_t kScene = 0x40AF60, kAreaRoutine = 0x40DAA0;
  const uint32_t kMove = CommandEntry(0x01BC), kCreate = CommandEntry(0x029B),
                 kDelete = CommandEntry(0x0108);
  const Case cases[] = {
      {"area 0 point",
       475.9f,
       -67.9f,
       19.9f,
       10,
       11,
       false,
       0,
       {kAreaRoutine, kScene},
       0,
       9,
       false},
      {"area 4 point",
       417.5f,
       1182.5f,
       18.5f,
       10,
       11,
       false,
       0,
       {kAreaRoutine, kScene},
       4,
       9,
       false},
      {"lower for 16",
       -282.9f,
       -511.9f,
       11.9f,
       16,
       16,
       false,
       0,
       {kMove, kCreate, kScene},
       7,
       9,
       true},
      {"no lowering for 15", -282.9f, -511.9f, 11.9f, 15, 15, false, 0, {kScene}, 7, 9, false},
      {"outside the point", -283.0f, -511.9f, 11.9f, 16, 16, false, 0, {kScene}, 7, 9, false},
      {"restore for 52",
       -378.5f,
       -596.5f,
       24.5f,
       10,
       52,
       true,
       1,
       {kMove, kDelete, kScene},
       7,
       2,
       false},
      {"52 before its story",
       -378.5f,
       -596.5f,
       24.5f,
       10,
       52,
       false,
       0,
       {kDelete, kScene},
       7,
       2,
       false},
      {"52 after its story", -378.5f, -596.5f, 24.5f, 10, 52, false, 1, {kScene}, 7, 9, false},
      {"16 replaced", 1.0f, 2.0f, 3.0f, 16, 20, false, 0, {kDelete, kScene}, 7, 2, false},
      {"16 replaced at area 4 point",
       417.5f,
       1182.5f,
       18.5f,
       16,
       20,
       false,
       0,
       {kAreaRoutine, kDelete, kScene},
       4,
       2,
       false},
      {"16 for itself", 1.0f, 2.0f, 3.0f, 16, 16, false, 0, {kScene}, 7, 9, false},
      {"elsewhere", 1.0f, 2.0f, 3.0f, 10, 11, false, 0, {kScene}, 7, 9, false},
      // The replacement's script has ended: only the area points are seen to.
      {"16 at its point after its end",
       -282.9f,
       -511.9f,
       11.9f,
       16,
       16,
       false,
       0,
       {kScene},
       7,
       9,
       false,
       false},
      {"52 restoring after its end",
       -378.5f,
       -596.5f,
       24.5f,
       10,
       52,
       true,
       1,
       {kScene},
       7,
       9,
       true,
       false},
      {"52 before its story after its end",
       -378.5f,
       -596.5f,
       24.5f,
       10,
       52,
       false,
       0,
       {kScene},
       7,
       9,
       false,
       false},
      {"16 replaced after its end",
       1.0f,
       2.0f,
       3.0f,
       16,
       20,
       false,
       0,
       {kScene},
       7,
       9,
       false,
       false},
      {"area 4 point after 16 replaced ended",
       417.5f,
       1182.5f,
       18.5f,
       16,
       20,
       false,
       0,
       {kAreaRoutine, kScene},
       4,
       9,
       false,
       false},
  };
  for (const Case& c : cases) {
    ResetFixState();
    AddToPool(Pool::kObjects, kStandIn, 0, 0, 0);
    host::ScriptVariable(0x1BF4) = 0x55;
    host::ScriptVariable(0x3BC) = c.progress;
    // 9 here and 7 in the area variable are values no step writes, so each case can tell a skipped
    // step from one that ran.
    host::ScriptVariable(0xFA4) = 9;
    host::Var<int32_t>(kArea) = 7;
    SetMissions(c.requested, c.replacement, c.running);
    ObjectLowered = c.lowered;
    const float p[3] = {c.x, c.y, c.z};
    // The site receives a pointer to three floats, while the scene routine is noted with the three
    // values themselves.
    CallSitePlain(kSceneRequestSite, {p});
    std::vector<uint32_t> seen;
    for (const HostCall& call : HostCalls())
      if (call.routine == kScene || call.routine == kAreaRoutine ||
          (call.routine & 0xFFFF0000u) == CommandEntry(0))
        seen.push_back(call.routine);
    // The comparison includes the order: area first, then object steps, and the scene request
    // last, when everything it may load is settled.
    EXPECT_EQ(seen, c.routines) << c.what;
    EXPECT_EQ(host::Var<int32_t>(kArea), c.area) << c.what;
    EXPECT_EQ(host::ScriptVariable(0xFA4), c.finale_state) << c.what;
    EXPECT_EQ(ObjectLowered, c.lowered_after) << c.what;
    const std::vector<HostCall> scene = CallsTo(kScene);
    ASSERT_EQ(scene.size(), 1u) << c.what;
    EXPECT_EQ(scene[0].args, (std::vector<uint32_t>{Bits(c.x), Bits(c.y), Bits(c.z)})) << c.what;
  }
  // The host may pass no position: it gets its call unchanged.
  ResetFixState();
  // A null pointer must not be read for a position. The host's routine is still called once, and
  // the fake notes no coordinates.
  CallSitePlain(kSceneRequestSite, {uint32_t{0}});
  ASSERT_EQ(CallsTo(kScene).size(), 1u);
  EXPECT_TRUE(CallsTo(kScene)[0].args.empty());
}

// --- F14 ---------------------------------------------------------------------

TEST_F(MissionFixes, AfterMission52TheHostGetsADrawOtherThan2And5) {
  // The requested mission decides here and not the replacement, which is an unrelated 30.
  SetMissions(52, 30);
  std::vector<int> seen(9, 0);
  for (uint32_t seed = 0; seed < 300; ++seed) {
    HostCalls().clear();
    SeedRandomEngine(seed);
    std::mt19937 expected(seed);
    int32_t d;
    // A draw of 2 or 5 is thrown away and repeated. The thrown draws also move the engine on, so
    // the replay must make them too for the two engines to end equal.
    do d = RandomInt(expected, 0, 8);
    while (d == 2 || d == 5);
    HandOverFixesAfterReturn();
    const std::vector<HostCall> calls = Only({0x5FC540, 0x5FA5B0});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].object, 0x980038u);
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{0}));
    EXPECT_EQ(calls[1].object, 0x980038u);
    EXPECT_EQ(calls[1].args, (std::vector<uint32_t>{static_cast<uint32_t>(d), 1}));
    EXPECT_TRUE(RandomEngine == expected);
    ++seen.at(calls[1].args[0]);
  }
  // Seven values remain of 0 to 8. Over 300 seeds each is expected about 43 times, so one that
  // never appears points to a wrong range. The seeds are fixed, so the result is the same on each
  // run.
  EXPECT_EQ(seen[2] + seen[5], 0);
  for (int d : {0, 1, 3, 4, 6, 7, 8}) EXPECT_GT(seen[d], 0) << d;
}

// --- F15 ---------------------------------------------------------------------

TEST_F(MissionFixes, BoxTestsPassAtOncePerTruncatedPairAndCallTheirOwnRoutineOtherwise) {
  // Both sites use the same list of pairs, but each falls back to its own routine, so mixing up
  // the two routines would fail.
  struct Site {
    uint32_t site, routine;
  } sites[] = {{0x45344E, 0x435AE0}, {0x45852E, 0x435980}};
  // Only the first and fourth arguments count, truncated toward zero: -787.9 and -475.9 give -787
  // and -475 and pass, while -788.0 does not. Both must belong to one pair in that order. 49 with
  // 235 mixes two pairs and 189 with 49 is turned round, so both go to the host.
  struct Case {
    float first, fourth;
    bool at_once;
  } cases[] = {
      {49.0f, 189.0f, true},    {136.5f, 235.5f, true},    {161.9f, 242.9f, true},
      {189.9f, 258.1f, true},   {-787.9f, -475.9f, true},  {-258.2f, -920.7f, true},
      {-230.0f, -459.0f, true}, {-129.5f, 1097.5f, true},  {-102.99f, 95.01f, true},
      {190.0f, 258.0f, false},  {-788.0f, -475.0f, false}, {49.0f, 235.0f, false},
      {189.0f, 49.0f, false},   {0.0f, 0.0f, false},
  };
  Entity self;
  for (const Site& s : sites) {
    // The low byte of 0x5A00 is 0, so the host's answer cannot be taken for a pass at once.
    SetHostResult(s.routine, 0x5A00);
    for (const Case& c : cases) {
      HostCalls().clear();
      const uint32_t result =
          CallSiteMember(s.site, self.bytes, {c.first, 2, 3, c.fourth, 5, 6, 7});
      if (c.at_once) {
        // The answer is a truth value in the low byte, and the upper bytes may hold anything. The
        // fallback below returns the host's full value and is compared whole.
        EXPECT_EQ(result & 0xFF, 1u) << c.first << " " << c.fourth;
        EXPECT_TRUE(HostCalls().empty()) << c.first << " " << c.fourth;
        continue;
      }
      EXPECT_EQ(result, 0x5A00u);
      ASSERT_EQ(HostCalls().size(), 1u);
      EXPECT_EQ(HostCalls()[0].routine, s.routine);
      EXPECT_EQ(HostCalls()[0].object, Bits(self.bytes));
      EXPECT_EQ(HostCalls()[0].args,
                (std::vector<uint32_t>{Bits(c.first), 2, 3, Bits(c.fourth), 5, 6, 7}));
    }
  }
}

// --- F16 ---------------------------------------------------------------------

TEST_F(MissionFixes, AreaCallAddsTheAreaZeroExtrasWhileTheAreaIs0) {
  host::Var<int32_t>(kArea) = 0;
  host::Var<float>(0x686FC8) = 0.25f;
  CallSitePlain(kAreaSite, {int32_t{3}});
  EXPECT_EQ(host::Var<float>(0x686FC8), 1.0f);
  EXPECT_EQ(Shown(Only({0x567AF0, 0x4CE9E0, 0x40DAA0})),
            (std::vector<std::string>{"0x567af0(0x1)", "0x4ce9e0(0)", "0x40daa0(0x3)"}));

  HostCalls().clear();
  host::Var<int32_t>(kArea) = 2;
  host::Var<float>(0x686FC8) = 0.25f;
  // The argument is 0 but the area is 2, and no extras run. With the first half, where 3 is passed
  // in area 0, this shows that the current area decides and not the area asked for.
  CallSitePlain(kAreaSite, {int32_t{0}});
  EXPECT_EQ(host::Var<float>(0x686FC8), 0.25f);
  EXPECT_EQ(Shown(Only({0x567AF0, 0x4CE9E0, 0x40DAA0})), (std::vector<std::string>{"0x40daa0(0)"}));
}

// --- The steps at the hand-over and at the end of a mission ------------------

TEST_F(MissionFixes, HandOverAndTerminationStepsByMission) {
  enum Steps { kBefore, kAfter, kEnd };
  struct Case {
    const char* what;
    Steps steps;
    int32_t requested, replacement;
    bool swap, lowered, finale;
    int32_t progress;
    std::vector<std::string> commands;
    bool cleared_51;  // the six variables end at 0
  };
  const std::vector<std::string> restore_buildings =
      BuildingSwaps({{1682, 1683}, {1678, 1704}, {1651, 1684}});
  const std::vector<std::string> restore_object = Shown({Lift(0x55)});  // no stand-in in the pool
  const std::vector<std::string> lower_object = Shown({Lower(0x55), CreateStandIn()});
  const std::vector<std::string> none;
  // Each step needs its mission and its own flag: 57 needs a pending swap, 16 a lowered object and
  // 52 a pending finale. At the end of 52 the progress must also be 0, while at the hand-over it
  // lowers even at 1. The variables of 51 are cleared after the return or at the end, not before.
  const Case cases[] = {
      {"57 swapped", kBefore, 10, 57, true, false, false, 0, restore_buildings, false},
      {"57 not swapped", kBefore, 10, 57, false, true, true, 0, none, false},
      {"56 swapped", kBefore, 10, 56, true, false, false, 0, none, false},
      {"16 lowered", kBefore, 10, 16, false, true, false, 0, restore_object, false},
      {"52 finale", kBefore, 10, 52, false, false, true, 1, lower_object, false},
      {"52 no finale", kBefore, 10, 52, false, true, false, 0, none, false},
      {"51 before", kBefore, 10, 51, false, false, false, 0, none, false},
      {"51 after", kAfter, 10, 51, true, true, true, 0, none, true},
      {"57 after", kAfter, 10, 57, true, true, true, 0, none, false},
      {"57 end", kEnd, 10, 57, true, false, false, 0, restore_buildings, false},
      {"16 end", kEnd, 10, 16, false, true, false, 0, restore_object, false},
      {"16 end not lowered", kEnd, 10, 16, true, false, true, 0, none, false},
      {"51 end", kEnd, 10, 51, true, true, true, 0, none, true},
      {"52 end before its story", kEnd, 10, 52, false, false, true, 0, lower_object, false},
      {"52 end after its story", kEnd, 10, 52, false, false, true, 1, none, false},
      {"52 end no finale", kEnd, 10, 52, false, false, false, 0, none, false},
  };
  for (const Case& c : cases) {
    ResetFixState();
    SetMissions(c.requested, c.replacement);
    BuildingSwapPending = c.swap;
    ObjectLowered = c.lowered;
    FinaleObjectPending = c.finale;
    host::ScriptVariable(0x1BF4) = 0x55;
    host::ScriptVariable(0x3BC) = c.progress;
    // All six start at 1, so a case that should leave them alone is checked as strictly as one
    // that clears them.
    for (uint32_t v : kMission51Variables) host::ScriptVariable(v) = 1;
    if (c.steps == kBefore) HandOverFixesBeforeReturn();
    if (c.steps == kAfter) HandOverFixesAfterReturn();
    if (c.steps == kEnd) TerminationFixes();
    EXPECT_EQ(Shown(CommandsRun()), c.commands) << c.what;
    for (uint32_t v : kMission51Variables)
      EXPECT_EQ(host::ScriptVariable(v), c.cleared_51 ? 0 : 1) << c.what;
    EXPECT_TRUE(Only({0x5FC540, 0x5FA5B0}).empty()) << c.what << ": mission 52 was not requested";
  }
}

// Both after-return steps at once: the variables of 51 are cleared and the
// draw after 52 happens.
TEST_F(MissionFixes, AfterTheReturnMission51AndRequested52TogetherDoBoth) {
  for (uint32_t v : kMission51Variables) host::ScriptVariable(v) = 1;
  // One step looks at the replacement and the other at the requested mission, so neither may
  // return early or shut the other out.
  SetMissions(52, 51);
  HandOverFixesAfterReturn();
  for (uint32_t v : kMission51Variables) EXPECT_EQ(host::ScriptVariable(v), 0);
  EXPECT_EQ(Only({0x5FC540, 0x5FA5B0}).size(), 2u);
}
