// The RC, parked-vehicle and traffic handlers, reached through their patched
// sites with the host's call forms, and the wiring of their sites under each
// configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "frame/random.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/fix_fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/site_call.h"
#include "substitute_host/vehicle_fakes.h"
#include "substitute_host/world_vehicle_fakes.h"
#include "tests/host/host_test_support.h"
#include "vehicles/pattern_table.h"
#include "vehicles/vehicle_classes.h"
#include "vehicles/vehicle_host.h"
#include "vehicles/world_vehicle_host.h"
#include "vehicles/world_vehicle_sites.h"

using namespace substitute;
using namespace host_test;
namespace wv = world_vehicles;

namespace {

// Sites.
constexpr uint32_t kRcCreateSites[] = {0x6075BD, 0x4458FD};
constexpr uint32_t kGeneratorSite = 0x5A7163;
constexpr uint32_t kParkedConstructSites[] = {0x45A7B9, 0x45A78C};
constexpr uint32_t kChoiceSite = 0x426FA6;
constexpr uint32_t kChoiceBSites[] = {0x426F80, 0x426BA4};
constexpr uint32_t kStreamSite = 0x4098D3;
constexpr uint32_t kTrafficConstructSite = 0x42773A;
constexpr uint32_t kCrewSite = 0x53AC31;
constexpr uint32_t kTrafficPoliceSite = 0x428D96;
constexpr uint32_t kModelTestSite = 0x428FC8;
constexpr uint32_t kPlacementSite = 0x428D7B;
constexpr uint32_t kCopCarSite = 0x633213;
constexpr uint32_t kScriptedPoliceSites[] = {0x6334CE, 0x63368A, 0x6337CB, 0x633AFB,
                                             0x633C11, 0x633D4A, 0x633E60};
constexpr uint32_t kRoadblockSite = 0x443924;
constexpr uint32_t kLeaveSite = 0x4D7AD8;
constexpr uint32_t kDriverSite = 0x4D7AB2;
constexpr uint32_t kStateSites[] = {0x4D7ACF, 0x4D7AC4};
constexpr uint32_t kNullGuardSite = 0x53D2C1;
constexpr uint32_t kEnterSites[] = {0x51DD88, 0x51DEEA, 0x51DFD1};

// Each draw the handlers make, replayed on a copy of the engine.
struct Draws {
  std::mt19937 engine = RandomEngine;
  int32_t Next(int32_t min, int32_t max) { return RandomInt(engine, min, max); }
  void Skip(int n, int32_t min, int32_t max) {
    for (int i = 0; i < n; ++i) Next(min, max);
  }
  bool Matches() const { return engine == RandomEngine; }
};

// The host's loaded vehicle list and its length.
void LoadList(const std::vector<int32_t>& models) {
  for (size_t i = 0; i < models.size(); ++i)
    host::Var<int32_t>(host::kLoadedVehicles + static_cast<uint32_t>(i) * 4) = models[i];
  SetLoadedVehicleLength(static_cast<int32_t>(models.size()));
}

void SetLoadState(int32_t model, uint8_t state) {
  host::Var<uint8_t>(host::kModelLoadStates +
                     static_cast<uint32_t>(model) * host::kModelLoadStateSize +
                     host::kModelLoadStateLoaded) = state;
}

// The host's own classes in these tests: its bikes are the models no own
// list holds but 165, 180 and 181; its boats are the own list's but 190.
constexpr int32_t kHostBikes[] = {166, 178, 191, 192, 193, 198};
bool IsHostBike(int32_t m) {
  return std::find(std::begin(kHostBikes), std::end(kHostBikes), m) != std::end(kHostBikes);
}

constexpr int32_t kHostBoats[] = {136, 160, 176, 182, 183, 184, 202, 203, 214, 223};
bool IsUsualHostBoat(int32_t m) {
  return std::find(std::begin(kHostBoats), std::end(kHostBoats), m) != std::end(kHostBoats);
}

void SetUsualHost() {
  PrepareVehicleModels();
  SetBikeModels({166, 178, 191, 192, 193, 198});
  SetBoatModels({136, 160, 176, 182, 183, 184, 202, 203, 214, 223});
  SetAutomobileModels({130, 131, 132, 133, 134, 135, 137, 138, 139, 140, 141, 142, 143,
                       144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 156, 157,
                       158, 159, 161, 162, 163, 164, 167, 168, 169, 170, 171, 172, 173,
                       174, 175, 179, 185, 186, 187, 188, 189, 196, 197, 200, 201, 204,
                       205, 206, 207, 208, 209, 210, 211, 212, 213, 215, 216, 219, 220,
                       221, 222, 224, 225, 226, 228, 229, 230, 232, 233, 234, 235, 236});
}

constexpr uint32_t kConstructors[] = {host::kBoatConstructor, host::kPlaneConstructor,
                                      host::kHeliConstructor, host::kBikeConstructor,
                                      host::kAutomobileConstructor};

struct Construction {
  uint32_t constructor;
  uint32_t object;
  int32_t model;
  uint32_t creator;
};

// The constructors called since the log was last cleared, in order.
std::vector<Construction> Constructions() {
  std::vector<Construction> built;
  for (const HostCall& c : HostCalls())
    if (std::find(std::begin(kConstructors), std::end(kConstructors), c.routine) !=
        std::end(kConstructors))
      built.push_back({c.routine, c.object, static_cast<int32_t>(c.args[0]), c.args[1]});
  return built;
}
void ClearConstructions() { HostCalls().clear(); }

bool Patched(uint32_t site) {
  const uint8_t* at = reinterpret_cast<const uint8_t*>(uintptr_t{site});
  return at[0] == 0xE8 && !CallsHost(site);
}

// Every site of the four tables that the start-up patched.
std::set<uint32_t> PatchedWorldVehicleSites() {
  std::set<uint32_t> patched;
  for (std::span<const HostCallSite> table : {std::span<const HostCallSite>(kRcCallSites),
                                              std::span<const HostCallSite>(kParkedCallSites),
                                              std::span<const HostCallSite>(kTrafficCallSites),
                                              std::span<const HostCallSite>(kRcCharacterCallSites)})
    for (const HostCallSite& s : table)
      if (Patched(s.site)) patched.insert(s.site);
  return patched;
}

std::set<uint32_t> Sites(std::initializer_list<std::span<const uint32_t>> groups) {
  std::set<uint32_t> all;
  for (std::span<const uint32_t> g : groups) all.insert(g.begin(), g.end());
  return all;
}

constexpr uint32_t kAlwaysSites[] = {kLeaveSite,     kDriverSite, 0x4D7ACF, 0x4D7AC4,
                                     kNullGuardSite, 0x51DD88,    0x51DEEA, 0x51DFD1};
constexpr uint32_t kTrafficSites[] = {
    kChoiceSite, 0x426F80,           0x426BA4,       kStreamSite,   kTrafficConstructSite,
    kCrewSite,   kTrafficPoliceSite, kModelTestSite, kPlacementSite};
constexpr uint32_t kCopSites[] = {kCopCarSite, 0x6334CE, 0x63368A, 0x6337CB,
                                  0x633AFB,    0x633C11, 0x633D4A, 0x633E60};
constexpr uint32_t kRoadblockSites[] = {kRoadblockSite};
constexpr uint32_t kParkedSites[] = {kGeneratorSite, 0x45A7B9, 0x45A78C};

// --- Wiring -------------------------------------------------------------------

struct Wiring {
  const char* name;
  std::vector<const char*> lines;
  std::set<uint32_t> patched;
};

class WorldVehicleWiring : public ::testing::TestWithParam<Wiring> {};

TEST_P(WorldVehicleWiring, PatchesExactlyTheSitesOfTheKeysThatAreOn) {
  std::string config;
  for (const char* line : GetParam().lines) config += std::string(line) + "\n";
  StartPlugin({.config = config});
  EXPECT_EQ(PatchedWorldVehicleSites(), GetParam().patched);
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, WorldVehicleWiring,
    ::testing::Values(
        Wiring{"NothingOn", {}, Sites({kAlwaysSites})},
        Wiring{"PoliceWithoutTraffic",
               {"RandomizeScriptedCopCars = true", "RandomizeRoadblocks = true",
                "AllowPlayerToDriveRCVehicles = true"},
               Sites({kAlwaysSites})},
        Wiring{"Traffic", {"TrafficRandomizer = true"}, Sites({kAlwaysSites, kTrafficSites})},
        Wiring{"TrafficAndScriptedCopCars",
               {"TrafficRandomizer = true", "RandomizeScriptedCopCars = true"},
               Sites({kAlwaysSites, kTrafficSites, kCopSites})},
        Wiring{"TrafficAndRoadblocks",
               {"TrafficRandomizer = true", "RandomizeRoadblocks = true"},
               Sites({kAlwaysSites, kTrafficSites, kRoadblockSites})},
        Wiring{"RcVehicles", {"RandomizeRCVehicles = true"}, Sites({kAlwaysSites, kRcCreateSites})},
        Wiring{"ParkedVehicles",
               {"ParkedVehiclesRandomizer = true"},
               Sites({kAlwaysSites, kParkedSites})},
        Wiring{"Everything",
               {"RandomizeRCVehicles = true", "ParkedVehiclesRandomizer = true",
                "TrafficRandomizer = true", "RandomizeScriptedCopCars = true",
                "RandomizeRoadblocks = true"},
               Sites({kAlwaysSites, kRcCreateSites, kParkedSites, kTrafficSites, kCopSites,
                      kRoadblockSites})}),
    [](const ::testing::TestParamInfo<Wiring>& info) { return std::string(info.param.name); });

TEST(WorldVehicleStartUp, TheRcKeyBuildsThePatternTableOnce) {
  StartPlugin({.config = ConfigLines({"RandomizeRCVehicles = true"})});
  EXPECT_TRUE(PatternTableBuilt());
  EXPECT_EQ(PatternTable().size(), kPatternRowCount);
}

TEST(WorldVehicleStartUp, WithTheScriptVehicleKeyTooThePatternTableIsBuiltOnce) {
  StartPlugin(
      {.config = ConfigLines({"RandomizeRCVehicles = true", "ScriptVehiclesRandomizer = true"})});
  EXPECT_EQ(PatternTable().size(), kPatternRowCount);
}

TEST(WorldVehicleStartUp, WithoutTheRcKeyThereIsNoPatternTable) {
  StartPlugin({.config = ConfigLines({"TrafficRandomizer = true"})});
  EXPECT_FALSE(PatternTableBuilt());
}

// --- Fixture ------------------------------------------------------------------

// Every key of these randomizers on, every vehicle kind enabled.
const char* const kAllOn[] = {"RandomizeRCVehicles = true", "ParkedVehiclesRandomizer = true",
                              "TrafficRandomizer = true",   "RandomizeScriptedCopCars = true",
                              "RandomizeRoadblocks = true", "EnableCars = true",
                              "EnableBikes = true",         "EnableRC = true",
                              "EnableBoats = true",         "EnableHelis = true",
                              "EnableDeadDodo = true",      "EnableAirTrain = true"};

void Start(std::initializer_list<const char*> extra = {}) {
  std::string config;
  for (const char* line : kAllOn) config += std::string(line) + "\n";
  for (const char* line : extra) config += std::string(line) + "\n";
  StartPlugin({.config = config});
  SetUsualHost();
  HostCalls().clear();
}

// A vehicle object's memory, as the host hands it to a constructor.
struct alignas(16) VehicleMemory {
  uint8_t bytes[0x600] = {};
};

}  // namespace

