/*
 * Stands in for the host's vehicle routines and the data they share with the code under test.
 * LayOutVehicleFakes puts a fake at each routine's address, and PrepareVehicleModels brings the
 * model data to a known start; a test then adjusts that data with the setters. The fakes log their
 * arguments through RecordHostCall and answer from the sets, the passenger counts or HostResult.
 * Model records live in this program, but the pointers to them, the loading states and the loaded
 * vehicle list sit at host addresses, where the code under test reads them.
 */
#include "substitute_host/vehicle_fakes.h"

#include <bit>
#include <cstring>
#include <set>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"
#include "vehicles/vehicle_classes.h"
#include "vehicles/vehicle_host.h"

namespace substitute {

namespace {

constexpr uint32_t kInfoRecordSize = 0x40;

struct alignas(16) InfoRecord {
  uint8_t bytes[kInfoRecordSize];
};

// The array starts at the first vehicle model, so model 130 uses element 0 and model 236 element
// 106. There is no range check; the model must be a vehicle model. Static storage keeps the
// addresses valid that InfoPointer hands to the host's table.
InfoRecord& Record(int32_t model) {
  static InfoRecord records[kVehicleModelCount];
  return records[static_cast<size_t>(model - kFirstVehicleModel)];
}

// The host's table is indexed from model 0 with 4 bytes per pointer, unlike Record, so model 130
// is found at offset 520.
uint32_t& InfoPointer(int32_t model) {
  return host::Var<uint32_t>(host::kModelInfoTable + static_cast<uint32_t>(model) * 4);
}

uint8_t& LoadState(int32_t model) {
  return host::Var<uint8_t>(host::kModelLoadStates +
                            static_cast<uint32_t>(model) * host::kModelLoadStateSize +
                            host::kModelLoadStateLoaded);
}

std::set<int32_t>& Bikes() {
  static std::set<int32_t> s;
  return s;
}
std::set<int32_t>& Boats() {
  static std::set<int32_t> s;
  return s;
}
std::set<int32_t>& Automobiles() {
  static std::set<int32_t> s;
  return s;
}

// Indexed by the model number itself, without subtracting the first vehicle model.
int32_t Passengers[kLastVehicleModel + 1];

uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Each routine needs an instance of its own, because the fake can't see at which address it was
// called. A model in the set gives 0x5A5A5A01 and any other 0x5A5A5A00, so only AL holds the
// answer.
template <uint32_t kRoutine, std::set<int32_t>& (*kSet)()>
uint32_t HOST_PLAIN ClassTest(int32_t model) {
  RecordHostCall(kRoutine, nullptr, {static_cast<uint32_t>(model)});
  return kClassTestJunk | (kSet().count(model) ? 1u : 0u);
}

int32_t HOST_PLAIN ModelPassengers(int32_t model) {
  RecordHostCall(host::kModelPassengers, nullptr, {static_cast<uint32_t>(model)});
  // The code under test may pass any number, so a model outside the array gets 0 instead of a read
  // past its bounds.
  return model >= 0 && model <= kLastVehicleModel ? Passengers[model] : 0;
}

template <uint32_t kConstructor>
uint32_t HOST_MEMBER Constructor(void* object, int32_t model, uint32_t creator) {
  uint32_t before;
  // The old first word must be read before the mark overwrites it; the log then shows what the
  // memory held when the constructor was reached.
  std::memcpy(&before, object, 4);
  RecordHostCall(kConstructor, object, {static_cast<uint32_t>(model), creator, before});
  const uint32_t mark = kConstructor;
  std::memcpy(object, &mark, 4);
  // A constructed vehicle has its model at +0x5C (assumed of the host).
  host::EntityModel(object) = static_cast<int16_t>(model);
  // The result is not the object's address, so a caller that takes the new vehicle from EAX
  // instead of its own pointer goes wrong visibly.
  return kConstructorJunk;
}

uint32_t HOST_MEMBER VehicleTest(void* vehicle) {
  RecordHostCall(host::kVehicleTest5B8520, vehicle, {});
  // Only the low byte of the set result survives: a result of 1 comes back as 0x7E7E7E01.
  return kResultJunk | (HostResult(host::kVehicleTest5B8520) & 0xFF);
}

uint32_t HOST_MEMBER RecordCondition(void* script, uint32_t result) {
  // The condition byte is read during the call, so the log shows whether the caller had written it
  // by then.
  RecordHostCall(host::kRecordCondition, script,
                 {result, host::Var<uint8_t>(host::kConditionByte)});
  return HostResult(host::kRecordCondition, kRecordConditionResult);
}

uint32_t HOST_PLAIN GridRoutine(float x, float y, float z, uint32_t d, uint32_t e) {
  // The floats are logged as their bits, which lets a test compare them exactly.
  RecordHostCall(
      host::kGridRoutine, nullptr,
      {std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y), std::bit_cast<uint32_t>(z), d, e});
  return kResultJunk | (HostResult(host::kGridRoutine, 1) & 0xFF);
}

uint32_t HOST_MEMBER ObjectRoutine(void* object) {
  RecordHostCall(host::kObjectRoutine, object, {});
  return kResultJunk;
}

// Replaces the earlier models rather than adding to them; an empty list makes the class test
// answer no for every model.
void SetAll(std::set<int32_t>& set, std::initializer_list<int32_t> models) {
  set.clear();
  set.insert(models.begin(), models.end());
}

}  // namespace

