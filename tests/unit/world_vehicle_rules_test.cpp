// The fixed rules of the RC, parked-vehicle and traffic randomizers.
#include "vehicles/world_vehicle_rules.h"

#include <gtest/gtest.h>

namespace {

// A host whose bike test holds for 166 and 180 only.
bool BikeTest(int32_t m) { return m == 166 || m == 180; }
// The host answers false for every model, yet the tests below expect EnableBoats to admit 190, so
// that case cannot rest on this answer.
bool NoBoat(int32_t) { return false; }
int32_t NoPassengers(int32_t) { return 0; }
constexpr VehicleHostAnswers kHost{BikeTest, NoBoat, NoPassengers};

// Sets the seven class keys the tests switch and leaves every other setting at its default; tests
// copy the result and clear single keys.
TrafficSettings AllEnabled() {
  TrafficSettings s;
  s.EnableCars = s.EnableBikes = s.EnableRC = s.EnableBoats = s.EnableHelis = true;
  s.EnableDeadDodo = s.EnableAirTrain = true;
  return s;
}

}  // namespace

TEST(ForcedTrafficModel, OnlyWhileSetAndAVehicleModel) {
  struct Case {
    bool set;
    int32_t id;
    std::optional<int32_t> forced;
  };
  // 130 and 236 are the two ends of the range and both pass, while 129 falls just outside. 150
  // lies within it but gives nothing, because the set flag is false.
  const Case cases[] = {{true, 130, 130},          {true, 236, 236},
                        {true, 0, std::nullopt},   {true, 300, std::nullopt},
                        {true, -5, std::nullopt},  {true, 129, std::nullopt},
                        {false, 150, std::nullopt}};
  for (const Case& c : cases) {
    TrafficSettings s;
    s.ForcedVehicleSet = c.set;
    s.ForcedVehicleID = c.id;
    EXPECT_EQ(ForcedTrafficModel(s), c.forced) << c.set << " " << c.id;
  }
}

TEST(TrafficModels, EachEnableKeyAdmitsItsClass) {
  struct Case {
    // A pointer to member lets one loop switch a different key for each row.
    bool TrafficSettings::*key;
    int32_t model;
  };
  const Case cases[] = {
      {&TrafficSettings::EnableCars, 130},    {&TrafficSettings::EnableBikes, 166},
      {&TrafficSettings::EnableRC, 171},      {&TrafficSettings::EnableBoats, 190},
      {&TrafficSettings::EnableHelis, 155},   {&TrafficSettings::EnableDeadDodo, 181},
      {&TrafficSettings::EnableAirTrain, 180}};
  for (const Case& c : cases) {
    // This relies on a fresh TrafficSettings having every class key off, so the one key set here
    // must be what admits the model.
    TrafficSettings only;
    only.*c.key = true;
    EXPECT_TRUE(IsTrafficModelEnabled(c.model, only, kHost)) << c.model;
    TrafficSettings all_but = AllEnabled();
    all_but.*c.key = false;
    // 180 is also a bike on this host.
    EXPECT_EQ(IsTrafficModelEnabled(c.model, all_but, kHost), c.model == 180) << c.model;
  }
  for (int32_t m : {0, 129, 237, 300, -1})
    EXPECT_FALSE(IsTrafficModelEnabled(m, AllEnabled(), kHost));
}

