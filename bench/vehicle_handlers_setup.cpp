/*
 * Starts the plug-in with the script vehicle keys on and pairs each redirected call site with the
 * host routine behind it, so both can be timed on the same arguments. The plug-in has to start
 * before the sites are read, because only then do they lead to its handlers. The file also
 * supplies fixed answers about vehicle models, with which the selection can run without the host.
 */
#include "vehicle_handlers_setup.h"

#include <cstdlib>

#include "bench/handler_at.h"
#include "frame/patching.h"
#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"
#include "substitute_host/player_host.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_host.h"
#include "substitute_host/vehicle_fakes.h"
#include "vehicles/vehicle_host.h"

namespace bench {

namespace {

// Addresses of calls in the host image; HandlerAt turns each into the routine that the call
// reaches now.
constexpr uint32_t kGridSite = 0x428769;
constexpr uint32_t kConditionSite = 0x458A57;
constexpr uint32_t kObjectSite = 0x6316CE;
constexpr uint32_t kModelCheckSite = 0x445267;

// Model 191, which the fallback timing asks for, is a bike through the range test, while 194 is
// not.
bool Bike(int32_t m) { return m == 166 || m == 178 || (m >= 191 && m <= 193) || m == 198; }
bool Boat(int32_t m) { return IsBoatModel(m); }
// The conditional applies to the whole chain of comparisons: any of the four models gives 3, any
// other gives 1.
int32_t Passengers(int32_t m) { return m == 148 || m == 156 || m == 167 || m == 217 ? 3 : 1; }

}  // namespace

// A const object at namespace scope is normally local to its file; the extern declaration in the
// header is what lets the benchmarks link to it.
const VehicleHostAnswers kBenchAnswers{Bike, Boat, Passengers};

VehicleHandlers PrepareVehicleHandlers() {
  substitute::StartPlugin(
      {.config = substitute::ConfigLines({"ScriptVehiclesRandomizer = true",
                                          "OffroadMissions = true", "RCMissions = true",
                                          "ChopperCheckpoints = true", "PizzaBoy = true"})});
  substitute::PrepareVehicleModels();
  // With recording left on, the figures would include the fakes' logging as well as the handlers.
  substitute::SetHostCallRecording(false);
  substitute::SetPlayer(nullptr, substitute::NewEntity(140));

  VehicleHandlers h;
  h.grid_site = HandlerAt<GridRoutine>(kGridSite);
  h.grid_host = HostRoutineAt<GridRoutine>(host::kGridRoutine);
  h.condition_site = HandlerAt<ConditionRoutine>(kConditionSite);
  h.condition_host = HostRoutineAt<ConditionRoutine>(host::kRecordCondition);
  h.object_site = HandlerAt<ObjectRoutine>(kObjectSite);
  h.object_host = HostRoutineAt<ObjectRoutine>(host::kObjectRoutine);
  h.model_check_site = HandlerAt<CollectRoutine>(kModelCheckSite);
  h.collect_host = HostRoutineAt<CollectRoutine>(host::kCollectParameters);
  h.script = substitute::NewScriptThread("x", 0);
  h.object = substitute::NewEntity(0);
  // The direct call and the site call get this same object, so both see the field set.
  host::Field<uint32_t>(h.object, host::kObjectGuardField) = 1;
  return h;
}

}  // namespace bench
