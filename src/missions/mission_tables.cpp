/*
 * Holds the fixed per-mission data of a hand-over and answers lookups by mission number:
 * completion code offsets, start and return places, levels, areas and two yes/no rules. The
 * position and segment lookups turn the mission number into a row shared by three parallel tables,
 * and report a mission without a row as null or an empty span. Levels, areas and the yes/no rules
 * are computed from the number alone, so they answer for any value. Compile-time checks tie the
 * tables to the row mapping and to the level rules, so a misplaced row or a mismatched level stops
 * the build. Nothing here changes at run time.
 */
#include "missions/mission_tables.h"

#include <cstddef>

// Mission offsets of each randomizable mission's completion code.
constexpr CompletionList CompletionSegments[kRandomizableMissionCount] = {
    {3, {{12177, -1}}},
    {4, {{13332, -1}}},
    {5, {{8066, -1}}},
    {6, {{9049, -1}}},
    {7, {{8887, -1}}},
    {8, {{9912, -1}}},
    {9, {{26195, -1}}},
    {10, {{28424, -1}}},
    {11, {{30843, -1}}},
    {12, {{8656, -1}}},
    {13, {{13929, -1}}},
    {14, {{7671, -1}}},
    {15, {{10301, -1}}},
    {16, {{11872, 11887}, {11909, -1}}},
    {17, {{7704, -1}}},
    {18, {{9816, -1}}},
    {19, {{21004, -1}}},
    {20, {{4997, -1}}},
    {21, {{7652, -1}}},
    {22, {{27114, 27177}, {27191, -1}}},
    {23, {{7448, 7478}, {7539, 7565}, {7632, -1}}},
    {24, {{22590, 22624}, {23461, -1}}},
    {25, {{12345, -1}}},
    {26, {{6489, 6876}, {7013, -1}}},
    {27, {{11183, -1}}},
    {28, {{7457, -1}}},
    {29, {{9251, -1}}},
    {30, {{10911, -1}}},
    {31, {{5850, -1}}},
    {32, {{12066, -1}}},
    {33, {{11209, -1}}},
    {34, {{6520, -1}}},
    {35, {{18941, -1}}},
    {51, {{9176, -1}}},
    {52, {{24653, -1}}},
    {53, {{7000, 7030}, {7228, 7254}, {7321, -1}}},
    {54, {{1911, 1936}, {2073, -1}}},
    {55, {{5002, -1}}},
    {56, {{10682, -1}}},
    {57, {{16564, -1}}},
    {58, {{11515, -1}}},
    {59, {{20121, 20160}, {20219, -1}}},
    {60, {{5519, -1}}},
    {61, {{17571, -1}}},
    {62, {{4031, -1}}},
    {63, {{7151, -1}}},
    {64, {{9504, -1}}},
    {65, {{9225, -1}}},
    {67, {{1841, -1}}},
    {68, {{4088, -1}}},
    {69, {{6637, -1}}},
    {70, {{8263, -1}}},
    {71, {{12394, 12411}, {12416, -1}}},
    {72, {{3925, -1}}},
    {73, {{1613, -1}}},
    {74, {{5001, -1}}},
};

