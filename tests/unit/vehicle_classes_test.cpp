// The own class lists, the type names, the model sets of types and the
// truncation of a float, driven with answers chosen here for the host's.
#include "vehicles/vehicle_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string_view>
#include <vector>

namespace {

// Checks the vehicle model lists, the type names, the fixed-capacity model list and the float
// truncation. Bikes and Boats stand in for the host's knowledge: IsBike and IsBoat read them at
// each call, and kAnswers hands those functions to the code under test. A test that asks for type
// names must therefore fill both sets first, since their contents outlive the test that wrote
// them.
std::set<int32_t> Bikes;
std::set<int32_t> Boats;
bool IsBike(int32_t m) { return Bikes.count(m) != 0; }
bool IsBoat(int32_t m) { return Boats.count(m) != 0; }
int32_t NoPassengers(int32_t) { return 0; }
// This can be constexpr although the sets change at run time, because it holds only function
// addresses.
constexpr VehicleHostAnswers kAnswers{IsBike, IsBoat, NoPassengers};

// Both ends of a pair are included: {130, 135} gives six models and {179, 179} gives one.
std::vector<int32_t> Range(std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  std::vector<int32_t> v;
  for (auto [a, b] : ranges)
    for (int32_t m = a; m <= b; ++m) v.push_back(m);
  return v;
}

// The gaps matter as much as the ranges: 136 is in the boat list, 155 in the heli list and 171 in
// the RC list.
const std::vector<int32_t> kCars = Range({{130, 135},
                                          {137, 154},
                                          {156, 159},
                                          {161, 164},
                                          {167, 170},
                                          {172, 175},
                                          {179, 179},
                                          {185, 189},
                                          {196, 197},
                                          {200, 201},
                                          {204, 213},
                                          {215, 216},
                                          {219, 222},
                                          {224, 226},
                                          {228, 230},
                                          {232, 236}});

// Scanning from -5 to 300 goes well past both ends of the lists, so a model wrongly accepted
// outside them is found too. The result is in ascending order, as the expected lists must be.
std::vector<int32_t> Members(bool (*test)(int32_t)) {
  std::vector<int32_t> v;
  for (int32_t m = -5; m <= 300; ++m)
    if (test(m)) v.push_back(m);
  return v;
}

std::vector<int32_t> Listed(const ModelList& list) {
  return {list.view().begin(), list.view().end()};
}

}  // namespace

TEST(VehicleClasses, OwnListsAreExactlyTheirSets) {
  EXPECT_EQ(Members(IsCarModel), kCars);
  EXPECT_EQ(kCars.size(), 77u);
  EXPECT_EQ(Members(IsHeliModel), (std::vector<int32_t>{155, 177, 199, 217, 218, 227}));
  EXPECT_EQ(Members(IsBoatModel),
            (std::vector<int32_t>{136, 160, 176, 182, 183, 184, 190, 202, 203, 214, 223}));
  EXPECT_EQ(Members(IsRCModel), (std::vector<int32_t>{171, 194, 195, 231}));
}

TEST(VehicleClasses, TypeNameTestsInOrderAndAsksTheHostForBikesAndBoats) {
  Bikes = {166, 191, 135};  // 135 is a car first
  Boats = {136, 155, 171};  // 155 is a heli first, 171 a boat before RC
  struct Case {
    int32_t model;
    std::string_view name;
  };
  const Case cases[] = {
      {135, "car"},     {166, "bike"},    {191, "bike"},  {193, "unknown"}, {155, "heli"},
      {136, "boat"},    {171, "boat"},    {194, "rc"},    {190, "unknown"},  // own boat list unused
      {165, "unknown"}, {180, "unknown"}, {0, "unknown"}, {237, "unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(VehicleTypeName(c.model, kAnswers), c.name) << c.model;
}

TEST(VehicleClasses, ModelsOfTypesScansEachNameInOrderAndKeepsDuplicates) {
  // 193 had no type in the test above and is a bike here, because only the host's answer changed.
  // The expected bikes come out as 166, 193, 198, in model order.
  Bikes = {198, 166, 193};
  Boats = {160, 136};
  const std::string_view car_bike[] = {"car", "bike"};
  std::vector<int32_t> expected = kCars;
  expected.insert(expected.end(), {166, 193, 198});
  EXPECT_EQ(Listed(ModelsOfTypes(car_bike, kAnswers)), expected);

  const std::string_view heli[] = {"heli"};
  EXPECT_EQ(Listed(ModelsOfTypes(heli, kAnswers)),
            (std::vector<int32_t>{155, 177, 199, 217, 218, 227}));
  // "plane", the empty name and "Car" match no type and add nothing. The rest adds 4, 2 and 4
  // models, with 171 under "rc" because Boats does not hold it this time.
  const std::string_view twice[] = {"rc", "boat", "plane", "", "Car", "rc"};
  EXPECT_EQ(Listed(ModelsOfTypes(twice, kAnswers)),
            (std::vector<int32_t>{171, 194, 195, 231, 136, 160, 171, 194, 195, 231}));
}

TEST(VehicleClasses, AModelListDropsWhatDoesNotFitAndRemovesKeepingOrder) {
  ModelList list;
  for (size_t i = 0; i < ModelList::kCapacity + 10; ++i) list.Append(static_cast<int32_t>(i % 7));
  EXPECT_EQ(list.size(), ModelList::kCapacity);
  list.Clear();
  // Appending after Clear shows that a list which was full takes entries again. Removing 1 and 5
  // must drop both copies of each, leaving 2 and 3.
  list.Append(std::vector<int32_t>{5, 1, 5, 2, 3, 1});
  const int32_t gone[] = {1, 5};
  list.RemoveAll(gone);
  EXPECT_EQ(Listed(list), (std::vector<int32_t>{2, 3}));
}

TEST(VehicleClasses, TruncationIsTowardZeroAndOnlyForThe32BitRange) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v;
    std::optional<int32_t> expected;
  };
  // The limits are not symmetric: -2^31 is itself an int32_t and is accepted, while 2^31 is one
  // too many. Floats just below 2^31 are 128 apart, which makes 2147483520 the last one that fits.
  // C++ leaves the conversion of an out-of-range float undefined, so such values must be
  // recognised before any cast.
  const Case cases[] = {
      {15.7f, 15},
      {-15.7f, -15},
      {-0.99f, 0},
      {-2147483648.0f, -2147483647 - 1},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, std::nullopt},
      {std::nextafter(-2147483648.0f, -inf), std::nullopt},
      {inf, std::nullopt},
      {-inf, std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateToInt32(c.v), c.expected) << c.v;
}
