// Traffic: the models the host loads for traffic and gives its traffic
// vehicles, the class of object each is built as, where boats sit and who
// drives them; police cars sent by scripts and roadblocks; and one guard on
// a per-character path.
#include <cstdint>
#include <optional>

#include "frame/patching.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "vehicles/vehicle_classes.h"
#include "vehicles/vehicle_host.h"
#include "vehicles/vehicle_models.h"
#include "vehicles/world_vehicle_host.h"
#include "vehicles/world_vehicle_rules.h"
#include "vehicles/world_vehicle_sites.h"
#include "vehicles/world_vehicles.h"

namespace wv = world_vehicles;

namespace {

// Sites; the host routines called there are in the site table.
constexpr uint32_t kChoiceSite = 0x426FA6;                  // plain (), a model
constexpr uint32_t kChoiceBSites[] = {0x426F80, 0x426BA4};  // plain (), a model
constexpr uint32_t kStreamSite = 0x4098D3;                  // plain (), a model or -1
constexpr uint32_t kConstructSite = 0x42773A;               // member on the memory (model, creator)
constexpr uint32_t kCrewSite = 0x53AC31;                    // plain (type, model, c, d)
constexpr uint32_t kTrafficPoliceSite = 0x428D96;           // plain (vehicle)
constexpr uint32_t kModelTestSite = 0x428FC8;               // plain (model), byte
constexpr uint32_t kPlacementSite = 0x428D7B;               // plain (vehicle)
constexpr uint32_t kCopCarSite = 0x633213;                  // member on the memory (model, creator)
constexpr uint32_t kPoliceSetUpSites[] = {0x6334CE, 0x63368A, 0x6337CB, 0x633AFB,
                                          0x633C11, 0x633D4A, 0x633E60};  // plain (vehicle)
constexpr uint32_t kRoadblockSite = 0x443924;  // member on the memory (model, creator)
constexpr uint32_t kNullGuardSite = 0x53D2C1;  // member on an object

constexpr int32_t kNoModel = -1;

// Loads `model` unless its loading state already says it is loaded.
void LoadUnlessLoaded(int32_t model) {
  if (!IsModelLoaded(model)) LoadModelNow(model);
}

// A loaded model that traffic accepts, in at most 21 draws; nothing when
// the list is empty or no draw fits.
std::optional<int32_t> DrawAcceptedLoadedModel() {
  if (LoadedVehicleList().empty()) return std::nullopt;
  for (int i = 0; i < kTrafficDraws; ++i) {
    const int32_t m = *RandomLoadedVehicle();
    if (IsTrafficModelAccepted(m, TrafficConfig, HostVehicleAnswers)) return m;
  }
  return std::nullopt;
}

// Replaces the host's choice of a new traffic vehicle's model at 0x426FA6:
// the forced vehicle, loaded now, or a loaded model of an enabled kind.
int32_t HOST_PLAIN TrafficModelChoice() {
  if (const std::optional<int32_t> forced = ForcedTrafficModel(TrafficConfig)) {
    LoadUnlessLoaded(*forced);
    return *forced;
  }
  return DrawAcceptedLoadedModel().value_or(kNoModel);
}

// Replaces the host's other two such choices at 0x426F80 and 0x426BA4,
// which never take the forced vehicle and fall back to the police car.
int32_t HOST_PLAIN TrafficModelChoiceB() {
  return DrawAcceptedLoadedModel().value_or(kPoliceCarModel);
}

// Replaces the host's choice of a model to load for traffic at 0x4098D3:
// any model of an enabled kind, or one that is loaded already.
int32_t HOST_PLAIN TrafficStreamChoice() {
  if (const std::optional<int32_t> forced = ForcedTrafficModel(TrafficConfig)) return *forced;
  for (int i = 0; i < kTrafficDraws; ++i) {
    const int32_t m = RandomInt(kFirstVehicleModel, kLastVehicleModel);
    if (IsTrafficModelEnabled(m, TrafficConfig, HostVehicleAnswers) || IsModelReady(m)) return m;
  }
  return kNoModel;
}

// Replaces the host's construction of a traffic vehicle at 0x42773A: the
// object is built of the class its model needs; the air train and the dead
// dodo as boats.
void* HOST_MEMBER TrafficConstructCall(void* object, int32_t model, uint32_t creator) {
  if (model == kAirTrainModel || model == kDeadDodoModel)
    host::CallMember<void>(host::kBoatConstructor, object, model, creator);
  else
    ConstructVehicle(object, model, creator, kAllClassTests, model, wv::kSiteConstructor);
  if (host::EntityModel(object) == kPoliceCarModel) {
    host::CallMember<uint32_t>(wv::kPoliceVehicleExtras, object, uint32_t{1});
    host::Field<int32_t>(object, wv::kPoliceVehicleMode) = 5;
  }
  return object;
}

// Replaces the host's construction of a police car that a script sends
// (0x633213) or of a roadblock vehicle (0x443924): a loaded model takes its
// place, 165 only while the requested model is not ready.
void* HOST_MEMBER CopCarConstructCall(void* object, int32_t requested, uint32_t creator) {
  int32_t m = requested;
  if (!LoadedVehicleList().empty()) {
    for (int i = 0; i < kTrafficDraws; ++i) {
      m = *RandomLoadedVehicle();
      if (!IsCopCarCandidate(m)) continue;
      if (m != kUnusableModel || !IsModelReady(requested)) break;
    }
  }
  if (m == kUnusableModel || !IsCopCarCandidate(m)) m = requested;
  if (!IsModelReady(m)) m = kPoliceCarModel;
  ConstructVehicle(object, m, creator, kAllClassTests, m, wv::kSiteConstructor);
  uint8_t& status = host::Field<uint8_t>(object, wv::kVehicleStatus);
  status = PlacedStatus(status);
  return object;
}

// Replaces the host's set-up of a police vehicle at 0x428D96 and the seven
// sites of the scripted police cars: every vehicle there is set up as the
// police car, and keeps its own model.
uint32_t HOST_PLAIN PoliceModelCall(void* vehicle) {
  int16_t& model = host::EntityModel(vehicle);
  const int16_t saved = model;
  model = static_cast<int16_t>(kPoliceCarModel);
  const uint32_t result = host::CallPlain<uint32_t>(wv::kPoliceVehicleSetUp, vehicle);
  model = saved;
  return result;
}

// Replaces the host's model test at 0x428FC8: RC vehicles and boats fail it.
uint8_t HOST_PLAIN TrafficModelTest(int32_t model) {
  return !IsRCModel(model) && !HostIsBoat(model);
}

// Replaces the host's placement of a new traffic vehicle at 0x428D7B: boats
// are raised by their lift, and boats and police-type models get the status
// bits of a placed boat.
uint32_t HOST_PLAIN VehiclePlacementCall(void* vehicle) {
  const int32_t model = host::EntityModel(vehicle);
  if (HostIsBoat(model) || IsPoliceTypeModel(model)) {
    host::Field<float>(vehicle, host::kEntityZ) += BoatLift(model);
    uint8_t& status = host::Field<uint8_t>(vehicle, wv::kVehicleStatus);
    status = PlacedStatus(status);
  }
  return host::CallPlain<uint32_t>(wv::kPlaceVehicle, vehicle);
}

// Replaces the host's creation of a traffic vehicle's crew member at
// 0x53AC31: the model follows the crew member's type, loaded first.
uint32_t HOST_PLAIN VehicleCrewCall(int32_t type, int32_t model, uint32_t c, uint32_t d) {
  model = CrewModel(type, model);
  LoadUnlessLoaded(model);
  return host::CallPlain<uint32_t>(wv::kCreateCharacter, type, model, c, d);
}

// Replaces the host's call of 0x4DF8F0 at 0x53D2C1, which the host also
// reaches without an object.
uint32_t HOST_MEMBER NullGuardCall(void* object) {
  if (object == nullptr) return 0;
  return host::CallMember<uint32_t>(wv::kGuardedRoutine, object);
}

}  // namespace

