/*
 * Holds the script vehicle rows and answers two questions from them: which model replaces a
 * requested one, and how far the created vehicle is moved. SelectScriptVehicle walks the rows,
 * gathers candidates, draws one and records it in Chosen under the row that decided; SpawnOffset
 * later reads that record, so it has to run after the selection. CorrectLastChoice belongs between
 * the two when another model was created than the one drawn. Until BuildPatternTable has run,
 * selection returns the requested model and the offset is zero.
 */
#include "vehicles/pattern_table.h"

#include "frame/random.h"

namespace {

// The number in each array's name is the index of the row that uses it. The rows hold spans into
// these arrays, so the arrays need static storage.
constexpr std::string_view kTypes0[] = {"car", "bike"};
constexpr std::string_view kTypes1[] = {"car", "bike"};
constexpr std::string_view kTypes2[] = {"boat"};
constexpr std::string_view kTypes3[] = {"heli"};
constexpr int32_t kAllowed4[] = {167, 161};
constexpr int32_t kAllowed5[] = {190};
constexpr std::string_view kTypes5[] = {"heli"};
constexpr int32_t kExcluded6[] = {167};
constexpr std::string_view kTypes6[] = {"car", "bike"};
constexpr std::string_view kTypes7[] = {"car", "rc"};
constexpr int32_t kAllowed8[] = {194, 195, 231};
constexpr std::string_view kTypes8[] = {"heli"};
// The same models as kAllowed8 in another order. Order decides which model a given draw lands on,
// so sorting a list changes the results for the same random sequence.
constexpr int32_t kAllowed9[] = {195, 231, 194};
constexpr int32_t kAllowed10[] = {231, 195, 194};
constexpr std::string_view kTypes11[] = {"bike"};
constexpr int32_t kAllowed12[] = {167};
constexpr int32_t kExcluded12[] = {217, 227, 228, 189};
constexpr int32_t kAllowed13[] = {182, 223, 160, 176};
constexpr int32_t kAllowed16[] = {167};
constexpr int32_t kExcluded16[] = {217, 227, 167, 161};
constexpr int32_t kExcluded17[] = {178, 215};
constexpr std::string_view kTypes17[] = {"car", "bike"};
constexpr std::string_view kTypes18[] = {"car", "heli", "rc"};
constexpr std::string_view kTypes19[] = {"car", "heli", "rc"};
constexpr std::string_view kTypes20[] = {"car", "heli", "rc"};
constexpr int32_t kAllowed21[] = {130, 131, 132, 134, 135, 140, 141, 142, 143, 145, 147, 148,
                                  149, 150, 151, 152, 153, 154, 156, 159, 164, 168, 169, 170,
                                  172, 174, 175, 179, 187, 188, 189, 196, 197, 200, 204, 205,
                                  206, 207, 208, 209, 210, 211, 212, 215, 216, 219, 220, 221,
                                  222, 224, 225, 226, 230, 232, 233, 234, 235, 236};
constexpr std::string_view kTypes21[] = {"bike", "heli"};
constexpr int32_t kAllowed24[] = {194, 195, 231};
constexpr std::string_view kTypes24[] = {"heli"};
constexpr int32_t kExcluded25[] = {178, 215};
constexpr std::string_view kTypes25[] = {"car", "bike"};
constexpr int32_t kAllowed27[] = {167, 161};
constexpr int32_t kAllowed28[] = {182, 202, 223, 160, 176};
constexpr int32_t kAllowed29[] = {182, 202, 223, 160, 176, 190};
constexpr std::string_view kTypes30[] = {"car", "heli"};
constexpr std::string_view kTypes31[] = {"car", "heli", "rc"};
constexpr std::string_view kTypes32[] = {"car", "heli", "rc"};
constexpr int32_t kExcluded35[] = {190, 184, 136};
constexpr std::string_view kTypes35[] = {"boat"};
constexpr int32_t kExcluded36[] = {178, 215};
constexpr std::string_view kTypes36[] = {"car", "bike"};
constexpr std::string_view kTypes37[] = {"car", "bike", "heli"};
constexpr std::string_view kTypes38[] = {"bike"};

// A row's index is its identity: Chosen is indexed by it, and searches take the first match.
// Inserting or moving a row therefore shifts the array names and index comments, and can change
// which row wins. Rows 0 to 3 serve as fallback by TypeKey, while rows 14 and 15 have Model 0 and
// are reached by script name alone.
constexpr VehiclePattern kRows[] = {
    /* 0 */ {0, "car", {}, {}, kTypes0, {0, 0, 0}, {0, 0, 0}, {}, 0, {}},
    /* 1 */ {0, "bike", {}, {}, kTypes1, {0, 0, 0}, {0, 0, 0}, {}, 0, {}},
    /* 2 */ {0, "boat", {}, {}, kTypes2, {0, 0, 0}, {0, 0, 0}, {}, 0, {}},
    /* 3 */ {0, "heli", {}, {}, kTypes3, {0, 0, 0}, {0, 0, 0}, {}, 0, {}},
    /* 4 */ {167, {}, kAllowed4, {}, {}, {0, 0, 0}, {0, 0, 0}, {}, 0, {}},
    /* 5 */ {190, {}, kAllowed5, {}, kTypes5, {0, 0, 0}, {65, -14, 3}, {}, 0, {{"heli"}}},
    /* 6 */ {139, {}, {}, kExcluded6, kTypes6, {306, -241, 12}, {0, 0, 0}, {}, 0, {}},
    /* 7 */ {171, {}, {}, {}, kTypes7, {0, 0, 0}, {0, 0, 0}, {}, 0, {}},
    /* 8 */ {194, {}, kAllowed8, {}, kTypes8, {0, 0, 0}, {0, 0, 0}, {}, 0, {}},
    /* 9 */ {195, {}, kAllowed9, {}, {}, {0, 0, 0}, {0, 0, 0}, {}, 0, {}},
    /* 10 */ {231, {}, kAllowed10, {}, {}, {0, 0, 0}, {0, 0, 0}, {}, 0, {}},
    /* 11 */ {198, {}, {}, {}, kTypes11, {-1331, 1454, 298}, {0, 0, 0}, {}, 0, {}},
    /* 12 */ {150, {}, kAllowed12, kExcluded12, {}, {496, -84, 9}, {0, 0, 0}, {}, 4, {}},
    /* 13 */ {182, {}, kAllowed13, {}, {}, {-90, 105, 5}, {0, 0, 0}, {}, 0, {}},
    /* 14 */ {0, {}, {}, {}, {}, {0, 0, 0}, {0, 0, 0}, "copcar", 4, {}},
    /* 15 */ {0, {}, {}, {}, {}, {0, 0, 0}, {0, 0, 0}, "firetru", 0, {}},
    /* 16 */
    {201, {}, kAllowed16, kExcluded16, {}, {-872, 1151, 11}, {0, 0, 0}, {}, 4, {}},
    /* 17 */ {154, {}, {}, kExcluded17, kTypes17, {0, 0, 0}, {0, 0, 0}, "baron1", 0, {}},
    /* 18 */ {217, {}, {}, {}, kTypes18, {0, 0, 0}, {0, 0, 0}, "baron2", 0, {}},
    /* 19 */ {199, {}, {}, {}, kTypes19, {0, 0, 0}, {0, 0, 0}, "baron2", 0, {}},
    /* 20 */ {177, {}, {}, {}, kTypes20, {0, 0, 0}, {0, 0, 0}, "baron2", 0, {}},
    /* 21 */
    {166, {}, kAllowed21, {}, kTypes21, {-700, 1300, 10}, {-16, -15, 1}, {}, 0, {{"heli"}}},
    /* 22 */ {191, {}, {}, {}, {}, {357, -745, 10}, {3, 0, 0}, {}, 0, {}},
    /* 23 */ {191, {}, {}, {}, {}, {359, -742, 10}, {-5, -15, 0}, {}, 0, {}},
    /* 24 */
    {194, {}, kAllowed24, {}, kTypes24, {-812, -168, 10}, {0, -10, 0}, {}, 0, {{"heli"}}},
    /* 25 */ {141, {}, {}, kExcluded25, kTypes25, {0, 0, 0}, {0, 0, 0}, "lawyer2", 0, {}},
    /* 26 */ {141, {}, {}, {}, {}, {132, -1211, 15}, {0, 0, 3}, {}, 0, {}},
    /* 27 */ {175, {}, kAllowed27, {}, {}, {463, -461, 9}, {0, 0, 0}, {}, 4, {}},
    /* 28 */ {176, {}, kAllowed28, {}, {}, {-378, -660, 5}, {0, 0, 0}, {}, 0, {}},
    /* 29 */ {176, {}, kAllowed29, {}, {}, {0, 0, 0}, {0, 0, 0}, "baron3", 0, {}},
    /* 30 */ {217, {}, {}, {}, kTypes30, {0, 0, 0}, {0, 0, 0}, "col_5", 0, {}},
    /* 31 */ {155, {}, {}, {}, kTypes31, {0, 0, 0}, {0, 0, 0}, "col_5", 0, {}},
    /* 32 */ {217, {}, {}, {}, kTypes32, {0, 0, 0}, {0, 0, 0}, "count2", 0, {}},
    /* 33 */ {156, {}, {}, {}, {}, {469, 336, 11}, {0, -5, 0}, {}, 0, {}},
    /* 34 */ {143, {}, {}, {}, {}, {-1161, 76, 10}, {-3, 0, 0}, {}, 0, {}},
    /* 35 */ {223, {}, {}, kExcluded35, kTypes35, {-722, -1163, 5}, {0, 0, 0}, {}, 0, {}},
    /* 36 */ {150, {}, {}, kExcluded36, kTypes36, {-546, -474, 10}, {0, 0, 0}, {}, 0, {}},
    /* 37 */ {199, {}, {}, {}, kTypes37, {-61, 1019, 9}, {0, 0, 0}, {}, 0, {}},
    /* 38 */ {191, {}, {}, {}, kTypes38, {0, 0, 0}, {0, 0, 0}, "porno4", 0, {}},
};
// Chosen and the index loops are sized by kPatternRowCount, so a row added without raising it
// would break their match with kRows.
static_assert(std::size(kRows) == kPatternRowCount);

constinit bool Built = false;
// Parallel to kRows. An entry stays until its row chooses again or is corrected, or the table is
// reset.
constinit std::array<int32_t, kPatternRowCount> Chosen{};
// The row whose Chosen the last selection wrote; kPatternRowCount: none.
constinit size_t LastChosenRow = kPatternRowCount;

// The first row whose Coords are `pos`; `otherwise` when there is none.
size_t RowAt(std::optional<VehiclePosition> pos, size_t otherwise) {
  if (!pos) return otherwise;
  for (size_t i = 0; i < kPatternRowCount; ++i)
    if (kRows[i].Coords == *pos) return i;
  return otherwise;
}

// The list must not be empty: the upper bound is the last index, so three models draw from 0 to 2,
// and an empty list would ask for 0 to -1.
int32_t Pick(const ModelList& list) {
  return list[static_cast<size_t>(RandomInt(0, static_cast<int32_t>(list.size()) - 1))];
}

// Records the pick and its row together, so that SpawnOffset and CorrectLastChoice refer to the
// same decision.
int32_t ChooseFor(size_t row, const ModelList& list) {
  const int32_t pick = Pick(list);
  Chosen[row] = pick;
  LastChosenRow = row;
  return pick;
}

// Clears first, so calling it again for the same row replaces the candidates instead of adding
// them twice.
void AllowedAndTypes(const VehiclePattern& row, const VehicleHostAnswers& host, ModelList& out) {
  out.Clear();
  out.Append(row.AllowedModels);
  AppendModelsOfTypes(row.AllowedTypes, host, out);
}

}  // namespace

