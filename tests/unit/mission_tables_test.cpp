// The fixed rules and lists of the mission start and hand-over.
#include "missions/mission_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Holds the level, area, place and segment rules of missions against values written out here, then
// runs the queue that plays a mission's segments in order. The rows cover inclusive mission ranges
// without gaps from -1 to 80, so numbers outside the real missions are checked too.
struct LevelRow {
  int32_t first, last;  // missions
  int32_t start_level, return_level;
};

// Both level rules, range by range over every mission number and beyond.
constexpr LevelRow kLevels[] = {
    {-1, 1, 0, 0},  {2, 9, 1, 1},   {10, 10, 1, 2}, {11, 16, 1, 1}, {17, 17, 1, 2}, {18, 19, 1, 1},
    {20, 22, 1, 2}, {23, 23, 1, 1}, {24, 24, 1, 2}, {25, 26, 2, 2}, {27, 33, 2, 1}, {34, 35, 2, 2},
    {36, 50, 0, 0}, {51, 51, 2, 2}, {52, 52, 2, 1}, {53, 55, 2, 2}, {56, 56, 2, 1}, {57, 65, 2, 2},
    {66, 66, 0, 0}, {67, 69, 1, 1}, {70, 74, 2, 2}, {75, 80, 0, 0},
};

TEST(MissionTables, LevelRules) {
  for (const LevelRow& row : kLevels) {
    for (int32_t m = row.first; m <= row.last; ++m) {
      EXPECT_EQ(StartLevel(m), row.start_level) << "start of " << m;
      EXPECT_EQ(ReturnLevel(m), row.return_level) << "return to " << m;
    }
  }
}

TEST(MissionTables, AreaRules) {
  for (int32_t m = 0; m <= 75; ++m) {
    EXPECT_EQ(StartArea(m), m == 51 ? 2 : 0) << m;
    // Only three missions return to an area other than 0: 16, 22 and 31.
    const int32_t area = m == 16 ? 2 : m == 22 ? 10 : m == 31 ? 4 : 0;
    EXPECT_EQ(ReturnArea(m), area) << m;
  }
}

TEST(MissionTables, EveryRandomizableMissionHasPlacesAndAList) {
  for (int32_t m = -1; m <= 76; ++m) {
    // The same missions that can be randomized: 3 to 74 without 36 to 50 and 66. The others must
    // give null places and an empty list.
    const bool listed = (m >= 3 && m <= 35) || (m >= 51 && m <= 65) || (m >= 67 && m <= 74);
    EXPECT_EQ(StartPositionOf(m) != nullptr, listed) << m;
    EXPECT_EQ(ReturnPositionOf(m) != nullptr, listed) << m;
    EXPECT_EQ(CompletionSegmentsOf(m).empty(), !listed) << m;
  }
  const auto list = CompletionSegmentsOf(23);
  // Stops here on a wrong size, since the lines below index the list.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].first, 7539);
  EXPECT_EQ(list[1].second, 7565);
  EXPECT_EQ(list[2].second, -1);
  EXPECT_EQ(StartPositionOf(7)->x, -244.2799f);
  EXPECT_EQ(ReturnPositionOf(14)->y, -646.2098f);
}

TEST(SegmentQueue, LosesItsFirstPairUntilEmpty) {
  SegmentQueue queue;
  EXPECT_TRUE(queue.Empty());
  queue.Assign(CompletionSegmentsOf(53));
  ASSERT_EQ(queue.Size(), 3u);
  EXPECT_EQ(queue.Front().first, 7000);
  queue.PopFront();
  EXPECT_EQ(queue.Front().first, 7228);
  // Indexes count from the current front, so after one removal index 1 is the third pair assigned.
  EXPECT_EQ(queue[1].first, 7321);
  queue.PopFront();
  queue.PopFront();
  EXPECT_TRUE(queue.Empty());
  // Removing from an empty queue is allowed and changes nothing.
  queue.PopFront();
  EXPECT_TRUE(queue.Empty());
  // A new copy starts whole again.
  queue.Assign(CompletionSegmentsOf(16));
  EXPECT_EQ(queue.Size(), 2u);
  queue.Assign({});
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