// Where each replacement starts, and where the story goes on after each
// requested mission (x, y, z in the host's world units; the level beside).
constexpr MissionPosition StartPositions[kRandomizableMissionCount] = {
    {3, {119.088f, -826.869f, 9.481f}, 1},
    {4, {119.084f, -826.87f, 9.481f}, 1},
    {5, {119.09f, -826.862f, 9.481f}, 1},
    {6, {119.1f, -826.869f, 9.481f}, 1},
    {7, {-244.2799f, -1360.67f, 7.132f}, 1},
    {8, {-244.2799f, -1360.67f, 7.132f}, 1},
    {9, {-244.2799f, -1360.67f, 7.132f}, 1},
    {10, {-244.2799f, -1360.67f, 7.132f}, 1},
    {11, {-244.2799f, -1360.67f, 7.132f}, 1},
    {12, {-379.2f, -536.4f, 16.2f}, 1},
    {13, {-379.2f, -536.4f, 16.2f}, 1},
    {14, {-379.2f, -536.4f, 16.2f}, 1},
    {15, {-412.3f, -607.0f, 16.2f}, 1},
    {16, {-244.6f, -491.3f, 10.6f}, 1},
    {17, {495.74f, -82.79f, 9.03f}, 1},
    {18, {299.0f, -205.0f, 10.5f}, 1},
    {19, {299.0f, -205.0f, 10.5f}, 1},
    {20, {299.0f, -205.0f, 10.5f}, 1},
    {21, {493.1f, -82.4f, 9.8f}, 1},
    {22, {493.1f, -82.4f, 9.8f}, 1},
    {23, {493.1f, -82.4f, 9.8f}, 1},
    {24, {495.12f, -83.39f, 9.02f}, 1},
    {25, {-1098.8f, 342.6f, 10.2f}, 2},
    {26, {-1105.0f, 334.0f, 10.8f}, 2},
    {27, {-66.0f, 933.04f, 10.2f}, 2},
    {28, {-66.0f, 933.04f, 10.2f}, 2},
    {29, {-66.0f, 933.04f, 10.2f}, 2},
    {30, {-66.0f, 933.04f, 10.2f}, 2},
    {31, {-375.9f, -544.6f, 16.2f}, 2},
    {32, {-375.9f, -544.6f, 16.2f}, 2},
    {33, {-353.1f, -526.4f, 11.7f}, 2},
    {34, {-1059.841f, -278.7214f, 10.4044f}, 2},
    {35, {-1059.841f, -278.7214f, 10.4044f}, 2},
    {51, {-1059.841f, -278.7214f, 10.4044f}, 2},
    {52, {-378.466f, -596.1799f, 24.7818f}, 2},
    {53, {-597.25f, 655.87f, 10.06f}, 2},
    {54, {-597.25f, 655.87f, 10.06f}, 2},
    {55, {-597.25f, 655.87f, 10.06f}, 2},
    {56, {-1170.9f, -603.7f, 10.6f}, 2},
    {57, {-1170.9f, -603.7f, 10.6f}, 2},
    {58, {-1170.9f, -603.7f, 10.6f}, 2},
    {59, {-1170.9f, -603.7f, 10.6f}, 2},
    {60, {-962.53f, 141.69f, 8.25f}, 2},
    {61, {-962.53f, 141.69f, 8.25f}, 2},
    {62, {-962.53f, 141.69f, 8.25f}, 2},
    {63, {-871.9f, 1159.46f, 10.07f}, 2},
    {64, {-871.9f, 1159.46f, 10.07f}, 2},
    {65, {-871.9f, 1159.46f, 10.07f}, 2},
    {67, {36.8778f, -1023.988f, 9.4108f}, 1},
    {68, {482.4622f, 244.5908f, 10.10115f}, 1},
    {69, {38.39647f, -1023.988f, 9.450843f}, 1},
    {70, {-1482.114f, -825.2285f, 13.8377f}, 2},
    {71, {-977.4625f, -530.668f, 9.9113f}, 2},
    {72, {-1003.098f, 207.394f, 12.0f}, 2},
    {73, {-1003.098f, 207.394f, 12.0f}, 2},
    {74, {-1003.098f, 207.394f, 12.0f}, 2},
};

