/*
 * Decides which models traffic and parked vehicles may take, and how high a placed boat is lifted.
 * IsTrafficModelAccepted applies its refusals first and leaves the rest to IsTrafficModelEnabled,
 * which reads the Enable switches. Short model lists are expanded at compile time into tables with
 * one slot per vehicle model, so each lookup needs a range check before Index.
 */
#include "vehicles/world_vehicle_rules.h"

#include <array>
#include <cstddef>

namespace {

struct Lift {
  int32_t model;
  float lift;
};
constexpr Lift kBoatLifts[] = {{136, 1.0f}, {223, 1.0f}, {160, 0.5f}, {182, 0.5f}, {183, 0.5f},
                               {202, 0.5f}, {176, 0.9f}, {184, 0.6f}, {190, 2.0f}, {214, 1.5f}};
constexpr int32_t kPoliceTypeModels[] = {137, 146, 147, 156, 157, 162, 163, 220, 236};

// One entry per vehicle model, so that a placement looks its model up
// instead of searching.
constexpr std::array<float, kVehicleModelCount> kLiftByModel = [] {
  std::array<float, kVehicleModelCount> t{};
  // Model 136 fills slot 136 - 130 = 6; models not listed keep the zero from the initializer.
  for (const Lift& l : kBoatLifts) t[static_cast<size_t>(l.model - kFirstVehicleModel)] = l.lift;
  return t;
}();
constexpr std::array<bool, kVehicleModelCount> kPoliceTypeByModel = [] {
  std::array<bool, kVehicleModelCount> t{};
  for (int32_t m : kPoliceTypeModels) t[static_cast<size_t>(m - kFirstVehicleModel)] = true;
  return t;
}();

// Needs a vehicle model: 129 would give -1, which wraps to a huge index.
constexpr size_t Index(int32_t m) { return static_cast<size_t>(m - kFirstVehicleModel); }

}  // namespace

std::optional<int32_t> ForcedTrafficModel(const TrafficSettings& s) {
  if (!s.ForcedVehicleSet || !IsVehicleModel(s.ForcedVehicleID)) return std::nullopt;
  return s.ForcedVehicleID;
}

bool IsTrafficModelEnabled(int32_t m, const TrafficSettings& s, const VehicleHostAnswers& host) {
  if (!IsVehicleModel(m)) return false;
  // This switch admits its model by itself, whatever the class switches say.
  if (m == kAirTrainModel && s.EnableAirTrain) return true;
  if (m == kDeadDodoModel && s.EnableDeadDodo) return true;
  // The host is asked only while EnableBikes is on and the car test has not already decided.
  return (s.EnableCars && IsCarModel(m)) || (s.EnableBikes && host.IsBike(m)) ||
         (s.EnableRC && IsRCModel(m)) || (s.EnableBoats && IsBoatModel(m)) ||
         (s.EnableHelis && IsHeliModel(m));
}

bool IsTrafficModelAccepted(int32_t m, const TrafficSettings& s, const VehicleHostAnswers& host) {
  if (!IsVehicleModel(m) || m == kUnusableModel) return false;
  if (m == kAirTrainModel && !s.EnableAirTrain && !s.EnableDeadDodo) return false;
  // Refused here even when a class switch would have let 181 through.
  if (m == kDeadDodoModel && !s.EnableDeadDodo) return false;
  return IsTrafficModelEnabled(m, s, host);
}

bool IsParkedModelValid(int32_t m) {
  return IsVehicleModel(m) && IsDirectDrawModel(m) && !IsBoatModel(m);
}

float BoatLift(int32_t m) { return IsVehicleModel(m) ? kLiftByModel[Index(m)] : 0.0f; }

bool IsPoliceTypeModel(int32_t m) { return IsVehicleModel(m) && kPoliceTypeByModel[Index(m)]; }