// --- RC toys ------------------------------------------------------------------

TEST(RcCreate, PassesTheTruncatedPositionAndTheChosenModel) {
  Start();
  // Row 9: 195 becomes one of the flying RC models; no row moves it here.
  const int32_t flying[] = {195, 231, 194};
  for (uint32_t site : kRcCreateSites) {
    Draws d;
    const int32_t expected = flying[d.Next(0, 2)];
    HostCalls().clear();
    SetHostResult(wv::kCreateRcVehicle, 0x1234ABCD);
    // The model's upper 16 bits are junk; only its low 16 bits count.
    const uint32_t eax = CallSitePlain(site, {1.9f, 2.9f, 3.9f, 7.5f, 0x7F3100C3u});
    EXPECT_EQ(eax, 0x1234ABCDu);
    const std::vector<HostCall> calls = CallsTo(wv::kCreateRcVehicle);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{Bits(1.0f), Bits(2.0f), Bits(3.0f), Bits(7.5f),
                                                    static_cast<uint32_t>(expected)}));
    EXPECT_TRUE(d.Matches());
    EXPECT_EQ(PatternChosen(9), expected);
  }
}

TEST(RcCreate, AtRow24AHelicopterIsMovedAndAPositionOfZerosMatchesRowZero) {
  Start();
  // Row 24's candidates: its three RC models, then the helicopters.
  const int32_t candidates[] = {194, 195, 231, 155, 177, 199, 217, 218, 227};
  for (int attempt = 0; attempt < 40; ++attempt) {
    Draws d;
    const int32_t pick = candidates[d.Next(0, 8)];
    HostCalls().clear();
    CallSitePlain(kRcCreateSites[0], {-812.5f, -168.2f, 10.9f, 0.0f, 194});
    const std::vector<HostCall> calls = CallsTo(wv::kCreateRcVehicle);
    ASSERT_EQ(calls.size(), 1u);
    const float y = IsHeliModel(pick) ? -178.0f : -168.0f;
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{Bits(-812.0f), Bits(y), Bits(10.0f), Bits(0.0f),
                                                    static_cast<uint32_t>(pick)}));
    // Elsewhere the same toy is not moved, whatever row 24 chose last.
    HostCalls().clear();
    CallSitePlain(kRcCreateSites[1], {-500.5f, 400.5f, 12.5f, 0.0f, 194});
    const std::vector<HostCall> elsewhere = CallsTo(wv::kCreateRcVehicle);
    ASSERT_EQ(elsewhere.size(), 1u);
    EXPECT_EQ(elsewhere[0].args[0], Bits(-500.0f));
    EXPECT_EQ(elsewhere[0].args[1], Bits(400.0f)) << pick;
    EXPECT_EQ(elsewhere[0].args[2], Bits(12.0f));
  }

  // A position truncating to (0, 0, 0) meets row 0 first, whose position is
  // none: 195 then becomes a car or a bike.
  HostCalls().clear();
  CallSitePlain(kRcCreateSites[1], {0.7f, -0.9f, 0.2f, 0.0f, 195});
  const std::vector<HostCall> calls = CallsTo(wv::kCreateRcVehicle);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[0], Bits(0.0f));
  EXPECT_EQ(calls[0].args[1], Bits(0.0f));
  EXPECT_EQ(calls[0].args[2], Bits(0.0f));
  const auto model = static_cast<int32_t>(calls[0].args[4]);
  EXPECT_TRUE(IsCarModel(model) || IsHostBike(model)) << model;
}

