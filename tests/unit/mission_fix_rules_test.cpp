// The fixed rules of the mission fixes: places, truncated comparisons, boxes.
#include "missions/mission_fix_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "missions/mission_state.h"

// Checks the lookups behind the mission fixes: which missions have a requested place, when a float
// counts as a given integer, and which coordinate pairs name an opened box. The place table is
// held against IsRandomizableMission in both directions, from below the first mission to past the
// last.
TEST(RequestedPlaces, EveryRandomizableMissionAndNoOtherHasARow) {
  for (int32_t m = -2; m <= 80; ++m) {
    const MissionPlace* place = FindRequestedPlace(m);
    EXPECT_EQ(place != nullptr, IsRandomizableMission(m)) << m;
    if (place != nullptr) {
      EXPECT_EQ(place->mission, m);
    }
  }
  const MissionPlace* seventy = FindRequestedPlace(70);
  ASSERT_NE(seventy, nullptr);
  EXPECT_FLOAT_EQ(seventy->x, -1463.758f);
  EXPECT_FLOAT_EQ(seventy->y, -783.7738f);
  EXPECT_FLOAT_EQ(seventy->z, 14.6997f);
  EXPECT_FLOAT_EQ(seventy->heading, 180.1f);
}

TEST(TruncatesTo, TowardZeroAndNeverForValuesOutsideTheIntegers) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The out-of-range rows pair a value with the integer that a clamping or wrapping conversion
  // could give, such as 3e9 with 2147483647. They must still fail, because C++ leaves such a
  // conversion undefined.
  struct Case {
    float v;
    int32_t n;
    bool expected;
  } cases[] = {
      {189.9f, 189, true},
      {189.0f, 189, true},
      {188.99f, 189, false},
      {-475.9f, -475, true},
      {-475.9f, -476, false},
      {-0.5f, 0, true},
      {0.5f, 0, true},
      {nan, 0, false},
      {inf, 2147483647, false},
      {-inf, -2147483647 - 1, false},
      {3e9f, 2147483647, false},
      {-3e9f, -2147483647 - 1, false},
      {2147483648.0f, -2147483647 - 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncatesTo(c.v, c.n), c.expected) << c.v << " " << c.n;
}

TEST(IsOpenedBox, ComparesBothArgumentsTruncated) {
  // 49.7 and 189.2 are compared as 49 and 189, while -787.99 becomes -787, which is why -788.0
  // below misses.
  EXPECT_TRUE(IsOpenedBox(49.7f, 189.2f));
  EXPECT_TRUE(IsOpenedBox(-787.99f, -475.01f));
  EXPECT_TRUE(IsOpenedBox(-102.0f, 95.9f));
  EXPECT_FALSE(IsOpenedBox(-788.0f, -475.0f));
  EXPECT_FALSE(IsOpenedBox(189.0f, 49.0f));  // the pair the other way round
  EXPECT_FALSE(IsOpenedBox(49.0f, 235.0f));  // first of one pair, fourth of another
  EXPECT_FALSE(IsOpenedBox(std::numeric_limits<float>::quiet_NaN(), 189.0f));
}
