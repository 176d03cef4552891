// The Wine check's RC, parked-vehicle and traffic scenario: with every key of
// these randomizers true each of their sites calls into the plug-in, nothing
// else of the host changed but the always-on sites, and the handlers answer
// through their sites as the host calls them, with fake host routines behind
// them: the product's own call forms, float arguments and byte results.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "plugin/site_tables.h"
#include "vehicles/vehicle_sites.h"
#include "vehicles/world_vehicle_sites.h"
#include "wine_check/standin.h"

namespace {

// Host routines behind the handlers.
constexpr uint32_t kCreateRcVehicle = 0x442020;  // plain (x, y, z, w, model)
constexpr uint32_t kVehicleState = 0x518250;     // member on a ped
constexpr uint32_t kEnterVehicle = 0x516C60;     // member on a ped (vehicle, flag)
constexpr uint32_t kIsPlayer = 0x4F4930;         // member on a ped, byte
constexpr uint32_t kCreateCharacter = 0x53B600;  // plain (type, model, c, d)
constexpr uint32_t kPoliceSetUp = 0x419BB0;      // plain (vehicle)
constexpr uint32_t kPlaceVehicle = 0x4DB3F0;     // plain (vehicle)
constexpr uint32_t kIsBoat = 0x55F540;           // plain (model), byte
constexpr uint32_t kModelLoadStates = 0x94DDD0;  // 20-byte records, state at +8

constexpr uint32_t kResult = 0x5A7E0021;

// The tables of these randomizers.
constexpr std::span<const HostCallSite> kTables[] = {kRcCallSites, kParkedCallSites,
                                                     kTrafficCallSites, kRcCharacterCallSites};

// What the fakes saw.
std::vector<uint32_t> Seen;
const void* SeenObject = nullptr;
int Calls = 0;

void Saw(const void* object, std::initializer_list<uint32_t> args) {
  ++Calls;
  SeenObject = object;
  Seen.assign(args);
}

alignas(16) uint8_t Player[0x600];
alignas(16) uint8_t Other[0x600];
alignas(16) uint8_t RcToy[0x600];
alignas(16) uint8_t Car[0x600];

uint32_t __attribute__((cdecl)) FakeCreateRc(float x, float y, float z, float w, uint32_t m) {
  Saw(nullptr, {Bits(x), Bits(y), Bits(z), Bits(w), m});
  return kResult;
}
uint32_t __attribute__((thiscall)) FakeVehicleState(void* ped) {
  Saw(ped, {});
  return kResult;
}
uint32_t __attribute__((thiscall)) FakeEnter(void* ped, void* vehicle, uint32_t flag) {
  Saw(ped, {Bits(vehicle), flag});
  return kResult;
}
uint32_t __attribute__((thiscall)) FakeIsPlayer(void* ped) {
  return 0x5A5A5A00u | (ped == Player ? 1u : 0u);
}
uint32_t __attribute__((cdecl))
FakeCreateCharacter(uint32_t t, uint32_t m, uint32_t c, uint32_t d) {
  Saw(nullptr, {t, m, c, d});
  return kResult;
}
uint32_t __attribute__((cdecl)) FakePoliceSetUp(void* vehicle) {
  Saw(vehicle, {static_cast<uint32_t>(*reinterpret_cast<int16_t*>(At(Bits(vehicle) + 0x5C)))});
  return kResult;
}
uint32_t __attribute__((cdecl)) FakePlaceVehicle(void* vehicle) {
  float z;
  std::memcpy(&z, At(Bits(vehicle) + 0x3C), 4);
  Saw(vehicle, {Bits(z), *At(Bits(vehicle) + 0x50)});
  return kResult;
}
uint32_t __attribute__((cdecl)) FakeIsBoat(int32_t model) {
  return 0x5A5A5A00u | (model == 190 ? 1u : 0u);
}
// Slot 11 of a character's table of virtual operations: the position.
uint32_t __attribute__((thiscall)) FakeMoveTo(void* ped, float x, float y, float z) {
  Saw(ped, {Bits(x), Bits(y), Bits(z)});
  return kResult;
}
uint32_t FakeTable[16];

void SetModel(uint8_t* entity, int16_t model) { std::memcpy(entity + 0x5C, &model, 2); }
void SetFloat(uint8_t* entity, uint32_t offset, float v) { std::memcpy(entity + offset, &v, 4); }
void SetVehicle(uint8_t* ped, uint8_t* vehicle) {
  const uint32_t v = vehicle ? Bits(vehicle) : 0;
  std::memcpy(ped + 0x3A8, &v, 4);
}

bool SeenIs(std::initializer_list<uint32_t> args) { return Seen == std::vector<uint32_t>(args); }

std::string Shown() {
  std::string s;
  for (uint32_t v : Seen) s += (s.empty() ? "" : " ") + Hex(v);
  return s;
}

void CheckRcCharacterHandlers() {
  for (uint8_t* ped : {Player, Other}) {
    const uint32_t table = Bits(FakeTable);
    std::memcpy(ped, &table, 4);
    SetFloat(ped, 0x34, 1.5f);
    SetFloat(ped, 0x38, -2.0f);
    SetFloat(ped, 0x3C, 3.25f);
  }
  FakeTable[11] = Bits(reinterpret_cast<const void*>(FakeMoveTo));
  SetModel(RcToy, 171);
  SetModel(Car, 130);

  SetVehicle(Other, nullptr);
  Calls = 0;
  uint32_t r = CallThroughSite("RCStateCall without a vehicle", 0x4D7ACF, Other, {});
  Check(r == kResult && Calls == 1 && SeenObject == Other,
        "RCStateCall without a vehicle ends in the host's routine", Hex(r));
  SetVehicle(Other, RcToy);
  Calls = 0;
  r = CallThroughSite("RCStateCall in an RC vehicle", 0x4D7AC4, Other, {});
  Check(r == 0 && Calls == 0, "RCStateCall in an RC vehicle answers 0", Hex(r));

  Other[0x3AC] = 1;
  Calls = 0;
  r = CallThroughSite("RCLeaveCall in an RC vehicle", 0x4D7AD8, Other, {});
  Check(r == kResult && Calls == 1 && SeenObject == Other &&
            SeenIs({Bits(1.5f), Bits(-2.0f), Bits(5.25f)}) && Other[0x3AC] == 0,
        "RCLeaveCall sets the character down 2 above, through slot 11", Shown());

  r = CallThroughSite("RCEnterCall for the player", 0x51DD88, Player, {Bits(RcToy), 0});
  Check(r == kResult && SeenObject == Player && SeenIs({Bits(RcToy), 1}),
        "the player enters an RC vehicle with the flag set", Shown());
  CallThroughSite("RCEnterCall for another", 0x51DEEA, Other, {Bits(RcToy), 0});
  Check(SeenIs({Bits(RcToy), 0}), "another character's flag is left", Shown());
  CallThroughSite("RCEnterCall without a vehicle", 0x51DFD1, Player, {0, 0});
  Check(SeenIs({0, 0}), "a null vehicle is no RC vehicle", Shown());

  r = CallMemberThroughSite("NullGuardCall without an object", 0x53D2C1, 0, {});
  // A member call without an object: ECX is 0, no stack argument.
  Check(r == 0, "NullGuardCall without an object answers 0", Hex(r));
}

void CheckTrafficHandlers() {
  // RCCreateCall with a model the host's arrays do not hold: passed on.
  uint32_t r = CallThroughSite("RCCreateCall", 0x6075BD, nullptr,
                               {Bits(1.5f), Bits(2.5f), Bits(3.5f), Bits(4.0f), 0xFFFF});
  Check(r == kResult && SeenIs({Bits(1.5f), Bits(2.5f), Bits(3.5f), Bits(4.0f), 0xFFFF}),
        "RCCreateCall passes a negative model on with the host's floats", Shown());

  At(kModelLoadStates + 5 * 20 + 8)[0] = 1;
  r = CallThroughSite("VehicleCrewCall", 0x53AC31, nullptr, {16, 1, 0x33, 0x44});
  Check(r == kResult && SeenIs({16, 5, 0x33, 0x44}), "a crew member of type 16 gets model 5",
        Shown());

  SetModel(Car, -5);
  r = CallThroughSite("PoliceModelCall", 0x428D96, nullptr, {Bits(Car)});
  int16_t after;
  std::memcpy(&after, Car + 0x5C, 2);
  Check(r == kResult && SeenIs({156}) && after == -5,
        "the police set-up sees 156 and the model is restored", Shown());

  r = CallThroughSite("TrafficModelTest", 0x428FC8, nullptr, {171});
  Check((r & 0xFF) == 0, "an RC model fails the traffic model test", Hex(r));
  r = CallThroughSite("TrafficModelTest", 0x428FC8, nullptr, {190});
  Check((r & 0xFF) == 0, "a host boat fails it", Hex(r));
  r = CallThroughSite("TrafficModelTest", 0x428FC8, nullptr, {130});
  Check((r & 0xFF) == 1, "a car passes it, whatever the host's test leaves above AL", Hex(r));

  alignas(16) static uint8_t boat[0x600] = {};
  SetModel(boat, 190);
  SetFloat(boat, 0x3C, 10.0f);
  boat[0x50] = 0xE5;
  r = CallThroughSite("VehiclePlacementCall", 0x428D7B, nullptr, {Bits(boat)});
  Check(r == kResult && SeenIs({Bits(12.0f), 0x1D}),
        "a boat of model 190 is lifted by 2 before the host places it", Shown());
}

}  // namespace