// A pick that cannot be made ready gives way to the requested model, which
// also becomes the row's choice: the toy is not moved as the helicopter it
// did not become, neither now nor at the next call.
TEST(RcCreate, AnUnreadyPickLeavesTheRequestedModelAndItsPlace) {
  Start();
  for (int32_t m = 130; m <= 236; ++m)
    if (m != 194) SetModelUnloadable(m);
  for (int call = 0; call < 20; ++call) {
    HostCalls().clear();
    CallSitePlain(kRcCreateSites[0], {-812.0f, -168.0f, 10.0f, 0.0f, 194});
    const std::vector<HostCall> calls = CallsTo(wv::kCreateRcVehicle);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              (std::vector<uint32_t>{Bits(-812.0f), Bits(-168.0f), Bits(10.0f), Bits(0.0f), 194u}));
    EXPECT_EQ(PatternChosen(24), 194);
  }
}

TEST(RcCreate, ANegativeModelIsPassedOnAsTheHostGaveIt) {
  Start();
  for (uint32_t m : {0x0000FFFFu, 0x1234FF00u, 0x00008000u}) {
    HostCalls().clear();
    const std::mt19937 before = RandomEngine;
    CallSitePlain(kRcCreateSites[0], {1.5f, 2.5f, 3.5f, 4.0f, m});
    const std::vector<HostCall> calls = CallsTo(wv::kCreateRcVehicle);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              (std::vector<uint32_t>{Bits(1.5f), Bits(2.5f), Bits(3.5f), Bits(4.0f), m}));
    EXPECT_EQ(RoutinesCalled(), std::vector<uint32_t>{wv::kCreateRcVehicle}) << "nothing loaded";
    EXPECT_TRUE(RandomEngine == before);
  }
}

