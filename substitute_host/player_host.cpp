/*
 * Gives tests a player made of plain zeroed storage: a character, a vehicle, or both. SetPlayer
 * chooses them, and the fakes placed by LayOutPlayerHost report them and log each call. Entities
 * carry a method table in which just the move method works, so code under test can move them
 * through a virtual call as it would in the host.
 */
#include "substitute_host/player_host.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <deque>

#include "host/call_forms.h"
#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"

namespace substitute {

namespace {

struct alignas(16) EntityStorage {
  uint8_t bytes[kEntitySize] = {};
};

// A deque keeps its elements in place as it grows at the end, so pointers from NewEntity stay
// valid for later calls.
std::deque<EntityStorage>& Entities() {
  static std::deque<EntityStorage> entities;
  return entities;
}

void* Character = nullptr;
void* Vehicle = nullptr;

uint32_t Bits(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

void HOST_MEMBER MoveEntity(void* entity, float x, float y, float z) {
  RecordHostCall(
      kEntityMoved, entity,
      {std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y), std::bit_cast<uint32_t>(z)});
  host::Field<float>(entity, 0x34) = x;
  host::Field<float>(entity, 0x38) = y;
  host::Field<float>(entity, 0x3C) = z;
}

void HOST_MEMBER UnexpectedVirtual(void* entity) {
  // ADD_FAILURE marks the test as failed but lets it go on.
  ADD_FAILURE() << "a virtual method of entity " << entity << " other than slot 11 was called";
}

const std::array<uint32_t, kEntityVirtualSlots>& EntityTable() {
  static const std::array<uint32_t, kEntityVirtualSlots> table = [] {
    std::array<uint32_t, kEntityVirtualSlots> t;
    t.fill(Bits(reinterpret_cast<const void*>(&UnexpectedVirtual)));
    t[11] = Bits(reinterpret_cast<const void*>(&MoveEntity));
    return t;
  }();
  return table;
}

void* PlayerVehicleNow() {
  if (Vehicle == nullptr) return nullptr;
  // The flag is read at each call, so code that clears it puts the player on foot without another
  // SetPlayer. With no character set, the vehicle is reported as it is.
  if (Character != nullptr && host::Field<uint8_t>(Character, kPedInVehicle) == 0) return nullptr;
  return Vehicle;
}

void* HOST_PLAIN PlayerCharacter() {
  RecordHostCall(kPlayerCharacter, nullptr, {});
  return Character;
}

void* HOST_PLAIN PlayerVehicle() {
  RecordHostCall(kPlayerVehicle, nullptr, {});
  return PlayerVehicleNow();
}

void* HOST_PLAIN PlayerEntity() {
  RecordHostCall(kPlayerEntity, nullptr, {});
  // Asking PlayerVehicleNow rather than the PlayerVehicle fake keeps the log at one entry per host
  // call.
  void* vehicle = PlayerVehicleNow();
  return vehicle != nullptr ? vehicle : Character;
}

void HOST_MEMBER LeaveVehicle(void* ped, uint32_t a) { RecordHostCall(kLeaveVehicle, ped, {a}); }
void HOST_MEMBER PedStateReset(void* ped) { RecordHostCall(kPedStateReset, ped, {}); }
void HOST_MEMBER PedOnFoot(void* ped) { RecordHostCall(kPedOnFoot, ped, {}); }

}  // namespace

void* NewEntity(int16_t model) {
  void* entity = Entities().emplace_back().bytes;
  host::Field<uint32_t>(entity, 0) = Bits(EntityTable().data());
  host::Field<int16_t>(entity, 0x5C) = model;
  return entity;
}

void SetPlayer(void* character, void* vehicle) {
  Character = character;
  Vehicle = vehicle;
  // Flag and driver link are set together, and only when both entities exist; a null vehicle
  // leaves the character's flag as it was.
  if (character != nullptr && vehicle != nullptr) {
    host::Field<uint8_t>(character, kPedInVehicle) = 1;
    host::Field<uint32_t>(vehicle, kVehicleDriver) = Bits(character);
  }
}

void* CurrentCharacter() { return Character; }

void LayOutPlayerHost() {
  PlaceRoutine(kPlayerCharacter, PlayerCharacter);
  PlaceRoutine(kPlayerVehicle, PlayerVehicle);
  PlaceRoutine(kPlayerEntity, PlayerEntity);
  PlaceRoutine(kLeaveVehicle, LeaveVehicle);
  PlaceRoutine(kPedStateReset, PedStateReset);
  PlaceRoutine(kPedOnFoot, PedOnFoot);
}

}  // namespace substitute
