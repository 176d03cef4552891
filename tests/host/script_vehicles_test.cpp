// The script vehicle handlers and their always-on fixes, reached through
// their patched sites with the host's call forms.
#include "vehicles/script_vehicles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "frame/random.h"
#include "frame/settings.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_host.h"
#include "substitute_host/site_call.h"
#include "substitute_host/vehicle_fakes.h"
#include "tests/common/scripted_outputs.h"
#include "tests/common/vehicle_model_sets.h"
#include "tests/host/host_test_support.h"
#include "vehicles/pattern_table.h"
#include "vehicles/vehicle_classes.h"
#include "vehicles/vehicle_host.h"
#include "vehicles/vehicle_sites.h"

using namespace substitute;
using namespace host_test;
using namespace vehicle_model_sets;

namespace {

// Makes host-style calls at the patched addresses and checks what the handlers leave in the script
// parameter slots and in the call log. For script commands a test queues parameters and calls a
// site; the host's collector fills the slots, and the handler may then rewrite the model or the
// position in place. Random choices are checked either by gathering many runs into a set or by
// scripting engine outputs that name one exact entry. Models, player, settings and the bike1
// record are global, so setup runs before each test and loops clear the log before calls they
// count.
constexpr uint32_t kCarCreateSite = 0x44A1FD;
constexpr uint32_t kAutomobileSite = 0x42AEB0;
constexpr uint32_t kModelCheckSite = 0x445267;
constexpr uint32_t kBike1CheckSite = 0x445202;
constexpr uint32_t kCuban4CheckSite = 0x4536A0;
constexpr uint32_t kHait2PositionSite = 0x44AA20;
constexpr uint32_t kObjectGuardSite = 0x6316CE;
constexpr uint32_t kConditionFlagSite = 0x458A57;

// The collector is told to return this value, so finding it in a call's result shows that the
// handler passed the collector's answer on.
constexpr uint32_t kCollectorResult = 0x13572468;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The slots are raw 32-bit words. For a creation slot 0 is the model and slots 1 to 3 are x, y and
// z; for a model test the model is in slot 1. SlotInt and SlotFloat read the same bits without
// converting them.
uint32_t& Slot(size_t i) { return (&host::Var<uint32_t>(host::kScriptParameters))[i]; }
int32_t SlotInt(size_t i) { return static_cast<int32_t>(Slot(i)); }
float SlotFloat(size_t i) { return std::bit_cast<float>(Slot(i)); }

const Models kHelis = Of(IsHeliModel);
const Models kCarsAndBikes = Join(Of(IsCarModel), kBikes);

// The script named `name` runs the create-vehicle command for `model` at
// (x, y, z); the slots hold what the host then creates.
void* Thread(const char* name) { return NewScriptThread(name, 0); }

uint32_t Create(void* script, int32_t model, float x, float y, float z) {
  // Coordinates are queued as float bit patterns, not converted numbers. The arguments 7 and 4
  // mean nothing to the tests beyond having to reach the collector unchanged.
  QueueParameters({static_cast<uint32_t>(model), Bits(x), Bits(y), Bits(z)});
  return CallSiteMember(kCarCreateSite, script, {7u, 4u});
}

// A test command with the model in slot 1.
void Check(uint32_t site, void* script, int32_t model) {
  QueueParameters({0, static_cast<uint32_t>(model)});
  EXPECT_EQ(CallSiteMember(site, script, {2u, 3u}), kCollectorResult);
}

// Gives the host the model classes the handlers ask about: six bikes, ten boats, the helicopters
// and the three-passenger models. Tests that count list entries depend on these sets, so adding a
// bike or a boat here shifts their expected draws. It ends with no player, no vehicle and an empty
// log.
void SetUpVehicleHost() {
  PrepareVehicleModels();
  SetBikeModels({166, 178, 191, 192, 193, 198});
  SetBoatModels({136, 160, 176, 182, 183, 184, 202, 203, 214, 223});
  for (int32_t m : kThreePassengers) SetPassengers(m, 3);
  for (int32_t m : kHelis) SetModelInfo(m, host::kModelKindVehicle, host::kVehicleClassHeli);
  SetHostResult(host::kCollectParameters, kCollectorResult);
  SetPlayer(nullptr, nullptr);
  HostCalls().clear();
}

// Every optional key is on here. Tests that need one off change the configuration variable
// afterwards, which works for keys read at each call.
class ScriptVehicles : public ::testing::Test {
 protected:
  void SetUp() override {
    StartPlugin(
        {.config = ConfigLines({"ScriptVehiclesRandomizer = true", "RandomizeRCVehicles = true",
                                "OffroadMissions = true", "RCMissions = true",
                                "ChopperCheckpoints = true", "PizzaBoy = true"})});
    SetUpVehicleHost();
  }
};

// Every model a creation gives over many runs.
Models Outcomes(void* script, int32_t model, float x, float y, float z, int runs = 2000) {
  // The run count keeps set comparisons reliable: with 83 equally likely entries, the chance that
  // a given one never appears in 2000 runs is about 3 in 100 billion. Far fewer runs would make
  // the tests fail at random.
  Models seen;
  for (int i = 0; i < runs; ++i) {
    Create(script, model, x, y, z);
    seen.insert(SlotInt(0));
  }
  return seen;
}

}  // namespace

// --- Creation --------------------------------------------------------------