// A position without whole numbers matches no row's position and is passed
// on as the host's floats; the model is chosen all the same.
TEST(RcCreate, APositionWithoutWholeNumbersIsPassedOnAsTheHostsFloats) {
  Start();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int32_t flying[] = {195, 231, 194};
  for (const auto& [x, y, z] : {std::tuple{nan, 2.5f, 3.5f}, std::tuple{1.5f, 3e9f, 3.5f},
                                std::tuple{1.5f, 2.5f, -std::numeric_limits<float>::infinity()}}) {
    Draws d;
    const int32_t expected = flying[d.Next(0, 2)];
    HostCalls().clear();
    CallSitePlain(kRcCreateSites[1], {x, y, z, 4.0f, 195});
    const std::vector<HostCall> calls = CallsTo(wv::kCreateRcVehicle);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{Bits(x), Bits(y), Bits(z), Bits(4.0f),
                                                    static_cast<uint32_t>(expected)}));
    EXPECT_TRUE(d.Matches());
  }
}

// --- RC character sites -----------------------------------------------------

namespace {

struct RcScene {
  void* player = NewEntity();
  void* other = NewEntity();
  void* rc = NewEntity(171);
  void* car = NewEntity(130);
  RcScene() {
    SetPlayer(player, nullptr);
    for (void* ped : {player, other}) {
      host::Field<float>(ped, host::kEntityX) = 10.0f;
      host::Field<float>(ped, host::kEntityY) = -20.0f;
      host::Field<float>(ped, host::kEntityZ) = 3.5f;
    }
  }
  void Seat(void* ped, void* vehicle) {
    host::Field<void*>(ped, wv::kPedVehicle) = vehicle;
    host::Field<uint8_t>(ped, wv::kPedInVehicle) = 1;
  }
};

// The routines a handler called, the player test left out.
std::vector<uint32_t> RoutinesBesidesThePlayerTest() {
  std::vector<uint32_t> r;
  for (uint32_t routine : RoutinesCalled())
    if (routine != host::kIsPlayer) r.push_back(routine);
  return r;
}

void CheckDriverAndState(bool allow_player) {
  RcScene scene;
  SetHostResult(wv::kDriverState, 0xD0000001);
  SetHostResult(wv::kPassengerOfRc, 0xD0000002);
  SetHostResult(wv::kTakeWheel, 0xD0000003);
  SetHostResult(wv::kVehicleState, 0xD0000004);
  struct Case {
    void* ped;
    void* vehicle;
    uint32_t driver_routine;
    uint32_t driver_result;
    bool rc;
  };
  const Case cases[] = {
      {scene.player, nullptr, wv::kDriverState, 0xD0000001, false},
      {scene.player, scene.car, wv::kDriverState, 0xD0000001, false},
      {scene.player, scene.rc, allow_player ? wv::kTakeWheel : wv::kPassengerOfRc,
       allow_player ? 0xD0000003u : 0xD0000002u, true},
      {scene.other, nullptr, wv::kDriverState, 0xD0000001, false},
      {scene.other, scene.car, wv::kDriverState, 0xD0000001, false},
      {scene.other, scene.rc, wv::kPassengerOfRc, 0xD0000002, true},
  };
  for (const Case& c : cases) {
    scene.Seat(c.ped, c.vehicle);
    HostCalls().clear();
    EXPECT_EQ(CallSiteMember(kDriverSite, c.ped), c.driver_result);
    ASSERT_EQ(RoutinesBesidesThePlayerTest(), std::vector<uint32_t>{c.driver_routine});
    EXPECT_EQ(HostCalls().back().object, Bits(c.ped));
    if (c.driver_routine == wv::kTakeWheel) {
      EXPECT_EQ(HostCalls().back().args, std::vector<uint32_t>{Bits(c.vehicle)});
    }
    for (uint32_t site : kStateSites) {
      HostCalls().clear();
      EXPECT_EQ(CallSiteMember(site, c.ped), c.rc ? 0u : 0xD0000004u);
      EXPECT_EQ(RoutinesCalled(),
                c.rc ? std::vector<uint32_t>{} : std::vector<uint32_t>{wv::kVehicleState});
    }
  }
}

}  // namespace

TEST(RcCharacters, DriverAndStateWhenThePlayerMayNotDriveRcVehicles) {
  Start();
  CheckDriverAndState(false);
}

TEST(RcCharacters, DriverAndStateWhenThePlayerMayDriveRcVehicles) {
  Start({"AllowPlayerToDriveRCVehicles = true"});
  CheckDriverAndState(true);
}

TEST(RcCharacters, LeavingAnRcVehicleSetsTheCharacterDownAbove) {
  Start();
  RcScene scene;
  SetHostResult(wv::kLeaveVehicleState, 0x1EAF0001);
  for (void* vehicle : {static_cast<void*>(nullptr), scene.car}) {
    scene.Seat(scene.other, vehicle);
    HostCalls().clear();
    EXPECT_EQ(CallSiteMember(kLeaveSite, scene.other), 0x1EAF0001u);
    EXPECT_EQ(RoutinesCalled(), std::vector<uint32_t>{wv::kLeaveVehicleState});
    EXPECT_EQ(host::Field<uint8_t>(scene.other, wv::kPedInVehicle), 1) << "left to the host";
  }
  for (void* ped : {scene.player, scene.other}) {
    scene.Seat(ped, scene.rc);
    HostCalls().clear();
    CallSiteMember(kLeaveSite, ped);
    const std::vector<HostCall> calls = HostCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].routine, kEntityMoved);
    EXPECT_EQ(calls[0].object, Bits(ped));
    EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{Bits(10.0f), Bits(-20.0f), Bits(5.5f)}));
    EXPECT_EQ(host::Field<uint8_t>(ped, wv::kPedInVehicle), 0);
  }
}

