// libFuzzer target: the script vehicle selection and offset with any
// requested model, position and script name, under host answers taken from
// the input. Besides the sanitizers' checks, the selection's promises are
// checked after every input: the result is the requested model or a vehicle
// model, and an offset is one a row gives, or none.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "frame/random.h"
#include "input_reader.h"
#include "require.h"
#include "vehicles/pattern_table.h"

namespace {

// The host's answers of this input: one bit per model for the bike and the
// boat test, a passenger count per model.
uint8_t BikeBits[32];
uint8_t BoatBits[32];
uint8_t PassengerCounts[kLastVehicleModel + 1];

bool Bit(const uint8_t* bits, int32_t m) {
  if (m < 0 || m > kLastVehicleModel) std::abort();  // only indices the host holds
  return (bits[static_cast<uint32_t>(m) / 8 % 32] >> (m % 8)) & 1;
}
bool IsBike(int32_t m) { return Bit(BikeBits, m); }
bool IsBoat(int32_t m) { return Bit(BoatBits, m); }
int32_t Passengers(int32_t m) {
  if (m < 0 || m > kLastVehicleModel) std::abort();
  return PassengerCounts[m] % 5;
}
constexpr VehicleHostAnswers kAnswers{IsBike, IsBoat, Passengers};

bool IsRowOffset(VehicleOffset o) {
  if (o == VehicleOffset{0, 0, 0}) return true;
  for (const VehiclePattern& row : PatternTable())
    if (o == VehicleOffset{static_cast<float>(row.Offset.x), static_cast<float>(row.Offset.y),
                           static_cast<float>(row.Offset.z)})
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  const uint8_t flags = in.Get<uint8_t>();
  in.Take(BikeBits, sizeof BikeBits);
  in.Take(BoatBits, sizeof BoatBits);
  in.Take(PassengerCounts, sizeof PassengerCounts);
  SeedRandomEngine(in.Get<uint32_t>());
  ResetPatternTableForTests();
  if (flags & 1) BuildPatternTable();

  for (int round = 0; round < 4 && in.size > 0; ++round) {
    const int32_t model = (flags & 2) ? in.Get<int32_t>() : 130 + in.Get<uint8_t>() % 120;
    const VehiclePosition pos{in.Get<int16_t>(), in.Get<int16_t>(), in.Get<int16_t>()};
    const bool no_position = in.Get<uint8_t>() & 1;
    char name[9];
    const size_t length = in.Get<uint8_t>() % 10;
    in.Take(name, length < 9 ? length : 9);
    const std::string_view script(name, length < 9 ? length : 9);

    const int32_t chosen = SelectScriptVehicle(
        model, no_position ? std::nullopt : std::optional(pos), script, kAnswers);
    Require(chosen == model || IsVehicleModel(chosen));
    if (!IsKnownModel(model)) Require(chosen == model);
    if (!PatternTableBuilt()) Require(chosen == model);
    if (in.Get<uint8_t>() & 1) CorrectLastChoice(model);
    if (IsKnownModel(model)) Require(IsRowOffset(SpawnOffset(model, pos, kAnswers)));
  }
  return 0;
}
