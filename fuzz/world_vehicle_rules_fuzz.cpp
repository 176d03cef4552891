// libFuzzer target: the RC, parked-vehicle and traffic rules with any model
// the host may hand over (list entries, object fields, crew requests) and
// any traffic settings, under host bike answers taken from the input.
// Besides the sanitizers' checks, the rules' promises are checked after
// every input: what traffic accepts is an enabled vehicle model other than
// 165, a forced model is a vehicle model, a parked candidate is no boat of
// the own list, and a lift is one of the table's.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "input_reader.h"
#include "require.h"
#include "vehicles/world_vehicle_rules.h"

namespace {

uint8_t BikeBits[32];

bool IsBike(int32_t m) {
  if (!IsVehicleModel(m)) std::abort();  // the rules ask the host about vehicle models only
  return (BikeBits[static_cast<uint32_t>(m) / 8 % 32] >> (m % 8)) & 1;
}
bool NoBoat(int32_t) { std::abort(); }
int32_t NoPassengers(int32_t) { std::abort(); }
constexpr VehicleHostAnswers kAnswers{IsBike, NoBoat, NoPassengers};

bool IsListedLift(float lift) {
  for (float l : {0.0f, 0.5f, 0.6f, 0.9f, 1.0f, 1.5f, 2.0f})
    if (lift == l) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  in.Take(BikeBits, sizeof BikeBits);
  uint16_t keys = 0;
  in.Take(&keys, sizeof keys);
  TrafficSettings s;
  bool* flags[] = {&s.TrafficRandomizer,   &s.RandomizeScriptedCopCars,
                   &s.RandomizeRoadblocks, &s.EnableDeadDodo,
                   &s.EnableAirTrain,      &s.EnableCars,
                   &s.EnableBikes,         &s.EnableRC,
                   &s.EnableBoats,         &s.EnableHelis,
                   &s.ForcedVehicleSet};
  for (size_t i = 0; i < std::size(flags); ++i) *flags[i] = (keys >> i) & 1;
  s.ForcedVehicleID = in.Get<int32_t>();

  if (const std::optional<int32_t> forced = ForcedTrafficModel(s))
    Require(s.ForcedVehicleSet && IsVehicleModel(*forced) && *forced == s.ForcedVehicleID);

  while (in.size > 0) {
    const int32_t m = in.Get<int32_t>();
    const bool enabled = IsTrafficModelEnabled(m, s, kAnswers);
    const bool accepted = IsTrafficModelAccepted(m, s, kAnswers);
    Require(!enabled || IsVehicleModel(m));
    Require(!accepted || (enabled && m != kUnusableModel));
    Require(!accepted || m != kDeadDodoModel || s.EnableDeadDodo);
    Require(!IsParkedModelValid(m) ||
            (IsVehicleModel(m) && !IsBoatModel(m) && IsDirectDrawModel(m)));
    Require(!IsCopCarCandidate(m) || IsVehicleModel(m));
    const float lift = BoatLift(m);
    Require(IsListedLift(lift));
    Require(lift == 0.0f || IsBoatModel(m));
    Require(!IsPoliceTypeModel(m) || IsVehicleModel(m));
    const int32_t crew = CrewModel(m & 0x1F, in.Get<int32_t>());
    Require(crew != 1 && crew != 3);
    Require((PlacedStatus(static_cast<uint8_t>(m)) & 0xF8) == 0x18);
  }
  return 0;
}