TEST(RcCharacters, OnlyThePlayerEntersAnRcVehicleWithTheFlagSet) {
  Start();
  RcScene scene;
  SetHostResult(wv::kEnterVehicle, 0xE7E70001);
  struct Case {
    void* ped;
    void* vehicle;
    uint32_t flag;
    uint32_t passed;
  };
  const Case cases[] = {
      {scene.player, scene.rc, 0, 1},  {scene.player, scene.rc, 7, 1},
      {scene.player, scene.car, 0, 0}, {scene.player, scene.car, 7, 7},
      {scene.other, scene.rc, 0, 0},   {scene.player, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    for (uint32_t site : kEnterSites) {
      HostCalls().clear();
      EXPECT_EQ(CallSiteMember(site, c.ped, {c.vehicle, c.flag}), 0xE7E70001u);
      const std::vector<HostCall> calls = CallsTo(wv::kEnterVehicle);
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].object, Bits(c.ped));
      EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{Bits(c.vehicle), c.passed}));
    }
  }
}

TEST(NullGuard, ANullObjectGetsZeroWithoutTheHost) {
  Start();
  SetHostResult(wv::kGuardedRoutine, 0x600D0001);
  EXPECT_EQ(CallSiteMember(kNullGuardSite, nullptr), 0u);
  EXPECT_TRUE(HostCalls().empty());
  void* object = NewEntity();
  EXPECT_EQ(CallSiteMember(kNullGuardSite, object), 0x600D0001u);
  ASSERT_EQ(HostCalls().size(), 1u);
  EXPECT_EQ(HostCalls()[0].object, Bits(object));
}

// --- Parked vehicles ----------------------------------------------------------

TEST(ParkedGenerator, TheBoatGeneratorMakesHostBoatsOthersAnythingButTheThree) {
  Start();
  SetHostResult(wv::kProcessGenerator, 0x6E6E0001);
  GeneratorRecord boat{176};
  GeneratorRecord other{136};
  for (int call = 0; call < 50; ++call) {
    for (GeneratorRecord* g : {&boat, &other}) {
      const int32_t own = g->model;
      Draws d;
      int32_t expected;
      do {
        expected = d.Next(130, 236);
      } while (own == 176 ? !IsUsualHostBoat(expected)
                          : (expected == 165 || expected == 180 || expected == 181));
      HostCalls().clear();
      EXPECT_EQ(CallSiteMember(kGeneratorSite, g), 0x6E6E0001u);
      const std::vector<HostCall> calls = CallsTo(wv::kProcessGenerator);
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].args, std::vector<uint32_t>{static_cast<uint32_t>(expected)});
      EXPECT_EQ(g->model, own);
      EXPECT_TRUE(d.Matches());
    }
  }
}

TEST(ParkedGenerator, OnAHostWithoutBoatsTheBoatGeneratorKeepsItsModel) {
  Start();
  SetBoatModels({});
  GeneratorRecord boat{176};
  Draws d;
  d.Skip(1000, 130, 236);
  CallSiteMember(kGeneratorSite, &boat);
  const std::vector<HostCall> calls = CallsTo(wv::kProcessGenerator);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, std::vector<uint32_t>{176u});
  EXPECT_EQ(boat.model, 176);
  EXPECT_TRUE(d.Matches()) << "exactly 1,000 draws";
}

TEST(ParkedConstruct, ALoadedReadyLandVehicleTakesThePlace) {
  Start();
  // Boats of the own list, the three and junk are drawn past; the first
  // valid model ends the draws, and is taken only when it is ready (150),
  // else the requested model stays (151).
  const std::vector<int32_t> list = {190, 165, 180, 181, 0, 300, -1, 150, 151};
  LoadList(list);
  SetModelLoaded(150, true);
  SetModelLoaded(151, false);
  for (uint32_t site : kParkedConstructSites) {
    for (int call = 0; call < 20; ++call) {
      Draws d;
      int32_t drawn = 0;
      int draws = 0;
      do {
        drawn = list[static_cast<size_t>(d.Next(0, 8))];
        ++draws;
      } while (drawn != 150 && drawn != 151 && draws < 21);
      const int32_t expected = drawn == 150 ? 150 : 136;
      VehicleMemory memory;
      ClearConstructions();
      EXPECT_EQ(CallSiteMember(site, memory.bytes, {136, 0xC0FFEEu}), Bits(memory.bytes));
      const std::vector<Construction> built = Constructions();
      ASSERT_EQ(built.size(), 1u);
      EXPECT_EQ(built.back().object, Bits(memory.bytes));
      EXPECT_EQ(built.back().model, expected);
      EXPECT_EQ(built.back().creator, 0xC0FFEEu);
      EXPECT_EQ(built.back().constructor,
                expected == 136 ? host::kBoatConstructor : host::kAutomobileConstructor);
      EXPECT_TRUE(d.Matches());
    }
  }
}

TEST(ParkedConstruct, OnlyRejectedOrUnreadyModelsKeepTheRequestedOne) {
  Start();
  struct Case {
    std::vector<int32_t> list;
    int32_t length;
    int draws;
  };
  const Case cases[] = {
      {{136, 165, 180, 181, 0, 300, -1}, 7, 21},  // only rejected models
      {{136, 165, 180, 181}, 4, 21},              // only rejected, all loaded
      {{150}, 1, 1},                              // valid, but not ready
      {{150}, 0, 0},                              // an empty list
      {{150}, -3, 0},                             // a negative length
  };
  // The rejected models are loaded, as the host's list says: what was drawn
  // last still does not take the place.
  for (int32_t m : {136, 165, 180, 181}) SetModelLoaded(m, true);
  for (const Case& c : cases) {
    LoadList(c.list);
    SetLoadedVehicleLength(c.length);
    Draws d;
    d.Skip(c.draws, 0, static_cast<int32_t>(std::max<size_t>(c.list.size(), 1)) - 1);
    VehicleMemory memory;
    ClearConstructions();
    CallSiteMember(kParkedConstructSites[0], memory.bytes, {223, 9u});
    ASSERT_EQ(Constructions().size(), 1u);
    EXPECT_EQ(Constructions()[0].model, 223);
    EXPECT_EQ(Constructions()[0].constructor, host::kBoatConstructor)
        << "a requested boat is built as a boat";
    EXPECT_TRUE(d.Matches());
  }
}

