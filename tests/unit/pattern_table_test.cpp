// The script vehicle rows, row for row, and the selection and offset rules
// over them, driven with answers chosen here for the host's.
#include "vehicles/pattern_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../common/vehicle_model_sets.h"
#include "frame/random.h"

using namespace vehicle_model_sets;

namespace {

// The rows as the table of constraints writes them: "—" for an empty list,
// text, zero or position; OffsetTypes by its first entry.
const char* const kRowsAsWritten[] = {
    R"(| 0 | 0 | "car" | — | — | "car", "bike" | — | — | — | — | — |)",
    R"(| 1 | 0 | "bike" | — | — | "car", "bike" | — | — | — | — | — |)",
    R"(| 2 | 0 | "boat" | — | — | "boat" | — | — | — | — | — |)",
    R"(| 3 | 0 | "heli" | — | — | "heli" | — | — | — | — | — |)",
    R"(| 4 | 167 | — | 167, 161 | — | — | — | — | — | — | — |)",
    R"(| 5 | 190 | — | 190 | — | "heli" | — | (65, -14, 3) | — | — | "heli" |)",
    R"(| 6 | 139 | — | — | 167 | "car", "bike" | (306, -241, 12) | — | — | — | — |)",
    R"(| 7 | 171 | — | — | — | "car", "rc" | — | — | — | — | — |)",
    R"(| 8 | 194 | — | 194, 195, 231 | — | "heli" | — | — | — | — | — |)",
    R"(| 9 | 195 | — | 195, 231, 194 | — | — | — | — | — | — | — |)",
    R"(| 10 | 231 | — | 231, 195, 194 | — | — | — | — | — | — | — |)",
    R"(| 11 | 198 | — | — | — | "bike" | (-1331, 1454, 298) | — | — | — | — |)",
    R"(| 12 | 150 | — | 167 | 217, 227, 228, 189 | — | (496, -84, 9) | — | — | 4 | — |)",
    R"(| 13 | 182 | — | 182, 223, 160, 176 | — | — | (-90, 105, 5) | — | — | — | — |)",
    R"(| 14 | 0 | — | — | — | — | — | — | "copcar" | 4 | — |)",
    R"(| 15 | 0 | — | — | — | — | — | — | "firetru" | — | — |)",
    R"(| 16 | 201 | — | 167 | 217, 227, 167, 161 | — | (-872, 1151, 11) | — | — | 4 | — |)",
    R"(| 17 | 154 | — | — | 178, 215 | "car", "bike" | — | — | "baron1" | — | — |)",
    R"(| 18 | 217 | — | — | — | "car", "heli", "rc" | — | — | "baron2" | — | — |)",
    R"(| 19 | 199 | — | — | — | "car", "heli", "rc" | — | — | "baron2" | — | — |)",
    R"(| 20 | 177 | — | — | — | "car", "heli", "rc" | — | — | "baron2" | — | — |)",
    R"(| 21 | 166 | — | 130, 131, 132, 134, 135, 140, 141, 142, 143, 145, 147, 148, 149, 150, 151, 152, 153, 154, 156, 159, 164, 168, 169, 170, 172, 174, 175, 179, 187, 188, 189, 196, 197, 200, 204, 205, 206, 207, 208, 209, 210, 211, 212, 215, 216, 219, 220, 221, 222, 224, 225, 226, 230, 232, 233, 234, 235, 236 | — | "bike", "heli" | (-700, 1300, 10) | (-16, -15, 1) | — | — | "heli" |)",
    R"(| 22 | 191 | — | — | — | — | (357, -745, 10) | (3, 0, 0) | — | — | — |)",
    R"(| 23 | 191 | — | — | — | — | (359, -742, 10) | (-5, -15, 0) | — | — | — |)",
    R"(| 24 | 194 | — | 194, 195, 231 | — | "heli" | (-812, -168, 10) | (0, -10, 0) | — | — | "heli" |)",
    R"(| 25 | 141 | — | — | 178, 215 | "car", "bike" | — | — | "lawyer2" | — | — |)",
    R"(| 26 | 141 | — | — | — | — | (132, -1211, 15) | (0, 0, 3) | — | — | — |)",
    R"(| 27 | 175 | — | 167, 161 | — | — | (463, -461, 9) | — | — | 4 | — |)",
    R"(| 28 | 176 | — | 182, 202, 223, 160, 176 | — | — | (-378, -660, 5) | — | — | — | — |)",
    R"(| 29 | 176 | — | 182, 202, 223, 160, 176, 190 | — | — | — | — | "baron3" | — | — |)",
    R"(| 30 | 217 | — | — | — | "car", "heli" | — | — | "col_5" | — | — |)",
    R"(| 31 | 155 | — | — | — | "car", "heli", "rc" | — | — | "col_5" | — | — |)",
    R"(| 32 | 217 | — | — | — | "car", "heli", "rc" | — | — | "count2" | — | — |)",
    R"(| 33 | 156 | — | — | — | — | (469, 336, 11) | (0, -5, 0) | — | — | — |)",
    R"(| 34 | 143 | — | — | — | — | (-1161, 76, 10) | (-3, 0, 0) | — | — | — |)",
    R"(| 35 | 223 | — | — | 190, 184, 136 | "boat" | (-722, -1163, 5) | — | — | — | — |)",
    R"(| 36 | 150 | — | — | 178, 215 | "car", "bike" | (-546, -474, 10) | — | — | — | — |)",
    R"(| 37 | 199 | — | — | — | "car", "bike", "heli" | (-61, 1019, 9) | — | — | — | — |)",
    R"(| 38 | 191 | — | — | — | "bike" | — | — | "porno4" | — | — |)",
};

// Dash and the helpers below rebuild a table row as text, so that a mismatch prints as two
// readable lines. An empty cell becomes the same dash the written rows use.
std::string Dash(const std::string& s) { return s.empty() ? "—" : s; }

// Checks for empty text before adding quotes; otherwise an empty cell would come out as a pair of
// quotes instead of a dash.
std::string Quoted(std::string_view s) { return s.empty() ? "—" : "\"" + std::string(s) + "\""; }

std::string Ints(std::span<const int32_t> v) {
  std::string s;
  // The separator goes in only once there is text, so the first number has none in front and a
  // single entry has none at all.
  for (int32_t m : v) s += (s.empty() ? "" : ", ") + std::to_string(m);
  return Dash(s);
}

std::string Texts(std::span<const std::string_view> v) {
  std::string s;
  for (std::string_view t : v) s += (s.empty() ? "" : ", ") + Quoted(t);
  return Dash(s);
}

std::string Position(VehiclePosition p) {
  // A position of (0, 0, 0) stands for an unset one in the rows, so it is written as a dash.
  if (p == VehiclePosition{0, 0, 0}) return "—";
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// Must match the written rows character for character, down to the spaces around each bar. Model
// is printed even when it is 0, while 0 seats become a dash. Only the first offset type is
// written, so the others need a check of their own.
std::string Written(size_t n, const VehiclePattern& r) {
  return "| " + std::to_string(n) + " | " + std::to_string(r.Model) + " | " + Quoted(r.TypeKey) +
         " | " + Ints(r.AllowedModels) + " | " + Ints(r.ExcludedModels) + " | " +
         Texts(r.AllowedTypes) + " | " + Position(r.Coords) + " | " + Position(r.Offset) + " | " +
         Quoted(r.Thread) + " | " + (r.Seats ? std::to_string(r.Seats) : "—") + " | " +
         Quoted(r.OffsetTypes[0]) + " |";
}

// The host's answers for these tests (vehicle_model_sets.h).
bool IsBike(int32_t m) { return kBikes.count(m) != 0; }
bool IsBoat(int32_t m) { return kBoats.count(m) != 0; }
// Seats in the rows include the driver, so a row asking for 4 matches a model with three
// passengers. Other models answer 1 and never meet that rule.
int32_t Passengers(int32_t m) { return kThreePassengers.count(m) ? 3 : 1; }
// Passing the answers in lets the rules run without the host. The order is bike test, boat test,
// passenger count, and swapping the first two would still compile.
constexpr VehicleHostAnswers kAnswers{IsBike, IsBoat, Passengers};

const Models kCars = Of(IsCarModel);
const Models kHelis = Of(IsHeliModel);
const Models kRCs = Of(IsRCModel);
// Built from kCars, so it has to stay below it: constants in one file are set up from top to
// bottom.
const Models kCarsAndBikes = Join(kCars, kBikes);

// Every model the selection gives over many calls: with candidates drawn
// uniformly, each of at most a hundred shows up.
Models Outcomes(int32_t model, std::optional<VehiclePosition> pos, std::string_view name) {
  Models seen;
  // With a hundred candidates, one given model is missed in all 3000 draws with a chance of about
  // 0.99 to the power 3000, less than one in a trillion. Fewer rounds would make the set
  // comparisons unreliable.
  for (int i = 0; i < 3000; ++i) seen.insert(SelectScriptVehicle(model, pos, name, kAnswers));
  return seen;
}

class PatternRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the drawn models repeat from run to run, so a failing case can be run
    // again with the same draws.
    SeedRandomEngine(5489);
    // The reset comes first because building a table that is already built adds nothing, and
    // choices recorded by an earlier test would remain.
    ResetPatternTableForTests();
    BuildPatternTable();
  }
};

