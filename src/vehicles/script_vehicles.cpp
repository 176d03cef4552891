// The host's script commands that create vehicles or test a vehicle's model,
// the construction of a script's automobile, and three host fixes: the
// condition result byte, the world grid lookup and an object routine.
#include "vehicles/script_vehicles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>

#include "frame/patching.h"
#include "frame/play_events.h"
#include "frame/random.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "vehicles/pattern_table.h"
#include "vehicles/vehicle_classes.h"
#include "vehicles/vehicle_host.h"
#include "vehicles/vehicle_models.h"
#include "vehicles/vehicle_sites.h"

namespace {

// Sites and the host routines called there.
constexpr uint32_t kCarCreateSite = 0x44A1FD;      // 0x451010, member (a, b)
constexpr uint32_t kAutomobileSite = 0x42AEB0;     // 0x59E620, member (model, creator)
constexpr uint32_t kModelCheckSite = 0x445267;     // 0x451010, member (a, b)
constexpr uint32_t kBike1CheckSite = 0x445202;     // 0x451010, member (a, b)
constexpr uint32_t kCuban4CheckSite = 0x4536A0;    // 0x451010, member (a, b)
constexpr uint32_t kHait2PositionSite = 0x44AA20;  // 0x451010, member (a, b)
constexpr uint32_t kObjectGuardSite = 0x6316CE;    // 0x585E60, member ()
constexpr uint32_t kConditionFlagSite = 0x458A57;  // 0x463F00, member (result)

// Models a script's automobile never becomes: the air train, the dead dodo,
// RC toys and a few that an automobile's place cannot hold.
constexpr int32_t kNoScriptAutomobile[] = {155, 165, 171, 178, 180, 181, 194, 195, 215, 231};
constexpr int kAutomobileDraws = 21;

// The models "bike1" created in the attempt at its mission now played. The
// list is emptied when another script creates a vehicle and when the
// attempt ends (its mission script ends, a load, a new game), so it holds
// the creations of one script in one attempt: a handful of bikes, far below
// the bound, which keeps every vehicle creation free of allocation. Past
// the bound the first ones are kept, each a model "bike1" was given in this
// attempt, so a model test still asks for one of its own vehicles.
constinit std::array<int32_t, kBike1VehicleCapacity> Bike1List{};
constinit size_t Bike1Count = 0;

void ForgetBike1Vehicles() { Bike1Count = 0; }

uint32_t* Slots() { return &host::Var<uint32_t>(host::kScriptParameters); }
int32_t SlotInt(size_t i) { return static_cast<int32_t>(Slots()[i]); }
float SlotFloat(size_t i) { return std::bit_cast<float>(Slots()[i]); }
void SetSlotInt(size_t i, int32_t v) { Slots()[i] = static_cast<uint32_t>(v); }
void SetSlotFloat(size_t i, float v) { Slots()[i] = std::bit_cast<uint32_t>(v); }

// The name of a script thread: at most 8 characters and a terminator, so at
// most 9 bytes are read; a name without its terminator matches no name.
std::string_view ScriptName(const void* script) {
  const char* name = &host::Field<const char>(script, host::kScriptName);
  return {name, strnlen(name, host::kScriptNameLength + 1)};
}

uint32_t CollectParameters(void* script, uint32_t a, uint32_t b) {
  return host::CallMember<uint32_t>(host::kCollectParameters, script, a, b);
}

// Slots i, i + 1, i + 2 truncated toward zero; nothing when one of them has
// no 32-bit integer value.
std::optional<VehiclePosition> SlotPosition(size_t i) {
  const std::optional<int32_t> x = TruncateToInt32(SlotFloat(i));
  const std::optional<int32_t> y = TruncateToInt32(SlotFloat(i + 1));
  const std::optional<int32_t> z = TruncateToInt32(SlotFloat(i + 2));
  if (!x || !y || !z) return std::nullopt;
  return VehiclePosition{*x, *y, *z};
}

void* PlayerVehicle() { return host::CallPlain<void*>(host::kPlayerVehicle); }
int32_t ModelOf(void* vehicle) { return host::EntityModel(vehicle); }

void NoteBike1Vehicle(std::string_view name, int32_t model) {
  if (name != "bike1") {
    ForgetBike1Vehicles();
    return;
  }
  if (Bike1Count < Bike1List.size()) Bike1List[Bike1Count++] = model;
}

// Moves the slots of `pos` by the row offset for `requested`; the slots keep
// the script's exact floats when the move changes nothing or leaves the
// 32-bit range.
void MoveCreation(int32_t requested, VehiclePosition pos) {
  const VehicleOffset o = SpawnOffset(requested, pos, HostVehicleAnswers);
  const std::optional<int32_t> x = TruncateToInt32(static_cast<float>(pos.x) + o.x);
  const std::optional<int32_t> y = TruncateToInt32(static_cast<float>(pos.y) + o.y);
  const std::optional<int32_t> z = TruncateToInt32(static_cast<float>(pos.z) + o.z);
  if (!x || !y || !z) return;
  if (VehiclePosition{*x, *y, *z} == pos) return;
  SetSlotFloat(1, static_cast<float>(*x));
  SetSlotFloat(2, static_cast<float>(*y));
  SetSlotFloat(3, static_cast<float>(*z));
}

// Replaces the host's collection of the create-vehicle command's parameters
// at 0x44A1FD: the requested model becomes one the rows allow, loaded, and
// the position moves where a row says so.
uint32_t HOST_MEMBER ScriptCarCreateCall(void* script, uint32_t a, uint32_t b) {
  const uint32_t result = CollectParameters(script, a, b);
  const std::string_view name = ScriptName(script);
  const int32_t requested = SlotInt(0);
  int32_t final = requested;
  if (IsKnownModel(requested)) {
    const std::optional<VehiclePosition> pos = SlotPosition(1);
    int32_t chosen = requested;
    bool selected = false;
    if (!RCVehicleConfig.RandomizeRCVehicles && IsRCModel(requested)) {
      chosen = requested;
    } else if (requested != 0) {
      chosen = SelectScriptVehicle(requested, pos, name, HostVehicleAnswers);
      selected = true;
    }
    final = MakeModelReady(chosen, requested);
    if (selected && final != chosen) CorrectLastChoice(final);
    SetSlotInt(0, final);
    if (pos) MoveCreation(requested, *pos);
  }
  NoteBike1Vehicle(name, final);
  return result;
}

// Replaces the host's automobile construction at 0x42AEB0 in the script's
// vehicle creation: a random model that an automobile's place can hold,
// built with the class its model needs.
void* HOST_MEMBER ScriptAutomobileCall(void* object, int32_t requested, uint32_t creator) {
  int32_t model = requested;
  if (IsKnownModel(requested)) {
    for (int draw = 0; draw < kAutomobileDraws; ++draw) {
      const int32_t m = RandomInt(kFirstVehicleModel, kLastVehicleModel);
      if (std::find(std::begin(kNoScriptAutomobile), std::end(kNoScriptAutomobile), m) !=
              std::end(kNoScriptAutomobile) ||
          HostIsBoat(m))
        continue;
      model = MakeModelReady(m, requested);
      break;
    }
  }
  return ConstructVehicle(object, model, creator,
                          kHeliInfoTest | kBikeHostTest | kAutomobileHostTest, requested,
                          host::kAutomobileConstructor);
}

// Replaces the host's collection of the player-in-model test's parameters at
// 0x445267: the tests of missions and side missions that ask for one model
// accept the vehicle the player has.
uint32_t HOST_MEMBER VehicleModelCheckCall(void* script, uint32_t a, uint32_t b) {
  const uint32_t result = CollectParameters(script, a, b);
  const int32_t c = SlotInt(1);
  switch (c) {
    case 130:
    case 153:
    case 166:
    case 169:
    case 176:
    case 178:
    case 189:
    case 191:
    case 193:
    case 198:
    case 199:
    case 216:
      break;
    default:
      return result;  // no rule tests another model
  }
  const auto named = [script](std::string_view name) { return ScriptName(script) == name; };
  const ScriptVehicleSettings& keys = ScriptVehicleConfig;
  // Each rule that holds takes the model of the player's vehicle afresh; with
  // no vehicle nothing is asked of it.
  const auto rule = [](bool holds, auto&& with_vehicle) {
    if (!holds) return;
    void* v = PlayerVehicle();
    if (v != nullptr && with_vehicle(v)) SetSlotInt(1, ModelOf(v));
  };
  const auto any = [](void*) { return true; };
  rule((c == 193 && named("bike1")) || c == 166, any);
  rule(c == 198 && named("kickst"), any);
  rule(c == 216 || c == 176, any);
  rule(c == 153, [](void* v) {
    return host::CallMember<uint8_t>(host::kVehicleTest5B8520, v) != 0 || ModelOf(v) == 153;
  });
  rule(keys.OffroadMissions && (c == 169 || c == 191 || c == 130 || c == 198), [c](void* v) {
    if (c == 130) return IsCarModel(ModelOf(v));
    if (c == 198) return IsKnownModel(ModelOf(v)) && HostIsBike(ModelOf(v));
    return true;
  });
  rule(keys.RCMissions && c == 189, any);
  rule(keys.ChopperCheckpoints && c == 199, [](void* v) { return IsHeliModel(ModelOf(v)); });
  rule(keys.PizzaBoy && c == 178, any);
  return result;
}

// Replaces the parameter collection at 0x445202: in "bike1" a test for model
// 166 asks for one of the models the script created instead.
uint32_t HOST_MEMBER Bike1ModelCheckCall(void* script, uint32_t a, uint32_t b) {
  const uint32_t result = CollectParameters(script, a, b);
  if (ScriptName(script) == "bike1" && SlotInt(1) == 166 && Bike1Count > 0)
    SetSlotInt(1,
               Bike1List[static_cast<size_t>(RandomInt(0, static_cast<int32_t>(Bike1Count) - 1))]);
  return result;
}

// Replaces the parameter collection at 0x4536A0: while "cuban4" runs, a test
// for model 142 asks for the player's vehicle's model.
uint32_t HOST_MEMBER Cuban4ModelCheckCall(void* object, uint32_t a, uint32_t b) {
  const uint32_t result = CollectParameters(object, a, b);
  if (host::RunningScriptIs("cuban4") && SlotInt(1) == 142) {
    void* v = PlayerVehicle();
    if (v != nullptr) SetSlotInt(1, ModelOf(v));
  }
  return result;
}

// Replaces the parameter collection at 0x44AA20: in "hait2" one position is
// raised by 15 units in y, where a vehicle of another kind fits.
uint32_t HOST_MEMBER Hait2PositionCall(void* script, uint32_t a, uint32_t b) {
  const uint32_t result = CollectParameters(script, a, b);
  if (ScriptName(script) == "hait2" && SlotPosition(1) == VehiclePosition{-808, -162, 10})
    SetSlotFloat(2, SlotFloat(2) + 15.0f);
  return result;
}

// Replaces the host's record of a script condition's result at 0x458A57:
// the condition byte starts cleared for every result.
uint32_t HOST_MEMBER ConditionFlagCall(void* script, uint32_t result) {
  host::Var<uint8_t>(host::kConditionByte) = 0;
  return host::CallMember<uint32_t>(host::kRecordCondition, script, result);
}

// Replaces the host's world grid routine at its callers: a position outside
// the 128 x 128 cells of 32 units gets 0 instead of a read outside the grid.
// Single precision at every step (the build computes floats in SSE).
uint8_t HOST_PLAIN GridGuardCall(float x, float y, float z, uint32_t d, uint32_t e) {
  const float fi = ((x + 400.0f) + 2048.0f) * 0.03125f;
  const float fj = (y + 2048.0f) * 0.03125f;
  const std::optional<int32_t> i = TruncateToInt32(fi);
  const std::optional<int32_t> j = TruncateToInt32(fj);
  if (!i || !j || static_cast<uint32_t>(*i) > 127 || static_cast<uint32_t>(*j) > 127) return 0;
  return host::CallPlain<uint8_t>(host::kGridRoutine, x, y, z, d, e);
}

// Replaces the host's call of 0x585E60 at 0x6316CE: only an object whose
// field at 0x3DC is set goes to the host.
void* HOST_MEMBER ObjectGuardCall(void* object) {
  if (object == nullptr) return nullptr;
  if (host::Field<uint32_t>(object, host::kObjectGuardField) != 0)
    host::CallMember<void>(host::kObjectRoutine, object);
  return object;
}

}  // namespace