void InstallTrafficRandomizer() {
  const TrafficSettings& t = TrafficConfig;
  if (t.TrafficRandomizer) {
    RedirectCall(ListedSite(kTrafficCallSites, kChoiceSite), TrafficModelChoice);
    RedirectCall(ListedSites(kTrafficCallSites, kChoiceBSites), TrafficModelChoiceB);
    RedirectCall(ListedSite(kTrafficCallSites, kStreamSite), TrafficStreamChoice);
    RedirectCall(ListedSite(kTrafficCallSites, kConstructSite), TrafficConstructCall);
    RedirectCall(ListedSite(kTrafficCallSites, kCrewSite), VehicleCrewCall);
    RedirectCall(ListedSite(kTrafficCallSites, kTrafficPoliceSite), PoliceModelCall);
    RedirectCall(ListedSite(kTrafficCallSites, kModelTestSite), TrafficModelTest);
    RedirectCall(ListedSite(kTrafficCallSites, kPlacementSite), VehiclePlacementCall);
    if (t.RandomizeScriptedCopCars) {
      RedirectCall(ListedSite(kTrafficCallSites, kCopCarSite), CopCarConstructCall);
      RedirectCall(ListedSites(kTrafficCallSites, kPoliceSetUpSites), PoliceModelCall);
    }
    if (t.RandomizeRoadblocks)
      RedirectCall(ListedSite(kTrafficCallSites, kRoadblockSite), CopCarConstructCall);
  }
  RedirectCall(ListedSite(kTrafficCallSites, kNullGuardSite), NullGuardCall);
}
