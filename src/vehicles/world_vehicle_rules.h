// The fixed rules of the RC, parked-vehicle and traffic randomizers: which
// drawn models each one takes, the boat lifts, the police-type models and
// the crew models. Nothing here touches the host; the host's bike test comes
// in through VehicleHostAnswers.
#pragma once

#include <cstdint>
#include <optional>

#include "frame/settings.h"
#include "vehicles/vehicle_classes.h"

// Every draw loop that tests a drawn model gives up after this many draws.
inline constexpr int kTrafficDraws = 21;
// The parked generators' draws, which end far sooner on any real host.
inline constexpr int kGeneratorDraws = 1000;

inline constexpr int32_t kPoliceCarModel = 156;
inline constexpr int32_t kAirTrainModel = 180;
inline constexpr int32_t kDeadDodoModel = 181;
inline constexpr int32_t kBoatGeneratorModel = 176;
// Rejected by every direct draw.
inline constexpr int32_t kUnusableModel = 165;

// The model "ForcedVehicleID" forces traffic to: only while the reader set
// ForcedVehicleSet and the value is a vehicle model now.
std::optional<int32_t> ForcedTrafficModel(const TrafficSettings& s);

// True when the Enable keys let `m` appear in traffic.
bool IsTrafficModelEnabled(int32_t m, const TrafficSettings& s, const VehicleHostAnswers& host);
// True when a traffic vehicle may take `m`, drawn from the loaded vehicles.
bool IsTrafficModelAccepted(int32_t m, const TrafficSettings& s, const VehicleHostAnswers& host);

// None of 165, 180, 181: what a generator other than the boat one may take.
constexpr bool IsDirectDrawModel(int32_t m) {
  return m != kUnusableModel && m != kAirTrainModel && m != kDeadDodoModel;
}
// A loaded model that a parked vehicle may take instead of the requested one.
bool IsParkedModelValid(int32_t m);
// A loaded model that a police car or roadblock may take, 165 aside.
constexpr bool IsCopCarCandidate(int32_t m) {
  return IsVehicleModel(m) && m != kAirTrainModel && m != kDeadDodoModel;
}

// What a boat of model `m` is raised by when it is placed in traffic; 0 for
// every other model.
float BoatLift(int32_t m);
// Models placed like boats (lift 0) although the host does not call them
// boats.
bool IsPoliceTypeModel(int32_t m);

// The character model a traffic vehicle's crew member of `type` is created
// with, when the host asks for `model`.
constexpr int32_t CrewModel(int32_t type, int32_t model) {
  if (type == 16) model = 5;
  if (type == 17) model = 6;
  if (model == 1 || model == 3) model = 0;
  return model;
}

// The byte at +0x50 of a vehicle placed as a boat or police car: its low
// three bits kept, 0x18 above them.
constexpr uint8_t PlacedStatus(uint8_t status) { return static_cast<uint8_t>((status & 7) | 0x18); }
