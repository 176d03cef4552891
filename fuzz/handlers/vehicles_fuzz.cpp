// libFuzzer target: the vehicle handlers (script vehicles, RC toys, parked
// vehicles, traffic, police cars, roadblocks and the always-on fixes)
// through their sites, under class tests, model records, load states and
// loaded lists taken from the input.
#include <cstdint>

#include "frame/settings.h"
#include "fuzz/handler_fuzz.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/vehicle_fakes.h"
#include "vehicles/vehicle_host.h"
#include "vehicles/vehicle_sites.h"
#include "vehicles/world_vehicle_host.h"
#include "vehicles/world_vehicle_routines.h"
#include "vehicles/world_vehicle_sites.h"

namespace {

using namespace handler_fuzz;
using namespace handler_fuzz::table_names;
namespace wv = world_vehicles;

// Pairs the vehicle call sites with the arguments to call them with, and varies the model lists,
// forced traffic choice and entity fields that surround those calls. Prepare sets up vehicle
// models without reading input; LayOut then draws the changing state from the Reader. Sites called
// in one form come from the site tables through AtEverySite, while the others are written out. A
// listed site may have a single row across all targets, so one added here must not appear in
// another target's table.
constexpr auto kHandlers =
    Rows(std::to_array<Handler>({
             {"ScriptCarCreate", 0x44A1FD, M, Kind::kScript, 2, {I, I}, host::kCollectParameters},
             {"ScriptAutomobile", 0x42AEB0, M, Kind::kMemory, 2, {Mo, I}},
             {"VehicleModelCheck", 0x445267, M, Kind::kScript, 2, {I, I}, host::kCollectParameters},
             {"Bike1ModelCheck", 0x445202, M, Kind::kScript, 2, {I, I}, host::kCollectParameters},
             {"Cuban4ModelCheck", 0x4536A0, M, Kind::kScript, 2, {I, I}, host::kCollectParameters},
             {"Hait2Position", 0x44AA20, M, Kind::kScript, 2, {I, I}, host::kCollectParameters},
             {"ObjectGuard", 0x6316CE, M, Kind::kEntity, 0, {}},
             {"ConditionFlag", 0x458A57, M, Kind::kScript, 1, {I}, host::kRecordCondition},
             {"RCCreate", 0x6075BD, P, Kind::kNone, 5, {F, F, F, F, Mo}, wv::kCreateRcVehicle},
             {"RCCreate", 0x4458FD, P, Kind::kNone, 5, {F, F, F, F, I}, wv::kCreateRcVehicle},
             {"RCLeave", 0x4D7AD8, M, Kind::kPed, 0, {}},
             {"RCDriver", 0x4D7AB2, M, Kind::kPed, 0, {}},
             {"RCState", 0x4D7ACF, M, Kind::kPed, 0, {}},
             {"RCState", 0x4D7AC4, M, Kind::kPed, 0, {}},
             {"NullGuard", 0x53D2C1, M, Kind::kEntity, 0, {}},
             {"ParkedGenerator", 0x5A7163, M, Kind::kBuffer, 0, {}, wv::kProcessGenerator},
             {"ParkedConstruct", 0x45A7B9, M, Kind::kMemory, 2, {Mo, I}},
             {"ParkedConstruct", 0x45A78C, M, Kind::kMemory, 2, {Mo, I}},
             {"TrafficModelChoice", 0x426FA6, P, Kind::kNone, 0, {}},
             {"TrafficModelChoiceB", 0x426F80, P, Kind::kNone, 0, {}},
             {"TrafficModelChoiceB", 0x426BA4, P, Kind::kNone, 0, {}},
             {"TrafficStreamChoice", 0x4098D3, P, Kind::kNone, 0, {}},
             {"TrafficConstruct", 0x42773A, M, Kind::kMemory, 2, {Mo, I}},
             {"VehicleCrew", 0x53AC31, P, Kind::kNone, 4, {I, Mo, I, I}, wv::kCreateCharacter},
             {"TrafficModelTest", 0x428FC8, P, Kind::kNone, 1, {Mo}},
             {"VehiclePlacement", 0x428D7B, P, Kind::kNone, 1, {Kind::kMemory}, wv::kPlaceVehicle},
             {"CopCarConstruct", 0x633213, M, Kind::kMemory, 2, {Mo, I}},
             {"CopCarConstruct", 0x443924, M, Kind::kMemory, 2, {Mo, I}},
         }),
         AtEverySite<kScriptVehicleCallSites, 0x5C2C80>(
             {"GridGuard", 0, P, Kind::kNone, 5, {F, F, F, I, I}}),
         AtEverySite<kRcCharacterCallSites, wv::kEnterVehicle>(
             {"RCEnter", 0, M, Kind::kPed, 2, {Kind::kVehicle, I}, wv::kEnterVehicle}),
         AtEverySite<kTrafficCallSites, wv::kPoliceVehicleSetUp>(
             {"PoliceModel", 0, P, Kind::kNone, 1, {Kind::kMemory}, wv::kPoliceVehicleSetUp}));

// Each range ends one past its last byte: the condition byte's covers a single byte, the script
// parameters' 16 values of 4 bytes.
constexpr Range kWritable[] = {
    {host::kScriptParameters, host::kScriptParameters + 16 * 4},
    {host::kConditionByte, host::kConditionByte + 1},
    // The host's load of requested models sets their load states.
    {host::kModelLoadStates, host::kModelLoadStates + host::kModelCount* host::kModelLoadStateSize},
};

void Prepare() { substitute::PrepareVehicleModels(); }

void LayOut(Reader& in) {
  // The braces fix the order of the reads from left to right, so an input always yields the same
  // list. The last model is kept within 130 to 236: byte 255 gives 130 + 41 = 171.
  substitute::SetBikeModels(
      {AnyModel(in), AnyModel(in), AnyModel(in), 130 + in.Get<uint8_t>() % 107});
  // Drawn separately from the bikes, so one model may land in several class lists.
  substitute::SetBoatModels({AnyModel(in), AnyModel(in), 130 + in.Get<uint8_t>() % 107});
  substitute::SetAutomobileModels({AnyModel(in), AnyModel(in), 130 + in.Get<uint8_t>() % 107});
  substitute::SetLoadedVehicles(
      {AnyModel(in), AnyModel(in), AnyModel(in), AnyModel(in), 130 + in.Get<uint8_t>() % 107});
  const uint8_t list = in.Get<uint8_t>();
  // Set after the list, so the length may be negative or disagree with the five models given.
  if (list & 1) substitute::SetLoadedVehicleLength(AnyInt(in));
  // The same model can come up in more than one round; the later round's settings are then applied
  // last.
  for (int i = 0; i < 4; ++i) {
    const int32_t model = 130 + in.Get<uint8_t>() % 107;
    // Bits 1, 2, 4 and 16 each switch on a step, and 8 only gives the loaded state when 4 is set:
    // 4 marks the model not loaded, 12 loaded. With 3 the info is set and then removed, so the
    // removal comes last.
    const uint8_t what = in.Get<uint8_t>();
    if (what & 1) substitute::SetModelInfo(model, in.Get<uint8_t>() % 8, AnyInt(in));
    if (what & 2) substitute::RemoveModelInfo(model);
    if (what & 4) substitute::SetModelLoaded(model, what & 8);
    if (what & 16) substitute::SetPassengers(model, AnyInt(in));
  }
  // The answers of these two host routines come from the input too; a negative number is passed as
  // its unsigned bit pattern, -1 as 0xFFFFFFFF.
  substitute::SetHostResult(host::kVehicleTest5B8520, static_cast<uint32_t>(AnyInt(in)));
  substitute::SetHostResult(host::kGridRoutine, static_cast<uint32_t>(AnyInt(in)));
  // Both settings are written for every input, so neither carries over from the one before. The
  // model is drawn even when the flag is 0, which keeps the later reads in step.
  TrafficConfig.ForcedVehicleSet = in.Get<uint8_t>() & 1;
  TrafficConfig.ForcedVehicleID = AnyModel(in);
  for (int i = 0; i < kEntityCount; ++i) {
    void* e = Entity(i);
    // Entities below kPedCount are peds and the rest vehicles; the field offsets differ, so each
    // kind gets only its own.
    if (i < kPedCount) {
      host::Field<void*>(e, wv::kPedVehicle) = AnyVehicle(in);
      // Drawn apart from the vehicle pointer, so the two need not agree.
      host::Field<uint8_t>(e, wv::kPedInVehicle) = in.Get<uint8_t>();
    } else {
      host::Field<uint8_t>(e, wv::kVehicleStatus) = in.Get<uint8_t>();
      // Only 0 or 1, though the field is 32 bits wide.
      host::Field<uint32_t>(e, host::kObjectGuardField) = in.Get<uint8_t>() & 1;
    }
  }
}

constexpr Target kTarget{kHandlers, kWritable, Prepare, LayOut};
const Registration kRegistered{"vehicles", kTarget};

}  // namespace