std::span<const VehiclePattern> PatternTable() {
  if (!Built) return {};
  return kRows;
}

bool PatternTableBuilt() { return Built; }

void BuildPatternTable() {
  // A second build must not wipe choices that SpawnOffset still needs.
  if (Built) return;
  Built = true;
  Chosen.fill(0);
  LastChosenRow = kPatternRowCount;
}

int32_t PatternChosen(size_t row) { return row < kPatternRowCount ? Chosen[row] : 0; }

void ResetPatternTableForTests() {
  Built = false;
  Chosen.fill(0);
  LastChosenRow = kPatternRowCount;
}

int32_t SelectScriptVehicle(int32_t model, std::optional<VehiclePosition> pos,
                            std::string_view name, const VehicleHostAnswers& host) {
  // Cleared before any return, so that a selection that writes no row cannot leave
  // CorrectLastChoice pointing at the row of an earlier vehicle.
  LastChosenRow = kPatternRowCount;
  if (!IsKnownModel(model)) return model;
  const size_t rows = PatternTable().size();
  ModelList candidates;
  for (size_t g = 0; g < rows; ++g) {
    size_t r = g;
    size_t c = g;
    if (kRows[g].Model == model) {
      // The position outranks the requested model once that model has a row: 217 requested at
      // (496, -84, 9) reaches row 18 first and is then handled by row 12, although that row names
      // 150. Without a position match, e is g.
      const size_t e = RowAt(pos, g);
      const VehiclePattern& row = kRows[e];
      const bool at_position = pos && row.Coords == *pos;
      // Each condition that holds starts again from AllowedModels: the last
      // one decides what is added.
      candidates.Clear();
      // Holds whatever the script is called: 176 requested away from every listed position gets
      // nothing from row 28, then draws from kAllowed29 in row 29, even if the script is not
      // "baron3".
      if (!row.HasPosition()) candidates.Append(row.AllowedModels);
      if (at_position) AllowedAndTypes(row, host, candidates);
      if (name == row.Thread) AllowedAndTypes(row, host, candidates);
      // Seats replace the types here. Row 12, with Seats 4, offers 167 plus the models that carry
      // 3 passengers.
      if (at_position && row.Seats > 0) {
        candidates.Clear();
        candidates.Append(row.AllowedModels);
        AppendSeatModels(row.Seats, host, candidates);
      }
      if (!row.AllowedTypes.empty() && !row.HasPosition() && row.Thread.empty())
        AllowedAndTypes(row, host, candidates);
      // Runs after all additions, so an exclusion also strikes models that came in by type or
      // seats, as 167 in row 6.
      candidates.RemoveAll(row.ExcludedModels);
      // With no candidate left the walk goes on, and a later row for the same model may still
      // decide.
      if (!candidates.empty()) return ChooseFor(e, candidates);
      r = e;
      c = e;
    }
    const VehiclePattern& row = kRows[r];
    // Reached by rows of other models too. Row 14 lets any known model created by "copcar" become
    // one with 3 passengers, while row 15 has no seats, so "firetru" keeps its model. Rows placed
    // earlier that name the requested model get their turn first.
    if (name == row.Thread) {
      if (row.Seats >= 1) {
        candidates.Clear();
        candidates.Append(row.AllowedModels);
        AppendSeatModels(row.Seats, host, candidates);
        if (!candidates.empty()) return ChooseFor(c, candidates);
      }
      if (row.Model == 0) return model;
    }
  }
  // The fallback below reads kRows directly, so an unbuilt table has to stop here.
  if (rows == 0) return model;

  const std::string_view type = VehicleTypeName(model, host);
  if (type == "unknown") return model;
  for (const VehiclePattern& row : kRows) {
    if (row.TypeKey != type) continue;
    candidates.Clear();
    AppendModelsOfTypes(row.AllowedTypes, host, candidates);
    // Uses Pick rather than ChooseFor: a fallback choice writes no Chosen and so leaves the
    // offsets alone.
    return candidates.empty() ? model : Pick(candidates);
  }
  return model;
}