// No row has this position, so a selection here can match by model or script only.
constexpr VehiclePosition kNowhere{1000, 1000, 10};

}  // namespace

TEST(PatternTable, HoldsTheThirtyNineRowsAsWritten) {
  ResetPatternTableForTests();
  EXPECT_TRUE(PatternTable().empty());
  EXPECT_FALSE(PatternTableBuilt());
  BuildPatternTable();
  // Building a second time must not add the rows again, which the size check below would show.
  BuildPatternTable();
  ASSERT_EQ(PatternTable().size(), std::size(kRowsAsWritten));
  for (size_t n = 0; n < PatternTable().size(); ++n) {
    const VehiclePattern& row = PatternTable()[n];
    EXPECT_EQ(Written(n, row), kRowsAsWritten[n]);
    // The written form shows only the first offset type, so the other two are checked here.
    EXPECT_TRUE(row.OffsetTypes[1].empty() && row.OffsetTypes[2].empty()) << n;
    // 0 means that no model has been chosen through this row yet.
    EXPECT_EQ(PatternChosen(n), 0) << n;
  }
}

TEST(PatternTable, UnbuiltItChangesNothingAndMovesNothing) {
  ResetPatternTableForTests();
  EXPECT_EQ(SelectScriptVehicle(191, kNowhere, "porno4", kAnswers), 191);
  EXPECT_EQ(SelectScriptVehicle(141, kNowhere, "x", kAnswers), 141);
  // This is the place of row 26, which would move the vehicle by (0, 0, 3) if the table were
  // built.
  EXPECT_EQ(SpawnOffset(141, {132, -1211, 15}, kAnswers), (VehicleOffset{0, 0, 0}));
}

