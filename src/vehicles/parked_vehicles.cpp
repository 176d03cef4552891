// Parked vehicles: the generators that put them in the world, and the
// construction of a parked vehicle of a model that may have been exchanged.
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

constexpr uint32_t kGeneratorSite = 0x5A7163;  // member on a generator record
constexpr uint32_t kConstructSites[] = {0x45A7B9,
                                        0x45A78C};  // member on the memory (model, creator)

// A generator's new model; nothing when no draw fits (on a host whose boat
// test holds for no vehicle model, for the boat generator).
std::optional<int32_t> DrawGeneratorModel(int32_t saved) {
  for (int i = 0; i < kGeneratorDraws; ++i) {
    const int32_t m = RandomInt(kFirstVehicleModel, kLastVehicleModel);
    if (saved == kBoatGeneratorModel ? HostIsBoat(m) : IsDirectDrawModel(m)) return m;
  }
  return std::nullopt;
}

// Replaces the host's processing of one parked-vehicle generator at
// 0x5A7163: the generator creates a vehicle of a fresh model each time, and
// keeps its own model.
uint32_t HOST_MEMBER ParkedGeneratorCall(void* generator) {
  int32_t& model = host::Field<int32_t>(generator, wv::kGeneratorModel);
  const int32_t saved = model;
  const std::optional<int32_t> drawn = DrawGeneratorModel(saved);
  if (!drawn) return host::CallMember<uint32_t>(wv::kProcessGenerator, generator);
  model = *drawn;
  const uint32_t result = host::CallMember<uint32_t>(wv::kProcessGenerator, generator);
  model = saved;
  return result;
}

// Replaces the host's construction of a parked vehicle at 0x45A7B9 and
// 0x45A78C: a loaded model other than a boat takes the requested one's
// place, and the object is built of the class that fits it.
void* HOST_MEMBER ParkedConstructCall(void* object, int32_t requested, uint32_t creator) {
  int32_t m = requested;
  if (!LoadedVehicleList().empty()) {
    for (int i = 0; i < kTrafficDraws; ++i) {
      m = *RandomLoadedVehicle();
      if (IsParkedModelValid(m)) break;
    }
  }
  if (!IsParkedModelValid(m) || !IsModelReady(m)) m = requested;
  return ConstructVehicle(object, m, creator, kAllClassTests, requested, wv::kSiteConstructor);
}

}  // namespace

void InstallParkedVehicles() {
  if (!ParkedVehicleConfig.ParkedVehiclesRandomizer) return;
  RedirectCall(ListedSite(kParkedCallSites, kGeneratorSite), ParkedGeneratorCall);
  RedirectCall(ListedSites(kParkedCallSites, kConstructSites), ParkedConstructCall);
}