std::span<const int32_t> Bike1Vehicles() { return {Bike1List.data(), Bike1Count}; }

void InstallScriptVehicles() {
  if (ScriptVehicleConfig.ScriptVehiclesRandomizer) {
    RedirectCall(ListedSite(kScriptVehicleCallSites, kCarCreateSite), ScriptCarCreateCall);
    RedirectCall(ListedSite(kScriptVehicleCallSites, kAutomobileSite), ScriptAutomobileCall);
    RedirectCall(ListedSite(kScriptVehicleCallSites, kModelCheckSite), VehicleModelCheckCall);
    RedirectCall(ListedSite(kScriptVehicleCallSites, kBike1CheckSite), Bike1ModelCheckCall);
    RedirectCall(ListedSite(kScriptVehicleCallSites, kCuban4CheckSite), Cuban4ModelCheckCall);
    RedirectCall(ListedSite(kScriptVehicleCallSites, kHait2PositionSite), Hait2PositionCall);
    RedirectCall(ListedSite(kScriptVehicleCallSites, kObjectGuardSite), ObjectGuardCall);
    static constexpr uint8_t kOne[1] = {1};
    PatchHostBytes(ListedSite(kScriptVehicleOtherPatches, host::kVehicleFlagByte), kOne,
                   sizeof kOne);
    if (!PatternTableBuilt()) BuildPatternTable();
    ListenForAttemptEnd(ForgetBike1Vehicles);
  }
  RedirectCall(ListedSite(kScriptVehicleCallSites, kConditionFlagSite), ConditionFlagCall);
  RedirectCall(ListedSites(kScriptVehicleCallSites, kFirstGridSite), GridGuardCall);
}
