// The host's side of the vehicle classes: the class tests' byte answers,
// the loaded vehicle list, making a choice ready, and the construction whose
// class follows the model.
#include "vehicles/vehicle_models.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "frame/random.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/vehicle_fakes.h"
#include "tests/host/host_test_support.h"
#include "vehicles/vehicle_host.h"

using namespace substitute;
using namespace host_test;

namespace {

class VehicleModels : public ::testing::Test {
 protected:
  void SetUp() override {
    StartPlugin();
    PrepareVehicleModels();
    // Cleared last, so that the host calls of the start and the preparation are not counted: the
    // tests index the log from 0 or expect it to be empty.
    HostCalls().clear();
  }
};

}  // namespace

// A "no" comes back with non-zero bits above a zero low byte, so a check of the whole register
// would take 140 for a bike.
TEST_F(VehicleModels, ClassTestsReadOnlyTheLowByte) {
  SetBikeModels({166});
  SetBoatModels({136});
  SetAutomobileModels({140});
  EXPECT_TRUE(HostIsBike(166));
  EXPECT_FALSE(HostIsBike(140));  // EAX is 0x5A5A5A00
  EXPECT_TRUE(HostIsBoat(136));
  EXPECT_FALSE(HostIsBoat(166));
  EXPECT_TRUE(HostIsAutomobile(140));
  EXPECT_FALSE(HostIsAutomobile(136));
  EXPECT_EQ(CallsTo(host::kIsBikeModel)[0].args, (std::vector<uint32_t>{166}));
}

TEST_F(VehicleModels, TheLoadedListIsClampedToItsCapacityAndEmptyBelowOne) {
  // The last length is the smallest int32_t. Written as one literal, 2147483648 would not fit an
  // int, and the braced list would mix types and not compile.
  for (int32_t length : {0, -1, -2147483647 - 1}) {
    SetLoadedVehicleLength(length);
    EXPECT_TRUE(LoadedVehicleList().empty());
    EXPECT_FALSE(RandomLoadedVehicle().has_value());
  }
  SetLoadedVehicles({150, 151, 152});
  const std::span<const int32_t> list = LoadedVehicleList();
  EXPECT_EQ(std::vector<int32_t>(list.begin(), list.end()), (std::vector<int32_t>{150, 151, 152}));
  std::set<int32_t> seen;
  // The dereference relies on the list holding entries. With 200 draws over three entries, a
  // missing one is practically ruled out, and the set would also show a model from outside the
  // list.
  for (int i = 0; i < 200; ++i) seen.insert(*RandomLoadedVehicle());
  EXPECT_EQ(seen, (std::set<int32_t>{150, 151, 152}));
  // Only the size is checked here; the entries past the three that were set are not read.
  SetLoadedVehicleLength(0x7FFFFFFF);
  EXPECT_EQ(LoadedVehicleList().size(), host::kLoadedVehicleCapacity);
}

TEST_F(VehicleModels, MakingReadyLoadsWhenNotLoadedAndFallsBackWhenNotReady) {
  SetModelLoaded(150, true);
  EXPECT_EQ(MakeModelReady(150, 140), 150);
  EXPECT_TRUE(HostCalls().empty());

  // 151 is not loaded yet, so it is requested first and the load is run after that. The log was
  // still empty, so these two calls are the whole of it.
  EXPECT_EQ(MakeModelReady(151, 140), 151);
  EXPECT_EQ(RoutinesCalled(),
            (std::vector<uint32_t>{host::kRequestModel, host::kLoadRequestedModels}));

  SetModelUnloadable(152);
  EXPECT_EQ(MakeModelReady(152, 140), 140);
  // Loaded but without a ready record: not ready.
  SetModelLoaded(153, true);
  RemoveModelInfo(153);
  // Drops the calls made for 151 and 152, so that the empty log below shows that 153, already
  // marked loaded, is not requested again.
  HostCalls().clear();
  EXPECT_EQ(MakeModelReady(153, 140), 140);
  EXPECT_TRUE(HostCalls().empty());

  HostCalls().clear();
  for (int32_t bad : {-1, 237, 100000}) EXPECT_EQ(MakeModelReady(bad, 140), 140);
  EXPECT_TRUE(HostCalls().empty());
}

