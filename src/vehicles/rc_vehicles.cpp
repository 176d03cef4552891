// The RC toy that the host creates for the player, and the character
// routines that would otherwise treat an RC vehicle like one a character
// sits in.
#include <cstdint>
#include <optional>

#include "frame/patching.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "vehicles/pattern_table.h"
#include "vehicles/vehicle_classes.h"
#include "vehicles/vehicle_models.h"
#include "vehicles/world_vehicle_host.h"
#include "vehicles/world_vehicle_sites.h"
#include "vehicles/world_vehicles.h"

namespace wv = world_vehicles;

namespace {

constexpr uint32_t kCreateSites[] = {0x6075BD, 0x4458FD};  // plain (x, y, z, w, model)
// Member calls on the CPed.
constexpr uint32_t kLeaveSite = 0x4D7AD8;
constexpr uint32_t kDriverSite = 0x4D7AB2;
constexpr uint32_t kStateSites[] = {0x4D7ACF, 0x4D7AC4};
constexpr uint32_t kEnterSites[] = {0x51DD88, 0x51DEEA, 0x51DFD1};  // (vehicle, flag)

// The script name under which the RC toy is chosen: no row names it.
constexpr const char* kNoScript = "null";

void* PedVehicle(void* ped) { return host::Field<void*>(ped, wv::kPedVehicle); }

bool IsRcVehicle(void* vehicle) {
  return vehicle != nullptr && IsRCModel(host::EntityModel(vehicle));
}

bool IsPlayer(void* ped) { return host::CallMember<uint8_t>(host::kIsPlayer, ped) != 0; }

// The truncated position, when each coordinate has one.
std::optional<VehiclePosition> Truncated(float x, float y, float z) {
  const std::optional<int32_t> xi = TruncateToInt32(x), yi = TruncateToInt32(y),
                               zi = TruncateToInt32(z);
  if (!xi || !yi || !zi) return std::nullopt;
  return VehiclePosition{*xi, *yi, *zi};
}

// Replaces the host's creation of the player's RC toy at 0x6075BD and
// 0x4458FD: the toy is chosen under the script vehicle rows, and the host
// creates it at the whole-numbered position, moved where a row says so.
uint32_t HOST_PLAIN RCCreateCall(float x, float y, float z, float w, uint32_t m) {
  const int32_t requested = static_cast<int16_t>(m & 0xFFFF);
  // A model outside the host's model arrays (a negative one, say) has no
  // row and no loading state to read.
  if (!IsKnownModel(requested))
    return host::CallPlain<uint32_t>(wv::kCreateRcVehicle, x, y, z, w, m);
  const std::optional<VehiclePosition> pos = Truncated(x, y, z);
  const int32_t chosen = SelectScriptVehicle(requested, pos, kNoScript, HostVehicleAnswers);
  // Made ready before the offset is looked up, so that a toy that stays
  // the requested model is not moved as the vehicle it did not become.
  const int32_t created = MakeModelReady(chosen, requested);
  if (created != chosen) CorrectLastChoice(created);
  // A position without whole numbers is passed on as the host gave it.
  if (!pos) return host::CallPlain<uint32_t>(wv::kCreateRcVehicle, x, y, z, w, created);
  const VehicleOffset offset = SpawnOffset(requested, *pos, HostVehicleAnswers);
  const std::optional<VehiclePosition> moved =
      Truncated(static_cast<float>(pos->x) + offset.x, static_cast<float>(pos->y) + offset.y,
                static_cast<float>(pos->z) + offset.z);
  if (!moved) return host::CallPlain<uint32_t>(wv::kCreateRcVehicle, x, y, z, w, created);
  return host::CallPlain<uint32_t>(wv::kCreateRcVehicle, static_cast<float>(moved->x),
                                   static_cast<float>(moved->y), static_cast<float>(moved->z), w,
                                   created);
}

// The three handlers below run for every character in every frame. A
// character without a vehicle, the common case, goes straight on to the
// host's routine; the rest of each handler is kept out of line so that
// this path saves no register.

[[gnu::noinline]] uint32_t HOST_MEMBER DriverInVehicle(void* ped) {
  void* vehicle = PedVehicle(ped);
  if (!IsRCModel(host::EntityModel(vehicle)))
    return host::CallMember<uint32_t>(wv::kDriverState, ped);
  if (RCVehicleConfig.AllowPlayerToDriveRCVehicles && IsPlayer(ped))
    return host::CallMember<uint32_t>(wv::kTakeWheel, ped, vehicle);
  return host::CallMember<uint32_t>(wv::kPassengerOfRc, ped);
}

// Replaces the host's driver step of a character's vehicle state at
// 0x4D7AB2: a character in an RC vehicle is not its driver, unless the
// player may drive RC vehicles.
uint32_t HOST_MEMBER RCDriverCall(void* ped) {
  if (PedVehicle(ped) == nullptr) return host::CallMember<uint32_t>(wv::kDriverState, ped);
  return DriverInVehicle(ped);
}

[[gnu::noinline]] uint32_t HOST_MEMBER LeaveInVehicle(void* ped) {
  if (!IsRCModel(host::EntityModel(PedVehicle(ped))))
    return host::CallMember<uint32_t>(wv::kLeaveVehicleState, ped);
  host::Field<uint8_t>(ped, wv::kPedInVehicle) = 0;
  return host::CallVirtual<uint32_t>(ped, wv::kMoveToSlot, host::Field<float>(ped, host::kEntityX),
                                     host::Field<float>(ped, host::kEntityY),
                                     host::Field<float>(ped, host::kEntityZ) + 2.0f);
}

// Replaces the host's leaving step at 0x4D7AD8: a character leaves an RC
// vehicle by being set down 2 units above where it is.
uint32_t HOST_MEMBER RCLeaveCall(void* ped) {
  if (PedVehicle(ped) == nullptr) return host::CallMember<uint32_t>(wv::kLeaveVehicleState, ped);
  return LeaveInVehicle(ped);
}

[[gnu::noinline]] uint32_t HOST_MEMBER StateInVehicle(void* ped) {
  if (IsRCModel(host::EntityModel(PedVehicle(ped)))) return 0;
  return host::CallMember<uint32_t>(wv::kVehicleState, ped);
}

// Replaces the host's vehicle state step at 0x4D7ACF and 0x4D7AC4: a
// character in an RC vehicle has none.
uint32_t HOST_MEMBER RCStateCall(void* ped) {
  if (PedVehicle(ped) == nullptr) return host::CallMember<uint32_t>(wv::kVehicleState, ped);
  return StateInVehicle(ped);
}

// Replaces the host's entering of a vehicle at 0x51DD88, 0x51DEEA and
// 0x51DFD1: the player enters an RC vehicle with the flag set.
uint32_t HOST_MEMBER RCEnterCall(void* ped, void* vehicle, uint32_t flag) {
  if (IsPlayer(ped) && IsRcVehicle(vehicle)) flag = 1;
  return host::CallMember<uint32_t>(wv::kEnterVehicle, ped, vehicle, flag);
}

}  // namespace

void InstallRcVehicles() {
  if (!RCVehicleConfig.RandomizeRCVehicles) return;
  RedirectCall(ListedSites(kRcCallSites, kCreateSites), RCCreateCall);
  if (!PatternTableBuilt()) BuildPatternTable();
}

void InstallRcCharacters() {
  RedirectCall(ListedSite(kRcCharacterCallSites, kLeaveSite), RCLeaveCall);
  RedirectCall(ListedSite(kRcCharacterCallSites, kDriverSite), RCDriverCall);
  RedirectCall(ListedSites(kRcCharacterCallSites, kStateSites), RCStateCall);
  RedirectCall(ListedSites(kRcCharacterCallSites, kEnterSites), RCEnterCall);
}