TEST_F(ScriptVehicles, CreationCollectsFirstThenLoadsTheChoiceAndReturnsTheCollectorsResult) {
  void* script = Thread("porno4");
  EXPECT_EQ(Create(script, 191, 1000.5f, 1000.5f, 10.5f), kCollectorResult);
  const int32_t chosen = SlotInt(0);
  EXPECT_TRUE(kBikes.count(chosen)) << chosen;
  const std::vector<HostCall>& calls = HostCalls();
  ASSERT_FALSE(calls.empty());
  // Collecting has to come first, because until then the slots do not hold this command's model
  // and position.
  EXPECT_EQ(calls[0].routine, host::kCollectParameters);
  EXPECT_EQ(calls[0].object, Bits(script));
  EXPECT_EQ(calls[0].args, (std::vector<uint32_t>{7, 4}));
  // The chosen model was not loaded: it is requested and loaded, then used.
  const std::vector<HostCall> requests = CallsTo(host::kRequestModel);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].args, (std::vector<uint32_t>{static_cast<uint32_t>(chosen), 0}));
  EXPECT_EQ(CallsTo(host::kLoadRequestedModels).size(), 1u);
  EXPECT_EQ(ModelLoadState(chosen), 1);
  // A loaded choice is not loaded again.
  HostCalls().clear();
  // The second creation draws afresh and may pick another bike, so all of them are marked as
  // loaded.
  for (int32_t m : kBikes) SetModelLoaded(m, true);
  Create(script, 191, 1000.5f, 1000.5f, 10.5f);
  EXPECT_TRUE(CallsTo(host::kRequestModel).empty());
}