TEST(TrafficModels, AcceptanceRejects165AndTheTwoOdditiesUnderTheirKeys) {
  const TrafficSettings all = AllEnabled();
  EXPECT_FALSE(IsTrafficModelAccepted(165, all, kHost));
  EXPECT_TRUE(IsTrafficModelAccepted(180, all, kHost));
  EXPECT_TRUE(IsTrafficModelAccepted(181, all, kHost));

  // Air train off, dead dodo on: 180 passes only as the host's bike.
  TrafficSettings dodo = all;
  // EnableDeadDodo stays on throughout this block, so clearing EnableBikes is the only change
  // between the accepted and the rejected 180.
  dodo.EnableAirTrain = false;
  EXPECT_TRUE(IsTrafficModelAccepted(180, dodo, kHost));
  dodo.EnableBikes = false;
  EXPECT_FALSE(IsTrafficModelAccepted(180, dodo, kHost));

  // Both off: 180 is rejected even as a bike; 181 needs the dead dodo key.
  TrafficSettings neither = all;
  // EnableBikes is still on in this copy, so the rejection comes from the two cleared keys
  // together and not from a missing class.
  neither.EnableAirTrain = neither.EnableDeadDodo = false;
  EXPECT_FALSE(IsTrafficModelAccepted(180, neither, kHost));
  EXPECT_FALSE(IsTrafficModelAccepted(181, neither, kHost));

  for (int32_t m : {0, 300, -1}) EXPECT_FALSE(IsTrafficModelAccepted(m, all, kHost));
  TrafficSettings none;
  for (int32_t m = 130; m <= 236; ++m) EXPECT_FALSE(IsTrafficModelAccepted(m, none, kHost)) << m;
}

TEST(ParkedModels, ValidMeansAVehicleModelNoBoatAndNoneOfTheThree) {
  int valid = 0;
  // The loop starts below 130 and runs past 236, so that both edges are crossed.
  for (int32_t m = 120; m <= 250; ++m) {
    const bool expected =
        m >= 130 && m <= 236 && !IsBoatModel(m) && m != 165 && m != 180 && m != 181;
    EXPECT_EQ(IsParkedModelValid(m), expected) << m;
    valid += expected;
  }
  // 130 to 236 is 107 models; 11 boats and the three single exclusions leave 93. The sum also
  // shows that none of the three is a boat.
  EXPECT_EQ(valid, 107 - 11 - 3);
  EXPECT_FALSE(IsParkedModelValid(-1));
}

TEST(Placement, BoatLiftsAndPoliceTypeModels) {
  struct Case {
    int32_t model;
    float lift;
  };
  const Case lifts[] = {{136, 1.0f}, {223, 1.0f}, {160, 0.5f}, {182, 0.5f}, {183, 0.5f},
                        {202, 0.5f}, {176, 0.9f}, {184, 0.6f}, {190, 2.0f}, {214, 1.5f},
                        {203, 0.0f}, {130, 0.0f}, {129, 0.0f}, {237, 0.0f}, {-1, 0.0f}};
  for (const Case& c : lifts) EXPECT_EQ(BoatLift(c.model), c.lift) << c.model;

  int police = 0;
  // Counting over the whole range and then naming nine models proves the set exact: a tenth model
  // up to 300 would break the count.
  for (int32_t m = 0; m <= 300; ++m) police += IsPoliceTypeModel(m);
  EXPECT_EQ(police, 9);
  for (int32_t m : {137, 146, 147, 156, 157, 162, 163, 220, 236}) EXPECT_TRUE(IsPoliceTypeModel(m));
  EXPECT_FALSE(IsPoliceTypeModel(-156));

  // The low three bits survive and the upper five become 00011. For 0xE5 the low bits are 5, and
  // 0x18 + 5 gives 0x1D.
  EXPECT_EQ(PlacedStatus(0x00), 0x18);
  EXPECT_EQ(PlacedStatus(0xFF), 0x1F);
  EXPECT_EQ(PlacedStatus(0xE5), 0x1D);
}

TEST(Crew, TypesSixteenAndSeventeenAndModelsOneAndThree) {
  struct Case {
    int32_t type, model, crew;
  };
  // The type is decided before the model: type 16 gives 5 even for model 1, which under type 5
  // gives 0. Other models come back unchanged, negative ones too, as -7 shows.
  const Case cases[] = {{16, 1, 5}, {17, 9, 6},  {5, 3, 0},  {5, 1, 0},
                        {5, 2, 2},  {16, 40, 5}, {4, -7, -7}};
  for (const Case& c : cases)
    EXPECT_EQ(CrewModel(c.type, c.model), c.crew) << c.type << " " << c.model;
}