// Runs the scenario's checks after the plug-in loaded; returns the number of
// failed checks. `before` is the host range as it was before the load.
int CheckWorldVehicleScenario(HMODULE plugin, const std::vector<uint8_t>& before) {
  const int failures_before = FailureCount();
  const Image image = ModuleImage(plugin);
  std::string wrong;
  for (std::span<const HostCallSite> table : kTables) {
    const std::string missing = SitesNotCallingInto(image, table);
    if (!missing.empty()) wrong += (wrong.empty() ? "" : ", ") + missing;
  }
  Check(wrong.empty(), "every RC, parked and traffic site calls into the plug-in", wrong);

  CheckNoOtherHostByteChanged(before, [](uintptr_t p) {
    for (std::span<const HostCallSite> table : kTables)
      if (InInstruction(p, table)) return true;
    return InInstruction(p, kAlwaysPatchedSites);
  });

  PlaceRoutine(kCreateRcVehicle, FakeCreateRc);
  PlaceRoutine(kVehicleState, FakeVehicleState);
  PlaceRoutine(kEnterVehicle, FakeEnter);
  PlaceRoutine(kIsPlayer, FakeIsPlayer);
  PlaceRoutine(kCreateCharacter, FakeCreateCharacter);
  PlaceRoutine(kPoliceSetUp, FakePoliceSetUp);
  PlaceRoutine(kPlaceVehicle, FakePlaceVehicle);
  PlaceRoutine(kIsBoat, FakeIsBoat);
  CheckRcCharacterHandlers();
  CheckTrafficHandlers();
  return FailureCount() - failures_before;
}