TEST_F(VehicleModels, ConstructionTakesTheFirstTestThatHoldsInTheCallersSubset) {
  // The lists overlap on purpose, so that the order of the tests decides: 166 is a bike and an
  // automobile, and 217 and 218 are automobiles with a heli or plane record.
  SetBikeModels({166, 136});
  SetAutomobileModels({140, 166, 136, 217, 218});
  SetModelInfo(217, host::kModelKindVehicle, host::kVehicleClassHeli);
  SetModelInfo(218, host::kModelKindVehicle, host::kVehicleClassPlane);
  SetModelInfo(219, 5, host::kVehicleClassPlane);  // not a vehicle record
  RemoveModelInfo(220);
  // `tests` is the subset of class tests the caller allows; `built` is the model the constructor
  // must receive, which differs from `model` when no test holds.
  struct Case {
    int32_t model;
    unsigned tests;
    uint32_t constructor;
    int32_t built;
  };
  // 136 becomes a boat with all tests, but a bike once the boat test is left out. 218 loses its
  // plane test in the same way: it is neither heli nor bike, so the automobile test takes it.
  const Case cases[] = {
      {136, kAllClassTests, host::kBoatConstructor, 136},
      {136, kHeliInfoTest | kBikeHostTest | kAutomobileHostTest, host::kBikeConstructor, 136},
      {218, kAllClassTests, host::kPlaneConstructor, 218},
      {218, kHeliInfoTest | kBikeHostTest | kAutomobileHostTest, host::kAutomobileConstructor, 218},
      {217, kAllClassTests, host::kHeliConstructor, 217},
      {166, kAllClassTests, host::kBikeConstructor, 166},
      {140, kAllClassTests, host::kAutomobileConstructor, 140},
      // None holds: the requested model with the site's own class.
      {219, kAllClassTests, host::kBoatConstructor, 141},
      {220, kAllClassTests, host::kBoatConstructor, 141},
      {237, kAllClassTests, host::kBoatConstructor, 141},
      {-5, kAllClassTests, host::kBoatConstructor, 141},
  };
  alignas(16) static uint8_t memory[0x600];
  for (const Case& c : cases) {
    // Filled anew for each case, so that what an earlier constructor left cannot satisfy
    // ConstructedBy; the third expected argument below has the same byte pattern.
    std::memset(memory, 0xEE, sizeof memory);
    HostCalls().clear();
    EXPECT_EQ(ConstructVehicle(memory, c.model, 0x80000001u, c.tests, 141, host::kBoatConstructor),
              memory);
    std::vector<HostCall> built;
    // The class tests are logged as well, so only calls on this memory count as constructions.
    for (const HostCall& h : HostCalls())
      if (h.object == Bits(memory)) built.push_back(h);
    // Stops here on a wrong count, since built[0] below needs an entry.
    ASSERT_EQ(built.size(), 1u) << c.model;
    EXPECT_EQ(built[0].routine, c.constructor) << c.model;
    EXPECT_EQ(built[0].args,
              (std::vector<uint32_t>{static_cast<uint32_t>(c.built), 0x80000001u, 0xEEEEEEEEu}));
    EXPECT_EQ(ConstructedBy(memory), c.constructor);
  }
  // Model information is read only for vehicle models; class tests are not
  // asked about others.
  HostCalls().clear();
  ConstructVehicle(memory, 237, 0, kAllClassTests, 141, host::kAutomobileConstructor);
  EXPECT_EQ(RoutinesCalled(), (std::vector<uint32_t>{host::kAutomobileConstructor}));
}
