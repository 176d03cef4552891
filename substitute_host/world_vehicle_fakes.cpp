/*
 * Stands in for the host routines that create world vehicles and characters, process generators
 * and move characters in and out of vehicles. LayOutWorldVehicleFakes puts the fakes at their
 * addresses; a called fake logs its object and arguments and mostly returns what HostResult holds
 * for its routine. Nothing is created or moved, so a test judges the code under test by the log.
 * The fakes keep no state of their own here.
 */
#include "substitute_host/world_vehicle_fakes.h"

#include <gtest/gtest.h>

#include <bit>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"
#include "vehicles/world_vehicle_host.h"

namespace substitute {

namespace {

namespace wv = world_vehicles;

// Floats go by their bits, not by conversion: 1.0f is logged as 0x3F800000, where a cast would
// give 1.
uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

uint32_t HOST_PLAIN CreateRcVehicle(float x, float y, float z, float w, uint32_t model) {
  RecordHostCall(wv::kCreateRcVehicle, nullptr, {Bits(x), Bits(y), Bits(z), Bits(w), model});
  return HostResult(wv::kCreateRcVehicle);
}

uint32_t HOST_MEMBER ProcessGenerator(void* generator) {
  // The generator's model is read during the call, which shows the model the code under test had
  // put there by then. A model of -1 is logged as 0xFFFFFFFF.
  RecordHostCall(wv::kProcessGenerator, generator,
                 {static_cast<uint32_t>(host::Field<int32_t>(generator, wv::kGeneratorModel))});
  return HostResult(wv::kProcessGenerator);
}

uint32_t HOST_PLAIN CreateCharacter(uint32_t type, uint32_t model, uint32_t c, uint32_t d) {
  RecordHostCall(wv::kCreateCharacter, nullptr, {type, model, c, d});
  return HostResult(wv::kCreateCharacter);
}

uint32_t HOST_PLAIN PoliceVehicleSetUp(void* vehicle) {
  // The vehicle is an ordinary stack argument in this plain call, so the object in the log is null
  // and its address comes first among the values.
  RecordHostCall(wv::kPoliceVehicleSetUp, nullptr,
                 {Bits(vehicle), static_cast<uint32_t>(host::EntityModel(vehicle))});
  return HostResult(wv::kPoliceVehicleSetUp);
}

// Its result is ignored by the plug-in; junk shows that.
uint32_t HOST_MEMBER PoliceVehicleExtras(void* vehicle, uint32_t a) {
  RecordHostCall(wv::kPoliceVehicleExtras, vehicle, {a});
  // HostResult is not asked, so a result set for this routine has no effect.
  return 0xBADC0DE5;
}

// One body serves the routines that take just an object. The address is a template argument
// because the function can't otherwise know which routine it stands for in the log and in
// HostResult.
template <uint32_t Routine>
uint32_t HOST_MEMBER PedRoutine(void* object) {
  RecordHostCall(Routine, object, {});
  return HostResult(Routine);
}

uint32_t HOST_MEMBER TakeWheel(void* ped, void* vehicle) {
  // The character arrives as the object and the vehicle as the stack argument; swapping them in a
  // caller shows up in the log.
  RecordHostCall(wv::kTakeWheel, ped, {Bits(vehicle)});
  return HostResult(wv::kTakeWheel);
}

uint32_t HOST_MEMBER EnterVehicle(void* ped, void* vehicle, uint32_t flag) {
  RecordHostCall(wv::kEnterVehicle, ped, {Bits(vehicle), flag});
  return HostResult(wv::kEnterVehicle);
}

void HOST_PLAIN Unnamed() {
  // The failure doesn't stop the test, and the call is not logged.
  ADD_FAILURE() << "a host routine that no handler may call was reached";
}

}  // namespace

void LayOutWorldVehicleFakes() {
  PlaceRoutine(wv::kCreateRcVehicle, CreateRcVehicle);
  PlaceRoutine(wv::kProcessGenerator, ProcessGenerator);
  PlaceRoutine(wv::kCreateCharacter, CreateCharacter);
  PlaceRoutine(wv::kPoliceVehicleSetUp, PoliceVehicleSetUp);
  PlaceRoutine(wv::kPoliceVehicleExtras, PoliceVehicleExtras);
  PlaceRoutine(wv::kGuardedRoutine, PedRoutine<wv::kGuardedRoutine>);
  PlaceRoutine(wv::kLeaveVehicleState, PedRoutine<wv::kLeaveVehicleState>);
  PlaceRoutine(wv::kDriverState, PedRoutine<wv::kDriverState>);
  PlaceRoutine(wv::kVehicleState, PedRoutine<wv::kVehicleState>);
  PlaceRoutine(wv::kPassengerOfRc, PedRoutine<wv::kPassengerOfRc>);
  PlaceRoutine(wv::kTakeWheel, TakeWheel);
  PlaceRoutine(wv::kEnterVehicle, EnterVehicle);
  PlaceRoutine(wv::kUnnamedRoutine, Unnamed);
}

}  // namespace substitute
