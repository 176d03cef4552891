// The script vehicle rows: per-mission constraints on what a vehicle that a
// script creates may become and where it is moved, and the four fallback
// rows per vehicle type. The selection and the offset lookup that read them.
//
// The rows are constant data; only each row's Chosen changes at run time.
// Nothing here touches the host: its answers come in through
// VehicleHostAnswers, its random draws from RandomEngine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "vehicles/vehicle_classes.h"

struct VehiclePosition {
  int32_t x, y, z;
  constexpr bool operator==(const VehiclePosition&) const = default;
};

// One row. Texts are compared as exact byte strings.
struct VehiclePattern {
  int32_t Model;                            // the requested model; 0 in fallback and script rows
  std::string_view TypeKey;                 // fallback rows: the type they serve
  std::span<const int32_t> AllowedModels;   // may replace the requested model, in order
  std::span<const int32_t> ExcludedModels;  // removed from the gathered candidates
  std::span<const std::string_view> AllowedTypes;  // their models may replace it too
  VehiclePosition Coords;                          // creation position; (0, 0, 0): none
  VehiclePosition Offset;                          // added to the creation position
  std::string_view Thread;                         // the script the row is about; empty: none
  int32_t Seats;                                   // > 0: models with Seats - 1 passengers qualify
  std::array<std::string_view, 3> OffsetTypes;     // types the chosen model needs for Offset
  constexpr bool HasPosition() const { return Coords != VehiclePosition{0, 0, 0}; }
};

inline constexpr size_t kPatternRowCount = 39;

// The rows in table order while the table is built, none before.
std::span<const VehiclePattern> PatternTable();
// Whether the table is built.
bool PatternTableBuilt();
// Builds the table, once: a second call changes nothing. Building costs no
// allocation; every Chosen starts at 0.
void BuildPatternTable();
// The model last chosen for row `row` (0 until then).
int32_t PatternChosen(size_t row);

// Forgets the build and every Chosen, for tests of the build itself.
void ResetPatternTableForTests();

// The model that replaces `model`, created at the truncated position `pos`
// by the script named `name`, under the rows; `model` itself when no row and
// no fallback yields one. Writes the deciding row's Chosen. A position
// without integer values (nothing) matches no row's Coords. A model outside
// 0..236 is returned as it is, without asking the host anything.
int32_t SelectScriptVehicle(int32_t model, std::optional<VehiclePosition> pos,
                            std::string_view name, const VehicleHostAnswers& host);

struct VehicleOffset {
  float x, y, z;
  constexpr bool operator==(const VehicleOffset&) const = default;
};
// Where a vehicle requested as `model` at `pos` is moved, given the models
// the rows chose last.
VehicleOffset SpawnOffset(int32_t model, VehiclePosition pos, const VehicleHostAnswers& host);

// The model actually created for the last selection, when it is not the one
// chosen (a choice that could not be made ready): the row that selection
// wrote takes `used` as its Chosen, so that the offset follows the vehicle
// that exists. Nothing when the last selection wrote no row.
void CorrectLastChoice(int32_t used);
