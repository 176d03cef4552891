/*
 * Starts the plug-in with the RC, parked and traffic randomizers on, and puts a trivial routine in
 * place of each host routine that the per-character handlers end in. It then builds one character
 * on foot and one in a car, and reads the handlers from their sites. The small functions at the
 * end change what the traffic choice finds, through the loaded vehicle list and the shared
 * TrafficConfig, and can be called again between measurements.
 */
#include "world_vehicles_setup.h"

#include <cstdlib>

#include "bench/handler_at.h"
#include "frame/patching.h"
#include "host/host_items.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/vehicle_fakes.h"
#include "vehicles/world_vehicle_host.h"

namespace bench {

namespace {

namespace wv = world_vehicles;

constexpr uint32_t kStateSite = 0x4D7ACF;
constexpr uint32_t kDriverSite = 0x4D7AB2;
constexpr uint32_t kLeaveSite = 0x4D7AD8;
constexpr uint32_t kChoiceSite = 0x426FA6;

// As cheap as a host routine can be: the measured figure is the handler's.
uint32_t HOST_MEMBER HostRoutine(void* ped) {
  // Returning the address gives callers a value to use without touching the character's memory.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ped));
}

// Both paths end in the same cheap routine, so the difference between the two pointers' timings is
// the handler's own cost.
PedSite Site(uint32_t site, uint32_t routine) {
  substitute::PlaceRoutine(routine, HostRoutine);
  return {HandlerAt<PedRoutine>(site), HostRoutineAt<PedRoutine>(routine)};
}

}  // namespace

WorldVehicleLoop PrepareWorldVehicleLoop() {
  substitute::StartPlugin(
      {.config = substitute::ConfigLines(
           {"RandomizeRCVehicles = true", "ParkedVehiclesRandomizer = true",
            "TrafficRandomizer = true", "EnableCars = true", "EnableBikes = true",
            "EnableRC = true", "EnableBoats = true", "EnableHelis = true"})});
  substitute::PrepareVehicleModels();
  WorldVehicleLoop loop;
  loop.state = Site(kStateSite, wv::kVehicleState);
  loop.driver = Site(kDriverSite, wv::kDriverState);
  loop.leave = Site(kLeaveSite, wv::kLeaveVehicleState);
  loop.on_foot = substitute::NewEntity();
  loop.in_car = substitute::NewEntity();
  // The character in the car gets both the vehicle pointer and the in-vehicle flag; the one on
  // foot is left as created.
  host::Field<void*>(loop.in_car, wv::kPedVehicle) = substitute::NewEntity(130);
  host::Field<uint8_t>(loop.in_car, wv::kPedInVehicle) = 1;
  loop.choice = HandlerAt<ChoiceRoutine>(kChoiceSite);
  // Leaves a usable vehicle list behind; a caller that wants another must set it after this
  // function returns.
  LoadAcceptableVehicle();
  return loop;
}

void LoadAcceptableVehicle() { substitute::SetLoadedVehicles({150}); }
void LoadRejectedVehicle() { substitute::SetLoadedVehicles({165}); }

// The copy is taken before the body switches four kinds off, so it holds the full earlier
// settings. EnableCars is not touched.
CarsOnlyTraffic::CarsOnlyTraffic() : saved(TrafficConfig) {
  TrafficConfig.EnableBikes = false;
  TrafficConfig.EnableRC = false;
  TrafficConfig.EnableBoats = false;
  TrafficConfig.EnableHelis = false;
}
CarsOnlyTraffic::~CarsOnlyTraffic() { TrafficConfig = saved; }

// Changes the list only. The models are all unacceptable just while a CarsOnlyTraffic exists, so
// create that guard as well.
void LoadTwelveRejectedVehicles() {
  substitute::SetLoadedVehicles({155, 177, 199, 217, 218, 227, 136, 160, 176, 182, 183, 184});
}

}  // namespace bench