void PrepareVehicleModels() {
  for (int32_t m = kFirstVehicleModel; m <= kLastVehicleModel; ++m) {
    // Clearing has to come before SetModelInfo, which writes the kind and class but leaves the
    // ready field as it finds it.
    std::memset(Record(m).bytes, 0, kInfoRecordSize);
    InfoPointer(m) = Bits(Record(m).bytes);
    SetModelInfo(m, host::kModelKindVehicle, 0);
    LoadState(m) = 0;
    Passengers[m] = 0;
  }
  SetModelsLoadWhenRequested(true);
  Bikes().clear();
  Boats().clear();
  Automobiles().clear();
  SetLoadedVehicleLength(0);
}

void SetModelInfo(int32_t model, uint8_t kind, int32_t vehicle_class) {
  // Setting the pointer again brings back a record that RemoveModelInfo took out of the table.
  InfoPointer(model) = Bits(Record(model).bytes);
  host::Field<uint8_t>(Record(model).bytes, host::kModelInfoKind) = kind;
  host::Field<int32_t>(Record(model).bytes, host::kModelInfoVehicleClass) = vehicle_class;
}

// Only the pointer goes; the record's bytes stay and show again after the next SetModelInfo.
void RemoveModelInfo(int32_t model) { InfoPointer(model) = 0; }

void SetModelLoaded(int32_t model, bool loaded) {
  LoadState(model) = loaded ? 1 : 0;
  const uint32_t info = InfoPointer(model);
  // A removed record has no ready field to reach, so only the loading state changes.
  if (info != 0)
    host::Field<uint32_t>(reinterpret_cast<void*>(uintptr_t{info}), host::kModelInfoReadyField) =
        loaded ? 1 : 0;
}

uint8_t ModelLoadState(int32_t model) { return LoadState(model); }

void SetBikeModels(std::initializer_list<int32_t> models) { SetAll(Bikes(), models); }
void SetBoatModels(std::initializer_list<int32_t> models) { SetAll(Boats(), models); }
void SetAutomobileModels(std::initializer_list<int32_t> models) { SetAll(Automobiles(), models); }

void SetPassengers(int32_t model, int32_t passengers) { Passengers[model] = passengers; }

uint32_t ConstructedBy(const void* object) {
  uint32_t mark;
  std::memcpy(&mark, object, 4);
  // Only the five constructor addresses count as marks; other contents, such as zeroed memory,
  // give 0.
  switch (mark) {
    case host::kBoatConstructor:
    case host::kPlaneConstructor:
    case host::kHeliConstructor:
    case host::kBikeConstructor:
    case host::kAutomobileConstructor:
      return mark;
    default:
      return 0;
  }
}

void SetLoadedVehicles(std::initializer_list<int32_t> models) {
  int32_t* list = &host::Var<int32_t>(host::kLoadedVehicles);
  int32_t n = 0;
  // Three models fill elements 0 to 2 and set the length to 3. Older elements beyond that stay in
  // memory but lie outside the length.
  for (int32_t m : models) list[n++] = m;
  SetLoadedVehicleLength(n);
}

void SetLoadedVehicleLength(int32_t length) {
  host::Var<int32_t>(host::kLoadedVehicleCount) = length;
}

void LayOutVehicleFakes() {
  PlaceRoutine(host::kIsBikeModel, ClassTest<host::kIsBikeModel, Bikes>);
  PlaceRoutine(host::kIsBoatModel, ClassTest<host::kIsBoatModel, Boats>);
  PlaceRoutine(host::kIsAutomobileModel, ClassTest<host::kIsAutomobileModel, Automobiles>);
  PlaceRoutine(host::kModelPassengers, ModelPassengers);
  PlaceRoutine(host::kBoatConstructor, Constructor<host::kBoatConstructor>);
  PlaceRoutine(host::kPlaneConstructor, Constructor<host::kPlaneConstructor>);
  PlaceRoutine(host::kHeliConstructor, Constructor<host::kHeliConstructor>);
  PlaceRoutine(host::kBikeConstructor, Constructor<host::kBikeConstructor>);
  PlaceRoutine(host::kAutomobileConstructor, Constructor<host::kAutomobileConstructor>);
  PlaceRoutine(host::kVehicleTest5B8520, VehicleTest);
  PlaceRoutine(host::kRecordCondition, RecordCondition);
  PlaceRoutine(host::kGridRoutine, GridRoutine);
  PlaceRoutine(host::kObjectRoutine, ObjectRoutine);
}

}  // namespace substitute