// --- Traffic choices ----------------------------------------------------------

namespace {

// The draws of a choice over `list`: the first index whose model `accept`
// takes, within 21.
template <typename Accept>
std::optional<int32_t> ExpectedLoadedDraw(Draws& d, const std::vector<int32_t>& list,
                                          Accept accept) {
  for (int i = 0; i < 21; ++i) {
    const int32_t m = list[static_cast<size_t>(d.Next(0, static_cast<int32_t>(list.size()) - 1))];
    if (accept(m)) return m;
  }
  return std::nullopt;
}

}  // namespace

TEST(TrafficChoice, RejectedModelsEndAfter21DrawsWithTheFallbacks) {
  Start({"EnableAirTrain = false", "EnableDeadDodo = false"});
  const std::vector<int32_t> rejected = {165, 180, 181, 0, 300, -1};
  LoadList(rejected);
  for (uint32_t site : {kChoiceSite, kChoiceBSites[0], kChoiceBSites[1]}) {
    Draws d;
    d.Skip(21, 0, 5);
    EXPECT_EQ(static_cast<int32_t>(CallSitePlain(site)), site == kChoiceSite ? -1 : 156);
    EXPECT_TRUE(d.Matches());
  }
  // One acceptable entry among them is found within the 21 draws, or not.
  const std::vector<int32_t> one = {165, 180, 181, 0, 300, -1, 150};
  LoadList(one);
  for (int call = 0; call < 30; ++call) {
    for (uint32_t site : {kChoiceSite, kChoiceBSites[0]}) {
      Draws d;
      const std::optional<int32_t> m =
          ExpectedLoadedDraw(d, one, [](int32_t v) { return v == 150; });
      EXPECT_EQ(static_cast<int32_t>(CallSitePlain(site)),
                m.value_or(site == kChoiceSite ? -1 : 156));
      EXPECT_TRUE(d.Matches());
    }
  }
}

TEST(TrafficChoice, AnEmptyListOrANegativeLengthMakesNoDraw) {
  Start();
  for (int32_t length : {0, -1, -100000}) {
    LoadList({150});
    SetLoadedVehicleLength(length);
    const std::mt19937 before = RandomEngine;
    EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceSite)), -1);
    EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceBSites[0])), 156);
    EXPECT_TRUE(RandomEngine == before);
  }
}

TEST(TrafficChoice, TheTwoOdditiesFollowTheirKeys) {
  // Air train off, dead dodo on: a drawn 180 is taken only as a host bike.
  Start({"EnableAirTrain = false"});
  LoadList({180});
  SetBikeModels({});
  Draws d;
  d.Skip(21, 0, 0);
  EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceSite)), -1);
  EXPECT_TRUE(d.Matches());
  SetBikeModels({180});
  EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceSite)), 180);
  LoadList({181});
  EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceSite)), 181);
}

TEST(TrafficChoice, EveryClassDisabledEndsAfter21Draws) {
  StartPlugin({.config = ConfigLines({"TrafficRandomizer = true"})});
  SetUsualHost();
  const std::vector<int32_t> list = {130, 166, 171, 190, 155, 180, 181};
  LoadList(list);
  for (int call = 0; call < 3; ++call) {
    Draws d;
    d.Skip(21, 0, 6);
    EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceSite)), -1);
    EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceBSites[1])), 156);
    d.Skip(21, 0, 6);
    EXPECT_TRUE(d.Matches());
  }
  // The stream choice then gives only models that are loaded already.
  SetModelLoaded(200, true);
  for (int call = 0; call < 30; ++call) {
    Draws d;
    int32_t expected = -1;
    for (int i = 0; i < 21; ++i) {
      const int32_t m = d.Next(130, 236);
      if (m == 200) {
        expected = m;
        break;
      }
    }
    EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kStreamSite)), expected);
    EXPECT_TRUE(d.Matches());
  }
}

TEST(TrafficStream, EnabledModelsAreTakenAsDrawn) {
  Start({"EnableCars = false", "EnableBikes = false", "EnableRC = false", "EnableBoats = false",
         "EnableAirTrain = false", "EnableDeadDodo = false"});
  // Helicopters only: the first helicopter drawn, or a ready model.
  for (int call = 0; call < 30; ++call) {
    Draws d;
    int32_t expected = -1;
    for (int i = 0; i < 21; ++i) {
      const int32_t m = d.Next(130, 236);
      if (IsHeliModel(m)) {
        expected = m;
        break;
      }
    }
    EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kStreamSite)), expected);
    EXPECT_TRUE(d.Matches());
  }
}

namespace {

void CheckForced(int32_t forced) {
  LoadList({150});
  const std::mt19937 before = RandomEngine;
  HostCalls().clear();
  EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceSite)), forced);
  EXPECT_EQ(CallsTo(host::kRequestModel).size(), 1u) << "a forced model not loaded is loaded";
  EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceSite)), forced);
  EXPECT_EQ(CallsTo(host::kRequestModel).size(), 1u) << "and then not again";
  EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kStreamSite)), forced);
  EXPECT_TRUE(RandomEngine == before);
  // The other choices ignore the forced vehicle.
  EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceBSites[0])), 150);
}