TEST_F(PatternRows, SelectionFollowsTheRowsThatDecide) {
  // Expected is the whole set of possible results, so a case fails both when a wrong model turns
  // up and when an allowed one never does.
  struct Case {
    const char* what;
    int32_t model;
    std::optional<VehiclePosition> pos;
    std::string_view name;
    Models expected;
  };
  // A deciding row joins its allowed models, its allowed types and the models with enough seats,
  // then takes out its exclusions. Row 16 allows 167 but also excludes it, so only 148 and 156
  // remain from the four-seaters. The row that decides is not always the one with the script's
  // name: at row 26's position the script "lawyer2" no longer brings in row 25, so 178 and 215 can
  // appear.
  const Case cases[] = {
      {"row 5: a boat may become a helicopter", 190, kNowhere, "noname", Join({190}, kHelis)},
      {"row 4 everywhere", 167, kNowhere, "noname", {167, 161}},
      {"row 9 keeps RC flyers flying", 195, kNowhere, "baron2", {195, 231, 194}},
      {"row 7: any car or RC toy", 171, kNowhere, "noname", Join(kCars, kRCs)},
      {"row 14 decides before row 33", 156, VehiclePosition{469, 336, 11}, "copcar",
       kThreePassengers},
      {"row 15 keeps the fire truck's vehicles", 150, kNowhere, "firetru", {150}},
      {"row 12 at its position: seats less exclusions", 150, VehiclePosition{496, -84, 9}, "x",
       Without(Join({167}, kThreePassengers), {217})},
      {"row 16 excludes its own allowed model",
       201,
       VehiclePosition{-872, 1151, 11},
       "x",
       {148, 156}},
      {"row 25 excludes in its script", 141, kNowhere, "lawyer2",
       Without(kCarsAndBikes, {178, 215})},
      {"row 26 wins the position, the fallback decides", 141, VehiclePosition{132, -1211, 15},
       "lawyer2", kCarsAndBikes},
      {"row 38 in its script", 191, kNowhere, "porno4", kBikes},
      {"fallback row 1 for a bike elsewhere", 191, kNowhere, "noname", kCarsAndBikes},
      {"row 35 keeps a boat a boat", 223, VehiclePosition{-722, -1163, 5}, "x",
       Without(kBoats, {184, 136})},
      {"fallback row 2 by the host's boat test", 223, kNowhere, "x", kBoats},
      {"fallback row 3", 177, kNowhere, "x", kHelis},
      {"rows 18 to 20 each for its own model", 177, kNowhere, "baron2",
       Join(Join(kCars, kHelis), kRCs)},
      {"(0, 0, 0) finds row 0 first", 190, VehiclePosition{0, 0, 0}, "x", kCarsAndBikes},
      {"no integer position matches no row", 201, std::nullopt, "x", kCarsAndBikes},
      {"an unknown type stays", 165, kNowhere, "x", {165}},
      {"beyond the model range", 237, kNowhere, "porno4", {237}},
      {"below it", -1, kNowhere, "x", {-1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcomes(c.model, c.pos, c.name), c.expected) << c.what;
}

TEST_F(PatternRows, TheChoiceOfARowDecidesItsOffset) {
  constexpr VehiclePosition kRow21{-700, 1300, 10};
  // Counts helicopters so that the offset check cannot pass merely because none was ever drawn.
  int helis = 0;
  for (int i = 0; i < 200; ++i) {
    const int32_t m = SelectScriptVehicle(166, kRow21, "x", kAnswers);
    // The selection records its result in the row, and the offset below is decided from that
    // record, not from the requested model.
    EXPECT_EQ(PatternChosen(21), m);
    // Row 21 moves a vehicle only when the chosen model is of its offset type, "heli". The bikes
    // and listed cars it can also give stay where they are.
    const VehicleOffset expected =
        IsHeliModel(m) ? VehicleOffset{-16, -15, 1} : VehicleOffset{0, 0, 0};
    EXPECT_EQ(SpawnOffset(166, kRow21, kAnswers), expected) << m;
    helis += IsHeliModel(m);
  }
  EXPECT_GT(helis, 0);
  // Away from any row's position, row 5 moves a helicopter it chose.
  for (int i = 0; i < 200; ++i) {
    // Row 5 has no position of its own, so its offset applies wherever model 190 is created.
    const int32_t m = SelectScriptVehicle(190, kNowhere, "x", kAnswers);
    const VehicleOffset expected =
        IsHeliModel(m) ? VehicleOffset{65, -14, 3} : VehicleOffset{0, 0, 0};
    EXPECT_EQ(SpawnOffset(190, kNowhere, kAnswers), expected) << m;
    // A vehicle created as the requested model after all is not moved.
    CorrectLastChoice(190);
    // The correction goes to the row that made the last selection, here row 5, and overwrites its
    // record. Since 190 is no helicopter, the offset drops to zero.
    EXPECT_EQ(PatternChosen(5), 190);
    EXPECT_EQ(SpawnOffset(190, kNowhere, kAnswers), (VehicleOffset{0, 0, 0}));
  }
  // Rows with a position of their own move only what is created at their
  // place: after a helicopter there, the same model elsewhere stays put.
  constexpr VehiclePosition kRow24{-812, -168, 10};
  // Carries the row number along, so that the record can be checked in the very row that should
  // have decided.
  struct Place {
    int32_t model;
    VehiclePosition at;
    size_t row;
    VehicleOffset heli_offset;
  };
  for (const Place& p :
       {Place{166, kRow21, 21, {-16, -15, 1}}, Place{194, kRow24, 24, {0, -10, 0}}}) {
    int at_place_helis = 0;
    for (int i = 0; i < 200; ++i) {
      const int32_t m = SelectScriptVehicle(p.model, p.at, "x", kAnswers);
      EXPECT_EQ(PatternChosen(p.row), m);
      EXPECT_EQ(SpawnOffset(p.model, p.at, kAnswers),
                (IsHeliModel(m) ? p.heli_offset : VehicleOffset{0, 0, 0}))
          << m;
      // The record still holds the model chosen at the row's place, so a helicopter there would
      // move this one too if the position were not compared.
      EXPECT_EQ(SpawnOffset(p.model, kNowhere, kAnswers), (VehicleOffset{0, 0, 0})) << m;
      at_place_helis += IsHeliModel(m);
    }
    // Guards each row apart, so helicopters from one row cannot hide their absence in the other.
    EXPECT_GT(at_place_helis, 0) << p.row;
  }
}

// These rows name no offset type, so their offset does not wait for a chosen model. No selection
// runs before the calls, and the records are still 0.
TEST_F(PatternRows, PositionRowsWithoutTypesAlwaysMove) {
  struct Case {
    int32_t model;
    VehiclePosition pos;
    VehicleOffset expected;
  };
  // Model 191 has two rows whose places differ by only (2, 3, 0), yet their offsets differ, so the
  // position must match exactly. The last two cases change one half of the match each: the right
  // place with another model, and the right model elsewhere.
  const Case cases[] = {
      {141, {132, -1211, 15}, {0, 0, 3}},
      {191, {357, -745, 10}, {3, 0, 0}},
      {191, {359, -742, 10}, {-5, -15, 0}},
      {156, {469, 336, 11}, {0, -5, 0}},
      {143, {-1161, 76, 10}, {-3, 0, 0}},
      {150, {132, -1211, 15}, {0, 0, 0}},  // not row 26's model
      {141, kNowhere, {0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpawnOffset(c.model, c.pos, kAnswers), c.expected) << c.model;
}

TEST_F(PatternRows, TheFallbackWritesNoChosenAndCorrectsNothing) {
  // Model 191 has rows of its own, but none fits this place and script, so the fallback decides
  // every time.
  for (int i = 0; i < 50; ++i) SelectScriptVehicle(191, kNowhere, "noname", kAnswers);
  // The last selection came from no row, so the correction has nowhere to write. If it fell on a
  // row anyway, that row would show 191 below.
  CorrectLastChoice(191);
  for (size_t n = 0; n < kPatternRowCount; ++n) EXPECT_EQ(PatternChosen(n), 0) << n;
}