TEST_F(ScriptVehicles, CreationFollowsThePatternRows) {
  struct Case {
    const char* what;
    const char* script;
    int32_t model;
    float x, y, z;
    Models expected;
  };
  // Coordinates match by their whole part, with the fraction dropped toward zero. That is why
  // (0.5, -0.9, 0.1) counts as (0, 0, 0) and model 190 gets cars and bikes there, while at
  // (1000.5, -1000.5, 10) it gets itself or a helicopter. The sets are compared for equality, so a
  // missing model fails as well as an extra one.
  const Case cases[] = {
      {"row 5", "noname", 190, 1000.5f, -1000.5f, 10.0f, Join({190}, kHelis)},
      {"row 14", "copcar", 156, 469.9f, 336.2f, 11.0f, kThreePassengers},
      {"row 15", "firetru", 150, 1000, 1000, 10, {150}},
      {"row 16", "x", 201, -872.9f, 1151.9f, 11.9f, {148, 156}},
      {"row 26", "lawyer2", 141, 132.4f, -1211.6f, 15.7f, kCarsAndBikes},
      {"row 38", "porno4", 191, 1000, 1000, 10, kBikes},
      {"row 1 elsewhere", "noname", 191, 1000, 1000, 10, kCarsAndBikes},
      {"(0, 0, 0) is row 0's", "noname", 190, 0.5f, -0.9f, 0.1f, kCarsAndBikes},
      {"model 0 stays", "noname", 0, 1000, 1000, 10, {0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Outcomes(Thread(c.script), c.model, c.x, c.y, c.z), c.expected) << c.what;
}

TEST_F(ScriptVehicles, AMoveSetsAllThreeSlotsToWholeNumbersAndNoMoveKeepsTheScriptsFloats) {
  // The fractions are dropped first, giving 132, -1211 and 15, and the move then adds 3 to z for
  // 18. The x and y slots lose their fractions although the move does not shift them.
  Create(Thread("lawyer2"), 141, 132.4f, -1211.6f, 15.7f);
  EXPECT_EQ(SlotFloat(1), 132.0f);
  EXPECT_EQ(SlotFloat(2), -1211.0f);
  EXPECT_EQ(SlotFloat(3), 18.0f);
  // The same script and model elsewhere match no place. Comparing bits shows that the floats were
  // not even rounded.
  Create(Thread("lawyer2"), 141, 500.25f, 20.5f, 10.75f);
  EXPECT_EQ(Slot(1), Bits(500.25f));
  EXPECT_EQ(Slot(2), Bits(20.5f));
  EXPECT_EQ(Slot(3), Bits(10.75f));
  // Row 22 moves by (3, 0, 0).
  Create(Thread("x"), 191, 357.5f, -745.5f, 10.5f);
  EXPECT_EQ(SlotFloat(1), 360.0f);
  EXPECT_EQ(SlotFloat(2), -745.0f);
  EXPECT_EQ(SlotFloat(3), 10.0f);
}

TEST_F(ScriptVehicles, AHelicopterForABoatIsMovedAndABoatIsNot) {
  // Counts the helicopters so that the test cannot pass without having seen a move.
  int moved = 0;
  for (int i = 0; i < 300; ++i) {
    Create(Thread("noname"), 190, 1000.5f, -1000.5f, 10.0f);
    const bool heli = IsHeliModel(SlotInt(0));
    moved += heli;
    // The move is (65, -14, 3) on whole numbers: 1000 + 65 = 1065, -1000 - 14 = -1014 and 10 + 3 =
    // 13. When the boat stays, the script's own fractions stay too.
    EXPECT_EQ(SlotFloat(1), heli ? 1065.0f : 1000.5f);
    EXPECT_EQ(SlotFloat(2), heli ? -1014.0f : -1000.5f);
    EXPECT_EQ(SlotFloat(3), heli ? 13.0f : 10.0f);
  }
  EXPECT_GT(moved, 0);
}

// Row 21 moves a helicopter it chose at its own place by (-16, -15, 1);
// a later vehicle of the same model created anywhere else stays where the
// script put it, however the row chose last.
TEST_F(ScriptVehicles, ARowWithAPlaceMovesOnlyWhatIsCreatedThere) {
  int helis = 0;
  for (int i = 0; i < 300; ++i) {
    // Whole parts again: -700 - 16 = -716, 1300 - 15 = 1285 and 10 + 1 = 11.
    Create(Thread("x"), 166, -700.5f, 1300.5f, 10.5f);
    const bool heli = IsHeliModel(SlotInt(0));
    helis += heli;
    EXPECT_EQ(SlotFloat(1), heli ? -716.0f : -700.5f);
    EXPECT_EQ(SlotFloat(2), heli ? 1285.0f : 1300.5f);
    EXPECT_EQ(SlotFloat(3), heli ? 11.0f : 10.5f);
    // Only a helicopter choice could leave a move behind for the next creation, so the check below
    // runs only after one.
    if (!heli) continue;
    for (const char* script : {"x", "bike1"}) {
      Create(Thread(script), 166, 1000.5f, 1000.5f, 10.5f);
      EXPECT_EQ(Slot(1), Bits(1000.5f)) << script;
      EXPECT_EQ(Slot(2), Bits(1000.5f)) << script;
      EXPECT_EQ(Slot(3), Bits(10.5f)) << script;
    }
  }
  EXPECT_GT(helis, 0);
}

// A choice the host cannot load is dropped for the requested model, and the
// row then says so: the boat is not moved by the helicopter offset.
TEST_F(ScriptVehicles, AnUnloadableChoiceLeavesTheRequestedModelInPlace) {
  // Model 190 draws from itself and the helicopters, so with none of those loadable every run must
  // end with 190, whichever entry was drawn.
  for (int32_t m : kHelis) SetModelUnloadable(m);
  for (int i = 0; i < 300; ++i) {
    Create(Thread("noname"), 190, 1000.5f, -1000.5f, 10.0f);
    EXPECT_EQ(SlotInt(0), 190);
    EXPECT_EQ(Slot(1), Bits(1000.5f));
    EXPECT_EQ(Slot(3), Bits(10.0f));
  }
  // Shows that helicopters were drawn and tried. Without it the loop could pass merely because 190
  // came up each time.
  EXPECT_FALSE(CallsTo(host::kRequestModel).empty());
  SetModelUnloadable(161);
  EXPECT_EQ(Outcomes(Thread("x"), 167, 1, 2, 3, 300), (Models{167}));
}

TEST_F(ScriptVehicles, ModelsOutsideTheHostsArraysAndPositionsWithoutIntegersStayAsTheyAre) {
  // 237 is one past the last vehicle model, 236. The others are the negative and extreme values
  // that would index far outside an array. Only the collector may run, so no host routine is asked
  // about such a model.
  for (int32_t model : {237, -1, 0x7FFFFFFF, -2147483647 - 1}) {
    HostCalls().clear();
    Create(Thread("porno4"), model, 1000, 1000, 10);
    EXPECT_EQ(SlotInt(0), model);
    EXPECT_EQ(RoutinesCalled(), (std::vector<uint32_t>{host::kCollectParameters})) << model;
  }
  // A position that has no integer value matches no row and is never moved:
  // row 26's model falls back to any car or bike with the script's bits.
  const float positions[][3] = {
      {kNaN, -1211.6f, 15.7f}, {132.4f, kInf, 15.7f}, {132.4f, -1211.6f, 3e9f}};
  for (const auto& p : positions) {
    Create(Thread("lawyer2"), 141, p[0], p[1], p[2]);
    EXPECT_TRUE(kCarsAndBikes.count(SlotInt(0)));
    // Bits are compared because a NaN is not equal to itself as a float.
    EXPECT_EQ(Slot(1), Bits(p[0]));
    EXPECT_EQ(Slot(2), Bits(p[1]));
    EXPECT_EQ(Slot(3), Bits(p[2]));
  }
  // A move whose result leaves the 32-bit range is not made either: row 5
  // would move 2147483520 by 65.
  for (int i = 0; i < 100; ++i) {
    // 2147483520 is the largest float below 2^31. Adding 65 gives 2147483585, which would fit as
    // an integer, but the nearest float is 2147483648, which does not.
    Create(Thread("noname"), 190, 2147483520.0f, 0.5f, 0.5f);
    EXPECT_EQ(Slot(1), Bits(2147483520.0f));
  }
}

TEST_F(ScriptVehicles, Bike1RemembersItsVehiclesUntilAnotherScriptCreatesOne) {
  void* bike1 = Thread("bike1");
  Create(bike1, 193, 1000, 1000, 10);
  const int32_t first = SlotInt(0);
  Create(bike1, 193, 1000, 1000, 10);
  const int32_t second = SlotInt(0);
  ASSERT_EQ(Bike1Vehicles().size(), 2u);
  EXPECT_EQ(Bike1Vehicles()[0], first);
  EXPECT_EQ(Bike1Vehicles()[1], second);
  Models seen;
  // Repeated tests are needed because each one picks from the two recorded vehicles. If both
  // creations chose the same model, the expected set simply has one element.
  for (int i = 0; i < 100; ++i) {
    Check(kBike1CheckSite, bike1, 166);
    seen.insert(SlotInt(1));
  }
  EXPECT_EQ(seen, (Models{first, second}));
  // The record answers for a tested 166 and not for 193, and only when bike1 itself asks. The
  // player has no vehicle here, so no other rule can change the slot.
  Check(kBike1CheckSite, bike1, 193);
  EXPECT_EQ(SlotInt(1), 193);
  Check(kBike1CheckSite, Thread("bike2"), 166);
  EXPECT_EQ(SlotInt(1), 166);

  // A creation by another script empties the record, after which bike1's own test keeps the model
  // it asked for.
  Create(Thread("other"), 193, 1000, 1000, 10);
  EXPECT_TRUE(Bike1Vehicles().empty());
  Check(kBike1CheckSite, bike1, 166);
  EXPECT_EQ(SlotInt(1), 166);
}

// With one vehicle recorded the test asks for that one, without a draw.
TEST_F(ScriptVehicles, Bike1WithOneVehicleRecordedAlwaysGetsIt) {
  void* bike1 = Thread("bike1");
  Create(bike1, 193, 1000, 1000, 10);
  ASSERT_EQ(Bike1Vehicles().size(), 1u);
  const int32_t only = Bike1Vehicles()[0];
  // Repeating the test shows that the record is read and not used up.
  for (int i = 0; i < 5; ++i) {
    const std::mt19937 before = RandomEngine;
    Check(kBike1CheckSite, bike1, 166);
    EXPECT_EQ(SlotInt(1), only);
    EXPECT_TRUE(RandomEngine == before);
  }
}

// Exact draws on the fallback rows: row 0's list for a car is the cars
// ascending, then the host's bikes ascending; row 2's for a boat the host's
// boats ascending.
TEST_F(ScriptVehicles, TheFallbackPickIsTheListEntryTheDrawNames) {
  struct Case {
    int32_t requested;
    uint32_t output;
    int32_t chosen;
  };
  // Outputs 0 to 76 name the 77 cars and 77 to 82 the six bikes, so 78 is the second bike, 178.
  // Output 83 wraps to entry 0, model 130. In the boat list output 9 is the tenth entry, 223, and
  // 10 wraps to 136.
  const Case cases[] = {
      {130, 0, 130},  {130, 1, 131},  {130, 76, 236},
      {130, 77, 166}, {130, 82, 198}, {130, 83, 130},  // 83 entries in all
      {191, 78, 178},                                  // a host bike takes the same row's list
      {136, 0, 136},  {136, 9, 223},  {136, 10, 136},  // ten host boats
  };
  for (const Case& c : cases) {
    ScriptEngineOutputs(RandomEngine, {c.output});
    Create(Thread("noname"), c.requested, 1000.5f, 1000.5f, 10.5f);
    EXPECT_EQ(SlotInt(0), c.chosen) << c.requested << " " << c.output;
  }
}

// A row with a position and seats offers its own models first, then those
// with the seats: row 27 gives 167, 161, then 148, 156, 167, 217.
TEST_F(ScriptVehicles, ASeatRowOffersItsModelsBeforeTheSeatModels) {
  // Model 167 stands in both parts and is kept twice, which gives it two chances in six. Removing
  // the duplicate would shift the entries after it and change what each output selects.
  const int32_t order[] = {167, 161, 148, 156, 167, 217};
  for (uint32_t k = 0; k < std::size(order); ++k) {
    ScriptEngineOutputs(RandomEngine, {k});
    Create(Thread("noname"), 175, 463.5f, -461.5f, 9.5f);
    EXPECT_EQ(SlotInt(0), order[k]) << k;
  }
}

// --- The RC key -------------------------------------------------------------

TEST(ScriptVehiclesWithoutRC, AScriptsRCToyStaysWhenRCVehiclesAreNotRandomized) {
  StartPlugin({.config = ConfigLines({"ScriptVehiclesRandomizer = true"})});
  SetUpVehicleHost();
  EXPECT_EQ(Outcomes(Thread("x"), 195, 1000, 1000, 10, 200), (Models{195}));
  // The toy is left alone before the host is asked what kind of model it is.
  EXPECT_TRUE(CallsTo(host::kIsBikeModel).empty());
  RCVehicleConfig.RandomizeRCVehicles = true;  // read at each creation
  EXPECT_EQ(Outcomes(Thread("x"), 195, 1000, 1000, 10, 200), (Models{195, 231, 194}));
}

// --- Model tests ------------------------------------------------------------

TEST_F(ScriptVehicles, ModelTestsAcceptThePlayersVehicleUnderRulesOneToEight) {
  // One row is a tested model, the model of the player's vehicle and the answer of the host's own
  // vehicle test. A rewritten slot holds the vehicle's model, which makes the script's comparison
  // succeed.
  struct Case {
    const char* script;
    int32_t tested;
    int16_t vehicle;
    uint32_t test_5b8520;
    bool with_keys;     // slot 1 becomes the vehicle's model with the four keys on
    bool without_keys;  // and with them off
  };
  // Neighbouring rows differ in one input to show what a rule depends on. For 193 it is the script
  // name. For 198 a bike helps only with the keys on. For 130 a car is accepted and a bike is not.
  // For 199 vehicle 217 passes and 140 does not. For 153 the host's test decides.
  const Case cases[] = {
      {"bike1", 193, 140, 0, true, true},   {"other", 193, 140, 0, false, false},
      {"other", 166, 140, 0, true, true},   {"kickst", 198, 140, 0, true, true},
      {"other", 198, 140, 0, false, false}, {"other", 198, 166, 0, true, false},
      {"x", 216, 140, 0, true, true},       {"x", 176, 140, 0, true, true},
      {"x", 153, 140, 0, false, false},     {"x", 153, 140, 1, true, true},
      {"x", 169, 140, 0, true, false},      {"x", 191, 140, 0, true, false},
      {"x", 130, 140, 0, true, false},      {"x", 130, 166, 0, false, false},
      {"x", 189, 140, 0, true, false},      {"x", 199, 217, 0, true, false},
      {"x", 199, 140, 0, false, false},     {"x", 178, 140, 0, true, false},
      {"x", 131, 140, 0, false, false},
  };
  for (bool keys : {true, false}) {
    // The four keys are read at each test.
    ScriptVehicleConfig.OffroadMissions = keys;
    ScriptVehicleConfig.RCMissions = keys;
    ScriptVehicleConfig.ChopperCheckpoints = keys;
    ScriptVehicleConfig.PizzaBoy = keys;
    for (const Case& c : cases) {
      void* vehicle = NewEntity(c.vehicle);
      SetPlayer(nullptr, vehicle);
      SetHostResult(host::kVehicleTest5B8520, c.test_5b8520);
      HostCalls().clear();
      Check(kModelCheckSite, Thread(c.script), c.tested);
      const bool rewritten = keys ? c.with_keys : c.without_keys;
      EXPECT_EQ(SlotInt(1), rewritten ? c.vehicle : c.tested)
          << c.script << " " << c.tested << " keys " << keys;
      // With vehicle 140 a tested 153 needs the host's answer, asked once and about the player's
      // vehicle, whichever way the keys are set.
      if (c.tested == 153) {
        ASSERT_EQ(CallsTo(host::kVehicleTest5B8520).size(), 1u);
        EXPECT_EQ(CallsTo(host::kVehicleTest5B8520)[0].object, Bits(vehicle));
      }
    }
  }
}

TEST_F(ScriptVehicles, RuleFourAcceptsItsOwnModelWithoutTheHostsTest) {
  SetPlayer(nullptr, NewEntity(153));
  Check(kModelCheckSite, Thread("x"), 153);
  EXPECT_EQ(SlotInt(1), 153);
}

// Without a vehicle no rule can rewrite: nothing is asked of a null vehicle.
TEST_F(ScriptVehicles, ModelTestsWithoutAVehicleLeaveTheSlotAndCallNothingOnIt) {
  SetPlayer(nullptr, nullptr);
  // Each of these models is rewritten somewhere in the table above when the player has a vehicle.
  // Here the missing vehicle has to be noticed before the rules call a host routine on it.
  for (int32_t c : {166, 153, 130, 198, 199, 178, 216}) {
    HostCalls().clear();
    Check(kModelCheckSite, Thread("x"), c);
    EXPECT_EQ(SlotInt(1), c);
    EXPECT_TRUE(CallsTo(host::kVehicleTest5B8520).empty());
    EXPECT_TRUE(CallsTo(host::kIsBikeModel).empty());
  }
}

// The model test of 0x4536A0 looks at the running script, not at the object.
TEST_F(ScriptVehicles, Cuban4TestsAcceptThePlayersVehicleOnlyWhileCuban4Runs) {
  void* vehicle = NewEntity(210);
  SetPlayer(nullptr, vehicle);
  void* cuban4 = Thread("cuban4");
  void* other = Thread("other");
  struct Case {
    void* running;
    void* object;
    int32_t tested;
    int32_t expected;
  };
  // The first and third rows swap the running script and the object, and only the running one
  // matters. Model 143 shows that the rule is for 142 alone, and the last row that having no
  // running script is allowed.
  const Case cases[] = {
      {cuban4, other, 142, 210}, {cuban4, cuban4, 142, 210},  {other, cuban4, 142, 142},
      {cuban4, other, 143, 143}, {nullptr, cuban4, 142, 142},
  };
  for (const Case& c : cases) {
    host::Var<uint32_t>(host::kRunningScript) = Bits(c.running);
    Check(kCuban4CheckSite, c.object, c.tested);
    EXPECT_EQ(SlotInt(1), c.expected);
  }
  // With cuban4 running again, the missing vehicle is the only reason left for keeping 142.
  host::Var<uint32_t>(host::kRunningScript) = Bits(cuban4);
  SetPlayer(nullptr, nullptr);
  Check(kCuban4CheckSite, other, 142);
  EXPECT_EQ(SlotInt(1), 142);
}

TEST_F(ScriptVehicles, Hait2RaisesOnePositionByFifteen) {
  struct Case {
    const char* script;
    float x, y, z;
    bool raised;
  };
  // The position is matched by whole parts: -808.9 counts as -808 and matches, -807.9 counts as
  // -807 and does not. NaN and infinity match nothing.
  const Case cases[] = {
      {"hait2", -808.9f, -162.9f, 10.9f, true},  {"hait2", -807.9f, -162.9f, 10.9f, false},
      {"hait3", -808.9f, -162.9f, 10.9f, false}, {"hait2", kNaN, -162.9f, 10.9f, false},
      {"hait2", -808.9f, -162.9f, kInf, false},
  };
  for (const Case& c : cases) {
    QueueParameters({0, Bits(c.x), Bits(c.y), Bits(c.z)});
    EXPECT_EQ(CallSiteMember(kHait2PositionSite, Thread(c.script), {1u, 2u}), kCollectorResult);
    EXPECT_EQ(Slot(1), Bits(c.x));
    // The 15 is added to the float itself, so the fraction survives and -162.9 becomes about
    // -147.9. A move at creation would have dropped it.
    EXPECT_EQ(SlotFloat(2), c.raised ? -162.9f + 15.0f : -162.9f) << c.script << c.x;
    EXPECT_EQ(Slot(3), Bits(c.z));
  }
}

// A script name of nine bytes without its terminator matches no name.
TEST_F(ScriptVehicles, ANameWithoutTerminatorMatchesNoScript) {
  void* script = Thread("porno4");
  // The text begins with porno4 but has no terminator within the ten bytes written here, so the
  // comparison must be bounded and must not accept a mere prefix.
  std::memcpy(&host::Field<char>(script, host::kScriptName), "porno4xyz", 9);
  host::Field<char>(script, host::kScriptName + 9) = 'q';
  Create(script, 191, 1000, 1000, 10);
  EXPECT_TRUE(kCarsAndBikes.count(SlotInt(0)));
  EXPECT_TRUE(Bike1Vehicles().empty());
}

// --- The script's automobile ----------------------------------------------

TEST_F(ScriptVehicles, AScriptsAutomobileBecomesAModelItsPlaceCanHoldWithItsOwnClass) {
  SetAutomobileModels({130, 131, 140, 141, 150, 200});
  // Model 232 is a plane, which the handler has no constructor choice for. When it is drawn, the
  // requested 140 has to be built instead.
  SetModelInfo(232, host::kModelKindVehicle, host::kVehicleClassPlane);  // an automobile to no test
  const Models never = {155, 165, 171, 178, 180, 181, 194, 195, 215, 231};
  alignas(16) static uint8_t memory[0x600];
  Models built;
  for (int i = 0; i < 1500; ++i) {
    // The fill pattern makes an early write visible: the constructor's log entry still has to show
    // 0xCDCDCDCD.
    std::memset(memory, 0xCD, sizeof memory);
    HostCalls().clear();
    EXPECT_EQ(CallSiteMember(kAutomobileSite, memory, {140, 0xFEDCBA98u}), Bits(memory));
    // Gathers calls to every constructor, not just the expected one, so building twice in the same
    // memory or with a second class would be noticed.
    std::vector<HostCall> constructions;
    for (const HostCall& c : HostCalls())
      if (c.routine == host::kBoatConstructor || c.routine == host::kPlaneConstructor ||
          c.routine == host::kHeliConstructor || c.routine == host::kBikeConstructor ||
          c.routine == host::kAutomobileConstructor)
        constructions.push_back(c);
    ASSERT_EQ(constructions.size(), 1u);
    const HostCall& c = constructions[0];
    const int32_t m = static_cast<int32_t>(c.args[0]);
    EXPECT_EQ(c.object, Bits(memory));
    EXPECT_EQ(c.args[1], 0xFEDCBA98u);
    EXPECT_EQ(c.args[2], 0xCDCDCDCDu) << "nothing is written before the constructor";
    EXPECT_EQ(ConstructedBy(memory), c.routine);
    EXPECT_FALSE(never.count(m)) << m;
    EXPECT_FALSE(kBoats.count(m)) << m;
    // The constructor has to follow the model that was drawn, not the automobile that was asked
    // for; otherwise a helicopter or bike model would be built as an automobile.
    const uint32_t expected = kHelis.count(m)   ? host::kHeliConstructor
                              : kBikes.count(m) ? host::kBikeConstructor
                                                : host::kAutomobileConstructor;
    EXPECT_EQ(c.routine, expected) << m;
    // A model no test accepts gives way to the requested automobile.
    if (c.routine == host::kAutomobileConstructor) {
      EXPECT_TRUE(m == 140 || m == 130 || m == 131 || m == 141 || m == 150 || m == 200) << m;
    }
    built.insert(m);
  }
  // One model from each class that can be built. Each has at least a 1 in 107 chance per run, so
  // missing a given one in 1500 runs is less likely than one in a million.
  EXPECT_TRUE(built.count(140));
  EXPECT_TRUE(built.count(217));
  EXPECT_TRUE(built.count(166));
}

// The drawn model is loaded before it is built; one the host cannot load
// gives way to the requested automobile.
TEST_F(ScriptVehicles, AScriptsAutomobileIsLoadedBeforeItIsBuiltOrIsTheRequestedOne) {
  SetAutomobileModels({130, 131, 132, 133, 134, 135, 137, 138, 139, 140, 141, 142, 143,
                       144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 156, 157,
                       158, 159, 161, 162, 163, 164, 167, 168, 169, 170, 172, 173, 174,
                       175, 179, 185, 186, 187, 188, 189, 196, 197, 200, 201, 204, 205,
                       206, 207, 208, 209, 210, 211, 212, 213, 215, 216, 219, 220, 221,
                       222, 224, 225, 226, 228, 229, 230, 232, 233, 234, 235, 236});
  SetModelLoaded(140, true);
  alignas(16) static uint8_t memory[0x600];
  // Returns the automobile that was built, or -1 when the draw gave a helicopter or a bike. It
  // counts over the whole log, so the caller must clear the log before each use.
  const auto built = [] {
    EXPECT_EQ(CallSiteMember(kAutomobileSite, memory, {140, 9u}), Bits(memory));
    const std::vector<HostCall> calls = CallsTo(host::kAutomobileConstructor);
    EXPECT_EQ(calls.size() + CallsTo(host::kHeliConstructor).size() +
                  CallsTo(host::kBikeConstructor).size(),
              1u);
    return calls.empty() ? -1 : static_cast<int32_t>(calls[0].args[0]);
  };
  for (int32_t m = kFirstVehicleModel; m <= kLastVehicleModel; ++m)
    if (m != 140) SetModelUnloadable(m);
  // Counting requests proves that other models were drawn and tried, so that 140 was not simply
  // kept from the start.
  size_t requests = 0;
  for (int i = 0; i < 200; ++i) {
    HostCalls().clear();
    const int32_t m = built();
    if (m != -1) {
      EXPECT_EQ(m, 140);
    }
    requests += CallsTo(host::kRequestModel).size();
  }
  EXPECT_GT(requests, 0u);

  for (int32_t m = kFirstVehicleModel; m <= kLastVehicleModel; ++m) SetModelUnloadable(m, false);
  Models other_than_requested;
  for (int i = 0; i < 200; ++i) {
    HostCalls().clear();
    const int32_t m = built();
    if (m == -1) continue;
    // The automobile just built has to be loaded, whether it was drawn or requested.
    EXPECT_EQ(ModelLoadState(m), 1) << m;
    if (m != 140) other_than_requested.insert(m);
  }
  EXPECT_FALSE(other_than_requested.empty());
}

TEST_F(ScriptVehicles, AScriptsAutomobileDrawsAtMost21TimesThenKeepsTheRequestedModel) {
  std::vector<int32_t> all;
  for (int32_t m = kFirstVehicleModel; m <= kLastVehicleModel; ++m) all.push_back(m);
  PrepareVehicleModels();
  SetAutomobileModels({140});
  // Every model is a boat to the host.
  SetBoatModels({130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
                 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 156, 157, 158,
                 159, 160, 161, 162, 163, 164, 166, 167, 168, 169, 170, 172, 173, 174,
                 175, 176, 177, 179, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191,
                 192, 193, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
                 208, 209, 210, 211, 212, 213, 214, 216, 217, 218, 219, 220, 221, 222,
                 223, 224, 225, 226, 227, 228, 229, 230, 232, 233, 234, 235, 236});
  alignas(16) static uint8_t memory[0x600];
  for (int i = 0; i < 20; ++i) {
    HostCalls().clear();
    EXPECT_EQ(CallSiteMember(kAutomobileSite, memory, {140, 5u}), Bits(memory));
    // The count can be below 21 because the ten models left out of the boat list above are refused
    // without asking the host. A run of 21 such draws is too unlikely to matter.
    EXPECT_GE(CallsTo(host::kIsBoatModel).size(), 1u);
    EXPECT_LE(CallsTo(host::kIsBoatModel).size(), 21u);
    // Refused models must not be loaded, since none of them will be built.
    EXPECT_TRUE(CallsTo(host::kRequestModel).empty());
    ASSERT_EQ(CallsTo(host::kAutomobileConstructor).size(), 1u);
    EXPECT_EQ(CallsTo(host::kAutomobileConstructor)[0].args[0], 140u);
  }
  // A requested model outside the host's arrays is built as it is.
  HostCalls().clear();
  // 300 is passed straight to the constructor, with no model test on the way.
  CallSiteMember(kAutomobileSite, memory, {300, 5u});
  EXPECT_EQ(RoutinesCalled(), (std::vector<uint32_t>{host::kAutomobileConstructor}));
  EXPECT_EQ(CallsTo(host::kAutomobileConstructor)[0].args[0], 300u);
}

// Exact draws: an output r draws 130 + r mod 107. Models the place cannot
// hold are drawn past, and the draw stops at the first model it can.
TEST_F(ScriptVehicles, AScriptsAutomobileIsTheFirstDrawnModelItsPlaceCanHold) {
  SetAutomobileModels({130, 140, 150, 236});
  struct Case {
    std::vector<int32_t> drawn;  // 130 + each scripted output
    int32_t built;
    size_t taken;  // draws made
  };
  // In the third row output 117 leaves 10 after division by 107, giving 140. In the fourth, ten
  // models are refused and the eleventh draw is accepted. In the fifth, boats 136 and 223 are
  // passed over, so 150 is the third draw.
  const Case cases[] = {
      {{130, 150}, 130, 1},
      {{236, 150}, 236, 1},
      {{130 + 107 + 10, 150}, 140, 1},  // the range holds 107 models
      {{155, 165, 171, 178, 180, 181, 194, 195, 215, 231, 140, 150}, 140, 11},
      {{136, 223, 150, 140}, 150, 3},  // host boats are drawn past
      {{217, 150}, 217, 1},            // a helicopter, built as one
  };
  alignas(16) static uint8_t memory[0x600];
  for (const Case& c : cases) {
    std::vector<uint32_t> outputs;
    for (int32_t m : c.drawn) outputs.push_back(static_cast<uint32_t>(m - 130));
    // One extra output keeps outputs[c.taken] valid even for a case that uses up its whole list.
    outputs.push_back(0x5EED);
    ScriptEngineOutputs(RandomEngine, outputs);
    HostCalls().clear();
    CallSiteMember(kAutomobileSite, memory, {140, 5u});
    const std::vector<HostCall> built =
        CallsTo(c.built == 217 ? host::kHeliConstructor : host::kAutomobileConstructor);
    ASSERT_EQ(built.size(), 1u) << c.built;
    EXPECT_EQ(static_cast<int32_t>(built[0].args[0]), c.built);
    // The draw stopped there: the output after the accepted one is next.
    std::mt19937 rest = RandomEngine;
    // A copy of the engine is read, so the check does not advance the real one. Its next output
    // shows exactly how many were consumed.
    EXPECT_EQ(rest(), outputs[c.taken]) << c.built;
  }
}

// --- Always-on fixes ------------------------------------------------------

TEST_F(ScriptVehicles, TheConditionByteIsClearedBeforeTheHostRecordsTheResult) {
  void* script = Thread("x");
  SetHostResult(host::kRecordCondition, 0xABCD0001u);
  // A nonzero value is planted so that the clearing can be seen: the second logged value, 0,
  // stands for the byte when the host was called. The condition argument itself passes through
  // unchanged.
  host::Var<uint8_t>(host::kConditionByte) = 0x77;
  EXPECT_EQ(CallSiteMember(kConditionFlagSite, script, {0x12345601u}), 0xABCD0001u);
  ASSERT_EQ(CallsTo(host::kRecordCondition).size(), 1u);
  EXPECT_EQ(CallsTo(host::kRecordCondition)[0].object, Bits(script));
  EXPECT_EQ(CallsTo(host::kRecordCondition)[0].args, (std::vector<uint32_t>{0x12345601u, 0}));
}

// i = (x + 2448) / 32 and j = (y + 2048) / 32 in single precision: cells 0
// to 127 go to the host. Just below 1648 (and 2048 for y) the sum rounds up
// to a whole 4096 in single precision, which is cell 128; excess precision
// would give 127.
TEST_F(ScriptVehicles, TheGridGuardAsksTheHostOnlyInsideTheGrid) {
  // Floats just below 1648 are 2^-13 apart, but sums just below 4096 only 2^-12. The exact sum
  // lies halfway between two floats, and the tie goes to the even one, 4096.
  const float below_1648 = std::nextafter(1648.0f, 0.0f);
  const float below_2048 = std::nextafter(2048.0f, 0.0f);
  struct Case {
    float x, y;
    bool inside;
  };
  // Division truncates toward zero, so the lower edge reaches almost a full cell further: -2479.9
  // gives -31.9 / 32, which becomes 0, while -2480 gives exactly -1 and is outside. NaN,
  // infinities and 1e10 must be refused before any conversion to an integer.
  const Case cases[] = {
      {-2448.0f, 0, true},  {-2479.9f, 0, true},  // a quotient above -1 is cell 0
      {-2480.0f, 0, false}, {1647.9f, 0, true},     {1648.0f, 0, false},  {below_1648, 0, false},
      {0, -2048.0f, true},  {0, -2079.9f, true},    {0, -2080.0f, false}, {0, 2047.9f, true},
      {0, 2048.0f, false},  {0, below_2048, false}, {kNaN, 0, false},     {0, kNaN, false},
      {kInf, 0, false},     {0, -kInf, false},      {-1e10f, 0, false},   {1e10f, 0, false},
  };
  // Both answers are tried because outside the grid the result must be 0 even when the host would
  // say 1.
  for (int answer : {0, 1}) {
    SetHostResult(host::kGridRoutine, static_cast<uint32_t>(answer));
    for (const Case& c : cases) {
      HostCalls().clear();
      for (size_t row = kFirstGridSite; row < std::size(kScriptVehicleCallSites); ++row) {
        const uint32_t site = kScriptVehicleCallSites[row].site;
        const uint32_t eax = CallSitePlain(site, {c.x, c.y, 12.5f, 0x11u, 0x22u});
        // Only the low byte carries the yes or no, so the upper bytes of the register are ignored.
        EXPECT_EQ(eax & 0xFF, c.inside ? static_cast<uint32_t>(answer) : 0u)
            << std::hex << site << " x " << c.x << " y " << c.y;
      }
      const std::vector<HostCall> calls = CallsTo(host::kGridRoutine);
      ASSERT_EQ(calls.size(), c.inside ? std::size(kScriptVehicleCallSites) - kFirstGridSite : 0u)
          << c.x << " " << c.y;
      if (c.inside) {
        EXPECT_EQ(calls[0].args,
                  (std::vector<uint32_t>{Bits(c.x), Bits(c.y), Bits(12.5f), 0x11u, 0x22u}));
      }
    }
  }
}

TEST_F(ScriptVehicles, TheObjectGuardCallsTheHostOnlyForAnObjectWithItsFieldSet) {
  alignas(16) static uint8_t object[0x400] = {};
  host::Field<uint32_t>(object, host::kObjectGuardField) = 0;
  EXPECT_EQ(CallSiteMember(kObjectGuardSite, object), Bits(object));
  EXPECT_TRUE(CallsTo(host::kObjectRoutine).empty());
  // The low byte of 0x100 is zero, so this passes only if the whole 32-bit field is tested.
  host::Field<uint32_t>(object, host::kObjectGuardField) = 0x100;
  EXPECT_EQ(CallSiteMember(kObjectGuardSite, object), Bits(object));
  ASSERT_EQ(CallsTo(host::kObjectRoutine).size(), 1u);
  EXPECT_EQ(CallsTo(host::kObjectRoutine)[0].object, Bits(object));
  HostCalls().clear();
  // A null object has to be recognised before its field is read. The result is still the object
  // itself, here 0.
  EXPECT_EQ(CallSiteMember(kObjectGuardSite, nullptr), 0u);
  EXPECT_TRUE(HostCalls().empty());
}

// --- Installation ---------------------------------------------------------

TEST_F(ScriptVehicles, TheInstallerPatchesEverySiteBuildsTheTableAndSetsTheByte) {
  for (const HostCallSite& s : kScriptVehicleCallSites) {
    // 0xE8 is the x86 near call instruction. The site stays a call, and only its relative target
    // changes to code outside the host's image.
    EXPECT_EQ(*reinterpret_cast<const uint8_t*>(uintptr_t{s.site}), 0xE8);
    EXPECT_FALSE(InHostImage(RelativeTarget(s.site))) << std::hex << s.site;
  }
  // One handler behind all the grid sites.
  for (size_t row = kFirstGridSite; row < std::size(kScriptVehicleCallSites); ++row)
    EXPECT_EQ(PatchedTarget(kScriptVehicleCallSites[row].site),
              PatchedTarget(kScriptVehicleCallSites[kFirstGridSite].site));
  EXPECT_EQ(host::Var<uint8_t>(host::kVehicleFlagByte), 1);
  EXPECT_EQ(PatternTable().size(), kPatternRowCount);
}

TEST(ScriptVehiclesOff, OnlyTheConditionAndGridSitesChange) {
  StartPlugin(
      {.config = ConfigLines({"ScriptVehiclesRandomizer = false", "RandomizeRCVehicles = false"})});
  for (size_t row = 0; row < std::size(kScriptVehicleCallSites); ++row) {
    const HostCallSite& s = kScriptVehicleCallSites[row];
    // The site table is ordered with the optional sites first. Rows before this index must still
    // call their host routine when the feature is off, and rows from it on are patched regardless,
    // so a new site must go into the right part.
    if (row < kFirstAlwaysScriptVehicleSite)
      EXPECT_EQ(RelativeTarget(s.site), s.routine) << std::hex << s.site;
    else
      EXPECT_FALSE(InHostImage(RelativeTarget(s.site))) << std::hex << s.site;
  }
  EXPECT_EQ(host::Var<uint8_t>(host::kVehicleFlagByte), 0);
  EXPECT_FALSE(PatternTableBuilt());
  EXPECT_TRUE(PatternTable().empty());
}