// Forcing that a later line undid: traffic draws as if nothing were forced.
void CheckUnforced() {
  const std::vector<int32_t> list = {150, 165};
  LoadList(list);
  for (int call = 0; call < 20; ++call) {
    Draws d;
    const std::optional<int32_t> m =
        ExpectedLoadedDraw(d, list, [](int32_t v) { return v == 150; });
    EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kChoiceSite)), m.value_or(-1));
    EXPECT_TRUE(d.Matches());
  }
  // The stream choice: every model but 165 is of an enabled kind here.
  for (int call = 0; call < 20; ++call) {
    Draws d;
    int32_t expected = -1;
    for (int i = 0; i < 21 && expected < 0; ++i) {
      const int32_t m = d.Next(130, 236);
      if (m != 165) expected = m;
    }
    EXPECT_EQ(static_cast<int32_t>(CallSitePlain(kStreamSite)), expected);
    EXPECT_TRUE(d.Matches());
  }
}

}  // namespace

TEST(TrafficForced, Model130) {
  Start({"ForcedVehicleID = 130"});
  CheckForced(130);
}

TEST(TrafficForced, Model236) {
  Start({"ForcedVehicleID = 236"});
  CheckForced(236);
}

TEST(TrafficForced, UndoneByZero) {
  Start({"ForcedVehicleID = 200", "ForcedVehicleID = 0"});
  CheckUnforced();
}

TEST(TrafficForced, UndoneBy300) {
  Start({"ForcedVehicleID = 200", "ForcedVehicleID = 300"});
  CheckUnforced();
}

TEST(TrafficForced, UndoneByMinusFive) {
  Start({"ForcedVehicleID = 200", "ForcedVehicleID = -5"});
  CheckUnforced();
}

// --- Traffic construction -------------------------------------------------------

TEST(TrafficConstruct, TheOdditiesAreBoatsThePoliceCarGetsItsExtras) {
  Start();
  SetBoatModels({136, 160, 176, 182, 183, 184, 202, 203, 214, 223});  // not 190
  struct Case {
    int32_t model;
    uint32_t constructor;
  };
  const Case cases[] = {{180, host::kBoatConstructor},       {181, host::kBoatConstructor},
                        {190, host::kBoatConstructor},  // the own boat list decides
                        {195, host::kAutomobileConstructor}, {156, host::kAutomobileConstructor},
                        {165, host::kAutomobileConstructor}};
  for (const Case& c : cases) {
    VehicleMemory memory;
    host::Field<int32_t>(memory.bytes, wv::kPoliceVehicleMode) = 77;
    ClearConstructions();
    HostCalls().clear();
    EXPECT_EQ(CallSiteMember(kTrafficConstructSite, memory.bytes, {c.model, 0xAB}),
              Bits(memory.bytes));
    ASSERT_EQ(Constructions().size(), 1u) << c.model;
    EXPECT_EQ(Constructions()[0].constructor, c.constructor) << c.model;
    EXPECT_EQ(Constructions()[0].model, c.model);
    EXPECT_EQ(Constructions()[0].creator, 0xABu);
    const std::vector<HostCall> extras = CallsTo(wv::kPoliceVehicleExtras);
    if (c.model == 156) {
      ASSERT_EQ(extras.size(), 1u);
      EXPECT_EQ(extras[0].object, Bits(memory.bytes));
      EXPECT_EQ(extras[0].args, std::vector<uint32_t>{1u});
      EXPECT_EQ(host::Field<int32_t>(memory.bytes, wv::kPoliceVehicleMode), 5);
    } else {
      EXPECT_TRUE(extras.empty());
      EXPECT_EQ(host::Field<int32_t>(memory.bytes, wv::kPoliceVehicleMode), 77);
    }
  }
}

TEST(CopCarConstruct, DrawsALoadedModelAnd165OnlyWhileTheRequestedIsNotReady) {
  Start();
  // Every model of the list is loaded, as the host's list says; 137 is a
  // requested model that is ready, 138 one that is not.
  const std::vector<int32_t> list = {165, 181, 300, 180, 190};
  for (int32_t m : {165, 180, 181, 190, 137}) SetModelLoaded(m, true);
  SetModelLoaded(138, false);
  struct Case {
    int32_t requested;
    bool requested_ready;
  };
  for (uint32_t site : {kCopCarSite, kRoadblockSite}) {
    LoadList(list);
    for (const Case& c : {Case{137, true}, Case{138, false}}) {
      for (int call = 0; call < 30; ++call) {
        // 180, 181 and 300 are drawn past; 165 too while the requested
        // model is ready, else it ends the draws with the requested model,
        // which is not ready and gives way to the police car.
        Draws d;
        const std::optional<int32_t> stop = ExpectedLoadedDraw(
            d, list, [&](int32_t v) { return v == 190 || (v == 165 && !c.requested_ready); });
        const int32_t expected = stop == 190 ? 190 : (c.requested_ready ? c.requested : 156);
        VehicleMemory memory;
        host::Field<uint8_t>(memory.bytes, wv::kVehicleStatus) = 0xE5;
        ClearConstructions();
        EXPECT_EQ(CallSiteMember(site, memory.bytes, {c.requested, 3}), Bits(memory.bytes));
        EXPECT_TRUE(d.Matches()) << c.requested;
        ASSERT_EQ(Constructions().size(), 1u);
        EXPECT_EQ(Constructions()[0].model, expected) << c.requested;
        EXPECT_EQ(Constructions()[0].constructor,
                  expected == 190 ? host::kBoatConstructor : host::kAutomobileConstructor);
        EXPECT_EQ(Constructions()[0].creator, 3u);
        EXPECT_EQ(host::Field<uint8_t>(memory.bytes, wv::kVehicleStatus), 0x1D);
      }
    }

    // Only rejected models, all of them loaded: after 21 draws the
    // requested model is built, whatever was drawn last.
    const std::vector<int32_t> rejected = {165, 180, 181};
    LoadList(rejected);
    Draws d;
    d.Skip(21, 0, 2);
    VehicleMemory memory;
    ClearConstructions();
    CallSiteMember(site, memory.bytes, {137, 3});
    EXPECT_TRUE(d.Matches());
    ASSERT_EQ(Constructions().size(), 1u);
    EXPECT_EQ(Constructions()[0].model, 137);
  }
}

