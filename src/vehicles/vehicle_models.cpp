/*
 * Calls host routines at fixed addresses to classify vehicle models, read the loaded vehicles,
 * ready a model and build a vehicle object. A model drawn by RandomLoadedVehicle can go through
 * MakeModelReady, which may fall back to the requested one, and then to ConstructVehicle, which
 * picks the constructor. Model lookups are range-checked first, because the host's table is read
 * by plain address arithmetic.
 */
#include "vehicles/vehicle_models.h"

#include <algorithm>

#include "frame/random.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "vehicles/vehicle_host.h"

namespace {

// The model information record of a vehicle model, or null.
const uint8_t* VehicleModelInfo(int32_t model) {
  if (!IsVehicleModel(model)) return nullptr;
  // The table holds 32-bit pointers, so model 130 is read 130 * 4 = 520 bytes in.
  const uint32_t info =
      host::Var<uint32_t>(host::kModelInfoTable + static_cast<uint32_t>(model) * 4);
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(info));
}

bool InfoClassIs(int32_t model, int32_t vehicle_class) {
  const uint8_t* info = VehicleModelInfo(model);
  // The null test must come first, and the kind byte is matched before the class field is read.
  return info != nullptr &&
         host::Field<const uint8_t>(info, host::kModelInfoKind) == host::kModelKindVehicle &&
         host::Field<const int32_t>(info, host::kModelInfoVehicleClass) == vehicle_class;
}

void* Construct(uint32_t constructor, void* object, int32_t model, uint32_t creator) {
  host::CallMember<void>(constructor, object, model, creator);
  return object;
}

}  // namespace

bool HostIsBike(int32_t model) { return host::CallPlain<uint8_t>(host::kIsBikeModel, model) != 0; }
bool HostIsBoat(int32_t model) { return host::CallPlain<uint8_t>(host::kIsBoatModel, model) != 0; }
bool HostIsAutomobile(int32_t model) {
  return host::CallPlain<uint8_t>(host::kIsAutomobileModel, model) != 0;
}
int32_t HostPassengers(int32_t model) {
  return host::CallPlain<int32_t>(host::kModelPassengers, model);
}

constinit const VehicleHostAnswers HostVehicleAnswers = {HostIsBike, HostIsBoat, HostPassengers};

std::span<const int32_t> LoadedVehicleList() {
  const int32_t length = host::Var<int32_t>(host::kLoadedVehicleCount);
  if (length < 1) return {};
  // A length below 1 has already returned; cast to size_t, -1 would become huge and clamp to 107
  // entries.
  const size_t n = std::min(static_cast<size_t>(length), host::kLoadedVehicleCapacity);
  // This is a view of the host's own memory, not a copy, so later host writes show through it.
  return {&host::Var<const int32_t>(host::kLoadedVehicles), n};
}

std::optional<int32_t> RandomLoadedVehicle() {
  const std::span<const int32_t> list = LoadedVehicleList();
  if (list.empty()) return std::nullopt;
  // Five entries give the bounds 0 and 4; an empty list would give 0 and -1.
  return list[static_cast<size_t>(RandomInt(0, static_cast<int32_t>(list.size()) - 1))];
}

int32_t MakeModelReady(int32_t chosen, int32_t requested) {
  if (!IsKnownModel(chosen)) return requested;
  if (!IsModelLoaded(chosen)) LoadModelNow(chosen);
  // Readiness is asked after the load, so a load that left the model unready still yields
  // `requested`.
  return IsModelReady(chosen) ? chosen : requested;
}

void* ConstructVehicle(void* object, int32_t model, uint32_t creator, unsigned tests,
                       int32_t requested, uint32_t own_constructor) {
  if (IsVehicleModel(model)) {
    if ((tests & kBoatListTest) && IsBoatModel(model))
      return Construct(host::kBoatConstructor, object, model, creator);
    if ((tests & kPlaneInfoTest) && InfoClassIs(model, host::kVehicleClassPlane))
      return Construct(host::kPlaneConstructor, object, model, creator);
    if ((tests & kHeliInfoTest) && InfoClassIs(model, host::kVehicleClassHeli))
      return Construct(host::kHeliConstructor, object, model, creator);
    if ((tests & kBikeHostTest) && HostIsBike(model))
      return Construct(host::kBikeConstructor, object, model, creator);
    if ((tests & kAutomobileHostTest) && HostIsAutomobile(model))
      return Construct(host::kAutomobileConstructor, object, model, creator);
  }
  // The fallback builds `requested`, not `model`, so the site's own constructor never receives the
  // model that failed the tests.
  return Construct(own_constructor, object, requested, creator);
}