VehicleOffset SpawnOffset(int32_t model, VehiclePosition pos, const VehicleHostAnswers& host) {
  constexpr VehicleOffset kNone{0, 0, 0};
  if (!Built) return kNone;
  const auto as_floats = [](VehiclePosition o) {
    return VehicleOffset{static_cast<float>(o.x), static_cast<float>(o.y), static_cast<float>(o.z)};
  };
  // When no row has this position, row 0 stands in; its Model is 0, so any other requested model
  // goes on to the second search.
  const size_t i = RowAt(pos, 0);
  const VehiclePattern& row = kRows[i];
  if (row.Model == model) {
    // Without AllowedTypes the offset does not depend on the choice: 191 at (357, -745, 10) moves
    // by (3, 0, 0).
    if (row.AllowedTypes.empty()) return as_floats(row.Offset);
    // Row 21 moves the vehicle by (-16, -15, 1) if a helicopter was chosen, and leaves a chosen
    // bike in place.
    const int32_t ch = Chosen[i];
    for (std::string_view t : row.OffsetTypes) {
      // The range is checked before the host is asked about a bike or boat, since Chosen may hold
      // a model given by CorrectLastChoice.
      if ((t == "car" && IsCarModel(ch)) || (t == "heli" && IsHeliModel(ch)) ||
          (t == "bike" && IsKnownModel(ch) && host.IsBike(ch)) ||
          (t == "boat" && IsKnownModel(ch) && host.IsBoat(ch)))
        return as_floats(row.Offset);
    }
    return kNone;
  }
  // Only a row without a position of its own: a row with one moves only
  // the vehicles created at its place, by the choice made there.
  for (size_t j = 0; j < kPatternRowCount; ++j) {
    const VehiclePattern& other = kRows[j];
    // Row 5 is the one that passes: a request for 190 moves by (65, -14, 3) when its last choice
    // was a helicopter.
    if (other.Model != model || other.HasPosition() || other.AllowedTypes.empty() ||
        other.OffsetTypes[0].empty())
      continue;
    if (IsHeliModel(Chosen[j]) && other.OffsetTypes[0] == "heli") return as_floats(other.Offset);
    // The first row that qualifies settles it; later rows are not tried.
    return kNone;
  }
  return kNone;
}

void CorrectLastChoice(int32_t used) {
  // LastChosenRow equal to kPatternRowCount means no row, and the test also keeps the index in
  // range. It is not cleared here, so a repeated call corrects the same row.
  if (LastChosenRow < kPatternRowCount) Chosen[LastChosenRow] = used;
}