// A requested model beyond the host's model tables is not ready: the
// police car takes its place, and nothing is read or requested for it.
TEST(CopCarConstruct, ARequestedModelBeyondTheHostsTablesGivesThePoliceCar) {
  Start();
  SetModelLoaded(156, true);
  for (uint32_t site : {kCopCarSite, kRoadblockSite}) {
    for (const std::vector<int32_t>& list :
         {std::vector<int32_t>{}, std::vector<int32_t>{100000, 0x10000000, -7}}) {
      LoadList(list);
      for (int32_t requested : {host::kModelCount, 100000, 0x10000000, -100000}) {
        VehicleMemory memory;
        HostCalls().clear();
        EXPECT_EQ(CallSiteMember(site, memory.bytes, {requested, 3}), Bits(memory.bytes));
        ASSERT_EQ(Constructions().size(), 1u) << requested;
        EXPECT_EQ(Constructions()[0].model, 156) << requested;
        EXPECT_TRUE(CallsTo(host::kRequestModel).empty()) << requested;
      }
    }
  }
}

// --- The other traffic handlers ---------------------------------------------

TEST(PoliceModel, EveryVehicleIsSetUpAsThePoliceCarAndKeepsItsModel) {
  Start();
  SetHostResult(wv::kPoliceVehicleSetUp, 0x90110001);
  for (uint32_t site :
       Sites({kScriptedPoliceSites, std::span<const uint32_t>(&kTrafficPoliceSite, 1)})) {
    for (int16_t model : {int16_t{130}, int16_t{-5}, int16_t{156}}) {
      void* vehicle = NewEntity(model);
      HostCalls().clear();
      EXPECT_EQ(CallSitePlain(site, {vehicle}), 0x90110001u);
      ASSERT_EQ(HostCalls().size(), 1u);
      EXPECT_EQ(HostCalls()[0].args, (std::vector<uint32_t>{Bits(vehicle), 156u}));
      EXPECT_EQ(host::EntityModel(vehicle), model);
    }
  }
}

TEST(TrafficModelTest, RcVehiclesAndHostBoatsFail) {
  Start();
  SetBoatModels({136, 160});  // 190 is no boat to this host
  struct Case {
    int32_t model;
    uint8_t answer;
  };
  const Case cases[] = {{171, 0}, {194, 0}, {136, 0}, {160, 0}, {130, 1}, {190, 1}, {-3, 1}};
  for (const Case& c : cases) {
    HostCalls().clear();
    EXPECT_EQ(CallSitePlain(kModelTestSite, {c.model}) & 0xFF, c.answer) << c.model;
  }
}

TEST(VehiclePlacement, BoatsAreLiftedAndBoatsAndPoliceTypesGetTheStatusBits) {
  Start();
  SetBoatModels({190, 203, 136});
  SetHostResult(wv::kPlaceVehicle, 0x91ACE001);
  struct Case {
    int16_t model;
    float z;
    uint8_t status;
  };
  const Case cases[] = {{190, 12.0f, 0x1D}, {203, 10.0f, 0x1D}, {136, 11.0f, 0x1D},
                        {156, 10.0f, 0x1D}, {130, 10.0f, 0xE5}, {214, 10.0f, 0xE5}};
  for (const Case& c : cases) {
    void* vehicle = NewEntity(c.model);
    host::Field<float>(vehicle, host::kEntityZ) = 10.0f;
    host::Field<uint8_t>(vehicle, wv::kVehicleStatus) = 0xE5;
    EntityPlacements().clear();
    EXPECT_EQ(CallSitePlain(kPlacementSite, {vehicle}), 0x91ACE001u);
    ASSERT_EQ(EntityPlacements().size(), 1u);
    EXPECT_EQ(EntityPlacements()[0].z, c.z) << c.model;
    EXPECT_EQ(EntityPlacements()[0].status, c.status) << c.model;
  }
}

TEST(VehicleCrew, TypesChooseTheModelWhichIsLoadedFirst) {
  Start();
  SetHostResult(wv::kCreateCharacter, 0xC4E70001);
  struct Case {
    int32_t type, model, passed;
    bool loaded;  // already loaded before the call
    bool load;    // the handler loads it
  };
  const Case cases[] = {
      {16, 1, 5, false, true},
      {17, 9, 6, false, true},
      {5, 3, 0, false, true},
      {5, 1, 0, true, false},
      {5, 40, 40, true, false},
      {5, -4, -4, false, false},
      // The last model the host's tables hold, and models beyond them, which
      // are neither read nor requested: the host's value stands.
      {5, host::kModelCount - 1, host::kModelCount - 1, false, true},
      {5, host::kModelCount, host::kModelCount, false, false},
      {5, 100000, 100000, false, false},
      {5, 0x10000000, 0x10000000, false, false},
  };
  for (const Case& c : cases) {
    if (c.passed >= 0 && c.passed < host::kModelCount) SetLoadState(c.passed, c.loaded ? 1 : 0);
    HostCalls().clear();
    EXPECT_EQ(CallSitePlain(kCrewSite, {c.type, c.model, 0x33u, 0x44u}), 0xC4E70001u);
    EXPECT_EQ(CallsTo(host::kRequestModel).size(), c.load ? 1u : 0u) << c.type << " " << c.model;
    const std::vector<HostCall> calls = CallsTo(wv::kCreateCharacter);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args,
              (std::vector<uint32_t>{static_cast<uint32_t>(c.type), static_cast<uint32_t>(c.passed),
                                     0x33u, 0x44u}));
  }
}