// Same row order as the other two tables, read left to right with two missions to a line. A
// mission's start and return can lie on different levels: 10 starts on level 1 and returns on
// level 2, while 27 does the reverse.
constexpr MissionPosition ReturnPositions[kRandomizableMissionCount] = {
    {3, {102.643f, -1479.55f, 10.2684f}, 1},     {4, {240.836f, -1278.28f, 10.9015f}, 1},
    {5, {202.7f, -1016.4f, 10.4318f}, 1},        {6, {289.57f, -318.226f, 11.9591f}, 1},
    {7, {490.917f, 29.9993f, 10.9015f}, 1},      {8, {-232.573f, -1359.2f, 8.11297f}, 1},
    {9, {460.668f, -488.894f, 11.0712f}, 1},     {10, {-1062.8f, -476.156f, 11.0845f}, 2},
    {11, {11.1149f, 868.886f, 10.9252f}, 1},     {12, {34.018f, 1074.25f, 12.8185f}, 1},
    {13, {-378.495f, -537.259f, 17.283f}, 1},    {14, {-379.4846f, -646.2098f, 10.4131f}, 1},
    {15, {-379.4846f, -646.2098f, 10.4131f}, 1}, {16, {-378.381f, -588.85f, 25.3228f}, 1},
    {17, {-825.216f, 1164.76f, 10.9988f}, 2},    {18, {133.527f, 568.761f, 15.4792f}, 1},
    {19, {226.074f, -352.412f, 10.912f}, 1},     {20, {-969.996f, 426.071f, 10.8066f}, 2},
    {21, {-829.21f, -900.18f, 11.0895f}, 2},     {22, {-662.608f, 1232.26f, 11.0985f}, 2},
    {23, {513.783f, -73.9407f, 10.5744f}, 1},    {24, {-826.603f, -902.404f, 11.1009f}, 2},
    {25, {-672.451f, 961.641f, 11.2629f}, 2},    {26, {-1182.59f, -664.16f, 11.5362f}, 2},
    {27, {-53.832f, 941.733f, 10.5327f}, 1},     {28, {-342.819f, 1087.5f, 20.2285f}, 1},
    {29, {-53.5578f, 943.744f, 10.9403f}, 1},    {30, {-349.572f, 987.994f, 47.3406f}, 1},
    {31, {417.324f, 1182.2f, 18.665f}, 1},       {32, {394.962f, -746.423f, 10.8907f}, 1},
    {33, {-379.2f, -536.4f, 17.2828f}, 1},       {34, {-1055.64f, -279.919f, 11.3088f}, 2},
    {35, {-1054.39f, -278.316f, 11.3295f}, 2},   {51, {-753.419f, 57.5815f, 11.0859f}, 2},
    {52, {-379.2f, -536.4f, 17.2828f}, 1},       {53, {-595.455f, 664.144f, 10.5583f}, 2},
    {54, {-611.033f, 660.509f, 10.9078f}, 2},    {55, {-595.699f, 655.543f, 11.0727f}, 2},
    {56, {-73.6741f, 83.2543f, 9.6832f}, 1},     {57, {-1160.21f, -604.389f, 11.6419f}, 2},
    {58, {-1160.45f, -603.709f, 11.6419f}, 2},   {59, {-1133.01f, 38.4004f, 18.2163f}, 2},
    {60, {-962.363f, 138.547f, 9.24105f}, 2},    {61, {-809.363f, -162.116f, 11.211f}, 2},
    {62, {-909.884f, 90.1468f, 15.9513f}, 2},    {63, {-868.397f, 1165.88f, 11.1449f}, 2},
    {64, {-860.605f, 764.613f, 10.9149f}, 2},    {65, {-885.396f, 1054.47f, 13.5869f}, 2},
    {67, {-75.1743f, -1035.76f, 10.3135f}, 1},   {68, {423.19f, 51.5079f, 11.2382f}, 1},
    {69, {-9.76481f, -1564.36f, 10.2926f}, 1},   {70, {-676.825f, 1196.39f, 11.0712f}, 2},
    {71, {-1368.97f, -1258.01f, 18.1108f}, 2},   {72, {-1431.74f, -832.909f, 14.0671f}, 2},
    {73, {-791.172f, -12.6376f, 11.0899f}, 2},   {74, {-1072.16f, -1292.58f, 11.3494f}, 2},
};

