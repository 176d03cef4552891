/*
 * Answers fixed questions about missions, object models and box tests from small constant tables.
 * Each lookup is a linear scan that changes nothing, and a value without a row gets a neutral
 * answer: null, false or the model itself. IsOpenedBox goes through TruncatesTo, so its float
 * arguments are matched by their whole part alone.
 */
#include "missions/mission_fix_rules.h"

#include <cmath>

namespace {

// Sorted by mission.
constexpr MissionPlace RequestedPlaces[] = {
    {3, 110.6f, -824.2f, 9.6f, 327.9f},
    {4, 110.6f, -824.2f, 9.6f, 327.9f},
    {5, 110.6f, -824.2f, 9.6f, 327.9f},
    {6, 110.6f, -824.2f, 9.6f, 327.9f},
    {7, -163.0f, -1439.4f, 9.0f, 201.5f},
    {8, -163.0f, -1439.4f, 9.0f, 201.5f},
    {9, -163.0f, -1439.4f, 9.0f, 201.5f},
    {10, -163.0f, -1439.4f, 9.0f, 201.5f},
    {11, -163.0f, -1439.4f, 9.0f, 201.5f},
    {12, -288.2f, -487.5f, 9.8f, 275.0f},
    {13, -288.2f, -487.5f, 9.8f, 275.0f},
    {14, -288.2f, -487.5f, 9.8f, 275.0f},
    {15, -288.2f, -487.5f, 9.8f, 275.0f},
    {16, -288.2f, -487.5f, 9.8f, 275.0f},
    {17, 512.591f, -74.9f, 9.573f, 189.24f},
    {18, 252.7968f, -230.9387f, 9.8638f, 333.9001f},
    {19, 252.7968f, -230.9387f, 9.8638f, 333.9001f},
    {20, 252.7968f, -230.9387f, 9.8638f, 333.9001f},
    {21, 512.591f, -74.9f, 9.573f, 189.24f},
    {22, 512.591f, -74.9f, 9.573f, 189.24f},
    {23, 512.591f, -74.9f, 9.573f, 189.24f},
    {24, 512.591f, -74.9f, 9.573f, 189.24f},
    {25, -1004.5f, 311.1f, 9.9f, 155.7f},
    {26, -1004.5f, 311.1f, 9.9f, 155.7f},
    {27, 21.489f, 966.28f, 9.5f, 172.7f},
    {28, 21.489f, 966.28f, 9.5f, 172.7f},
    {29, 21.489f, 966.28f, 9.5f, 172.7f},
    {30, 21.489f, 966.28f, 9.5f, 172.7f},
    {31, -288.2f, -487.5f, 9.8f, 275.0f},
    {32, -288.2f, -487.5f, 9.8f, 275.0f},
    {33, -288.2f, -487.5f, 9.8f, 275.0f},
    {34, -1045.726f, -292.454f, 9.758f, 97.607f},
    {35, -1045.726f, -292.454f, 9.758f, 97.607f},
    {51, -1045.726f, -292.454f, 9.758f, 97.607f},
    {52, -288.2f, -487.5f, 9.8f, 275.0f},
    {53, -609.723f, 658.861f, 9.908f, 279.44f},
    {54, -609.723f, 658.861f, 9.908f, 279.44f},
    {55, -609.723f, 658.861f, 9.908f, 279.44f},
    {56, -1173.5f, -599.6f, 10.2f, 277.1f},
    {57, -1173.5f, -599.6f, 10.2f, 277.1f},
    {58, -1173.5f, -599.6f, 10.2f, 277.1f},
    {59, -1173.5f, -599.6f, 10.2f, 277.1f},
    {60, -957.904f, 122.843f, 8.278f, 356.948f},
    {61, -957.904f, 122.843f, 8.278f, 356.948f},
    {62, -957.904f, 122.843f, 8.278f, 356.948f},
    {63, -860.688f, 1169.914f, 9.997f, 185.46f},
    {64, -860.688f, 1169.914f, 9.997f, 185.46f},
    {65, -860.688f, 1169.914f, 9.997f, 185.46f},
    {67, 54.7565f, -1031.4596f, 10.0117f, 88.0344f},
    {68, 454.6711f, 233.656f, 10.9093f, 271.7515f},
    {69, 54.7565f, -1031.4596f, 10.0117f, 88.0344f},
    {70, -1463.758f, -783.7738f, 14.6997f, 180.1f},
    {71, -987.0522f, -555.6907f, 10.7759f, 179.6947f},
    {72, -1020.8f, 191.1f, 10.5f, 350.0f},
    {73, -1020.8f, 191.1f, 10.5f, 350.0f},
    {74, -1020.8f, 191.1f, 10.5f, 350.0f},
};

struct IntPair {
  int32_t first, second;
};

constexpr int32_t UnplacedObjectModels[] = {590, 857, 1717, 2141, 2562, 3073, 3518};

// No replacement is itself a model to be replaced, so one lookup is enough; keep it so when adding
// a row.
constexpr IntPair ObjectModelReplacements[] = {
    {2167, 2168}, {2320, 2319}, {2321, 2207}, {2328, 2327}, {2446, 2444}, {2447, 2443},
};

// First and fourth arguments of the box tests, truncated.
constexpr IntPair OpenedBoxes[] = {
    {49, 189},    {136, 235},   {161, 242},   {189, 258}, {-787, -475},
    {-258, -920}, {-230, -459}, {-129, 1097}, {-102, 95},
};

}  // namespace

// The result points into the constant table, so it stays valid and is not to be freed. Callers
// must handle null: missions 36 to 50 and 66, for example, have no row.
const MissionPlace *FindRequestedPlace(int32_t m) {
  for (const MissionPlace &place : RequestedPlaces)
    if (place.mission == m) return &place;
  return nullptr;
}

// Truncation goes toward zero, so 49.9 matches 49 and -787.6 matches -787, while 0 matches
// everything strictly between -1 and 1.
bool TruncatesTo(float v, int32_t n) {
  // Comparing in double keeps every int32 exact and never converts an
  // out-of-range float to an integer; NaN compares unequal.
  return std::trunc(static_cast<double>(v)) == static_cast<double>(n);
}

bool IsUnplacedObjectModel(int32_t model) {
  for (int32_t m : UnplacedObjectModels)
    if (m == model) return true;
  return false;
}

// Model 2321 gives 2207, for example; a model not listed comes back unchanged, so the result can
// be used without a further test.
int32_t ReplacementObjectModel(int32_t model) {
  for (const IntPair &p : ObjectModelReplacements)
    if (p.first == model) return p.second;
  return model;
}

// Both values must match within one row: 49.7 with 189.2 is found through {49, 189}, but 49.7 with
// 235.0 is not, although each number occurs in the table.
bool IsOpenedBox(float first, float fourth) {
  for (const IntPair &box : OpenedBoxes)
    if (TruncatesTo(first, box.first) && TruncatesTo(fourth, box.second)) return true;
  return false;
}