namespace {

// Both ends are included.
constexpr bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// Row of mission m in the three tables, which list the randomizable
// missions in ascending order; -1 for any other mission.
constexpr int32_t RowOf(int32_t m) {
  // Missions 3..35 take rows 0..32.
  if (InRange(m, 3, 35)) return m - 3;
  // The 33 rows before this group are added back: 51 gives 33 and 65 gives 47.
  if (InRange(m, 51, 65)) return m - 51 + 33;
  // 48 rows come before this group, so 67 gives 48 and 74 gives 55, the last row.
  if (InRange(m, 67, 74)) return m - 67 + 48;
  return -1;
}

// Counts the pairs of a list with the closing one included: mission 3 gives 1, and mission 16 with
// {11872, 11887}, {11909, -1} gives 2.
constexpr uint32_t PairCount(const CompletionList& list) {
  // Entries that a row leaves out are zero-filled, so their second is 0 and cannot be taken for
  // the closing -1.
  for (uint32_t i = 0; i < kMaxSegmentPairs; ++i)
    if (list.pairs[i].second == -1) return i + 1;
  // Zero means that no closing pair was found; the compile-time check below rejects such a list.
  return 0;
}

// The tables are indexed by RowOf; every list is well formed: it ends with a
// pair whose second is -1 and every other pair moves forward.
constexpr bool TablesAreConsistent() {
  // Runs past both ends of 3..74, so that numbers without a row are passed through RowOf as well.
  for (int32_t m = 0; m <= 75; ++m) {
    const int32_t row = RowOf(m);
    if (row < 0) continue;
    const CompletionList& list = CompletionSegments[row];
    // The mission number stored in each row is there to prove that RowOf leads to the right row in
    // all three tables.
    if (list.mission != m || StartPositions[row].mission != m || ReturnPositions[row].mission != m)
      return false;
    const uint32_t n = PairCount(list);
    if (n == 0) return false;
    // The closing pair is left out because its -1 would fail the comparison. For mission 23, n is
    // 3 and only {7448, 7478} and {7539, 7565} are compared; with n = 1 the loop does not run.
    for (uint32_t i = 0; i + 1 < n; ++i)
      if (list.pairs[i].second <= list.pairs[i].first) return false;
    // Here the closing pair counts too: every first must be an offset inside the mission area.
    for (uint32_t i = 0; i < n; ++i)
      if (list.pairs[i].first < 0 || list.pairs[i].first >= static_cast<int32_t>(kMissionAreaSize))
        return false;
  }
  return true;
}
static_assert(TablesAreConsistent());

// Level by replacement mission. Mission 2 gets level 1 although it has no row, so a nonzero level
// does not mean that StartPositionOf has a place to give.
constexpr int32_t StartLevelRule(int32_t r) {
  if (InRange(r, 2, 24) || InRange(r, 67, 69)) return 1;
  if (InRange(r, 25, 35) || InRange(r, 51, 65) || InRange(r, 70, 74)) return 2;
  // Reached by 36..50, 66 and anything outside 2..74.
  return 0;
}

// Level by requested mission. The ranges are more broken up than for starts, since neighbours
// differ: 16 returns on level 1, 17 on level 2 and 18 on level 1 again.
constexpr int32_t ReturnLevelRule(int32_t m) {
  if (InRange(m, 2, 9) || InRange(m, 11, 16) || m == 18 || m == 19 || m == 23 ||
      InRange(m, 27, 33) || m == 52 || m == 56 || InRange(m, 67, 69))
    return 1;
  if (m == 10 || m == 17 || InRange(m, 20, 22) || InRange(m, 24, 26) || m == 34 || m == 35 ||
      m == 51 || InRange(m, 53, 55) || InRange(m, 57, 65) || InRange(m, 70, 74))
    return 2;
  return 0;
}

// The level written beside each place is the one its rule gives.
constexpr bool LevelsMatchRules() {
  // Walks rows rather than missions, using the number stored in each row; the check above has
  // already tied those numbers to their rows.
  for (uint32_t row = 0; row < kRandomizableMissionCount; ++row) {
    if (StartPositions[row].level != StartLevelRule(StartPositions[row].mission)) return false;
    if (ReturnPositions[row].level != ReturnLevelRule(ReturnPositions[row].mission)) return false;
  }
  return true;
}
// A level therefore has to be changed in the table and in its rule together.
static_assert(LevelsMatchRules());

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run, and a caller that
// needs to alter pairs must copy them. The closing pair is part of it: mission 23 gives three
// pairs, ending with {7632, -1}.
std::span<const SegmentPair> CompletionSegmentsOf(int32_t m) {
  const int32_t row = RowOf(m);
  // Must come before the table access, as -1 is no valid index.
  if (row < 0) return {};
  const CompletionList& list = CompletionSegments[row];
  return {list.pairs, PairCount(list)};
}

// Null for a mission without a row, such as 2, 36 or 66, so callers must test the result before
// reading through it. The pointer leads into the constant table.
const WorldPosition* StartPositionOf(int32_t m) {
  const int32_t row = RowOf(m);
  return row < 0 ? nullptr : &StartPositions[row].at;
}

// Takes the requested mission, not the one that ran in its place; null under the same conditions
// as StartPositionOf.
const WorldPosition* ReturnPositionOf(int32_t m) {
  const int32_t row = RowOf(m);
  return row < 0 ? nullptr : &ReturnPositions[row].at;
}

// These forward to the constexpr rules, so run-time answers and the checked table levels come from
// the same source.
int32_t StartLevel(int32_t r) { return StartLevelRule(r); }
int32_t ReturnLevel(int32_t m) { return ReturnLevelRule(m); }

// Only 51 starts outside area 0; missions without a row also give 0.
int32_t StartArea(int32_t r) { return r == 51 ? 2 : 0; }

// The area belongs with the place in ReturnPositions for the same mission, so the two have to be
// kept in step by hand: no compile-time check covers areas.
int32_t ReturnArea(int32_t m) {
  switch (m) {
    case 16:
      return 2;
    case 22:
      return 10;
    case 31:
      return 4;
    default:
      return 0;
  }
}

// Keyed by the replacement mission. Zero is not listed, so passing r = 0 gives false, as does any
// mission without a row.
bool StartsOnFoot(int32_t r) {
  return r == 11 || r == 13 || r == 23 || r == 26 || r == 56 || r == 65;
}

// Also keyed by the replacement. The list is separate from the one above, though 26 is in both;
// neither is checked against the tables.
bool FadesAtHandOver(int32_t r) {
  return r == 16 || r == 24 || r == 26 || r == 30 || r == 33 || r == 35 || r == 52 || r == 74;
}
