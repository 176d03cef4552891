// Narrow fixes for story missions that run out of their order: objects,
// buildings, vehicles, levels and script variables that an earlier mission
// would have set up, put right where the host reaches them.
#include "missions/mission_fixes.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "frame/patching.h"
#include "frame/random.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "host/script_command.h"
#include "missions/mission_fix_rules.h"
#include "missions/mission_handover.h"
#include "missions/mission_host.h"
#include "missions/mission_order.h"
#include "missions/mission_sites.h"
#include "missions/mission_state.h"

constinit bool BuildingSwapPending = false;
constinit bool ObjectLowered = false;
constinit bool FinaleObjectPending = false;

namespace {

// Host routines that the fixed sites call.
constexpr uint32_t kPlayerCheck = 0x4F58C0;   // member on a CPed, no argument
constexpr uint32_t kPlacePoint = 0x42ADF0;    // plain (x, y, z, heading)
constexpr uint32_t kTaxiWar = 0x4BBC10;       // member on the running script, 8-bit flag
constexpr uint32_t kLevelReload = 0x4BFF80;   // plain (one argument)
using host::kPlaceEntity;                     // plain (entity)
constexpr uint32_t kFinaleObject = 0x4DB310;  // plain (entity)
constexpr uint32_t kSetModel = 0x407DB0;      // member on an entity (model)
constexpr uint32_t kBuildingSwap = 0x46BB24;  // member, no argument
constexpr uint32_t kLoadObject = 0x4BEF70;    // plain (two arguments)
using host::kSceneRequestAt;                  // plain (pointer to x, y, z)
constexpr uint32_t kBoxTest = 0x435AE0;       // member, seven arguments
constexpr uint32_t kOtherBoxTest = 0x435980;  // member, seven arguments
using host::kSetAreaRoutine;                  // plain (area)

// Other host routines the fixes call.
constexpr uint32_t kVehicleHandle = 0x4BFFE0;     // plain (CVehicle*), script handle
constexpr uint32_t kObjectHandle = 0x4BFFA0;      // plain (object), script handle
constexpr uint32_t kPlayerStateReset = 0x4069D0;  // plain ()
constexpr uint32_t kPlayerByIndex = 0x4AB060;     // plain (index byte), object or null
constexpr uint32_t kPlayerStateSet = 0x4ADBE0;    // member (1)
using host::kCameraFade;                          // member on the camera (1500, 1)
constexpr uint32_t kCameraPoint = 0x46BA72;       // member on the camera (point*, point*)
constexpr uint32_t kCameraTarget = 0x46A494;      // member on the camera (point*, 2, 1)
constexpr uint32_t kChoiceReset = 0x5FC540;       // member on 0x980038 (0)
constexpr uint32_t kChoiceSet = 0x5FA5B0;         // member on 0x980038 (d, 1)

// Host variables and objects.
using host::kCamera;
constexpr uint32_t kChoiceObject = 0x980038;
using host::kArea;                               // int32
constexpr uint32_t kPlayerStateFlag = 0xA10B51;  // byte
constexpr uint32_t kPlayerIndex = 0xA10AFB;      // byte
using host::kObjectPool;                         // HostPool*
using host::kVehiclePool;                        // HostPool*

// Script variables, by byte offset into script space.
constexpr uint32_t kStoryProgress = 0x3BC;
constexpr uint32_t kFinaleState = 0xFA4;
constexpr uint32_t kAliasedHandles[] = {0xB28, 0xB2C, 0xB34, 0xB38, 0xB3C};
constexpr uint32_t kAliasTarget = 0xB30;
constexpr uint32_t kPlacedObject = 0x1BD0;
constexpr uint32_t kLoweredObject = 0x1BF4;
constexpr uint32_t kMission51Variables[] = {0xA08, 0x97C, 0x9BC, 0x9E4, 0x9D0, 0x990};

// Script commands.
constexpr uint16_t kCreateVehicle = 0x00A5;         // model, x, y, z
constexpr uint16_t kVehicleAfterCreation = 0x01C3;  // vehicle handle
constexpr uint16_t kMoveObject = 0x01BC;            // object handle, x, y, z
constexpr uint16_t kTurnObject = 0x0177;            // object handle, heading
constexpr uint16_t kCreateObject = 0x029B;          // model, x, y, z
constexpr uint16_t kDeleteObject = 0x0108;          // object handle
constexpr uint16_t kSwapBuilding = 0x03B6;          // x, y, z, radius, model from, model to

// The host's object and vehicle pools share this layout.
struct HostPool {
  uint8_t *entries;  // +0
  uint8_t *flags;    // +4, one per slot; top bit set when the slot is free
  int32_t size;      // +8, number of slots
};
static_assert(offsetof(HostPool, entries) == 0);
static_assert(offsetof(HostPool, flags) == 4);
static_assert(offsetof(HostPool, size) == 8);
using host::kObjectEntrySize;
using host::kVehicleEntrySize;

// The first entity in use, in slot order, that `match` accepts; null when
// the pool is missing or holds none.
template <typename Match>
void *FirstInPool(uint32_t pool_variable, uint32_t entry_size, Match match) {
  const HostPool *pool = host::Var<const HostPool *>(pool_variable);
  if (pool == nullptr || pool->entries == nullptr || pool->flags == nullptr) return nullptr;
  for (int32_t i = 0; i < pool->size; ++i) {
    if ((pool->flags[i] & 0x80) != 0) continue;
    void *entity = pool->entries + static_cast<uint32_t>(i) * entry_size;
    if (match(entity)) return entity;
  }
  return nullptr;
}

constexpr bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

void SetEntityPosition(void *e, float x, float y, float z) {
  host::Field<float>(e, host::kEntityX) = x;
  host::Field<float>(e, host::kEntityY) = y;
  host::Field<float>(e, host::kEntityZ) = z;
}

// The "cuban2" buildings all stand near one point.
void SwapBuilding(int32_t from, int32_t to) {
  RunScriptCommand(kSwapBuilding, {-1165.346f, 85.534f, 17.783f, 80.0f, from, to});
}

constexpr float kStandInX = -378.542f;
constexpr float kStandInY = -554.006f;
constexpr float kStandInZ = 20.067f;
constexpr int32_t kStandInModel = 2563;

void CreateStandIn() {
  RunScriptCommand(kCreateObject, {kStandInModel, kStandInX, kStandInY, kStandInZ});
}

// Missions 72 to 74 start where the camera of their predecessor never left.
void StartStepsFor72To74() {
  void *camera = reinterpret_cast<void *>(uintptr_t{kCamera});
  host::CallMember<void>(kCameraFade, camera, int32_t{1500}, int32_t{1});
  // The host gets points of its own, which it may write.
  WorldPosition from{-994.919f, 210.472f, 15.758f};
  WorldPosition zero{0.0f, 0.0f, 0.0f};
  host::CallMember<void>(kCameraPoint, camera, &from, &zero);
  WorldPosition target{-995.722f, 210.02f, 15.37f};
  host::CallMember<void>(kCameraTarget, camera, &target, int32_t{2}, int32_t{1});
  PlayerStateFix();
}

// "taxwar" missions expect a taxi that an earlier mission would have left
// near the depot.
void CreateTaxiWarVehicle() {
  constexpr int32_t kTaxi = 216;
  if (!IsModelLoaded(kTaxi)) {
    LoadModelNow(kTaxi);
    if (!IsModelLoaded(kTaxi)) return;
  }
  if (!IsModelReady(kTaxi)) return;
  RunScriptCommand(kCreateVehicle, {kTaxi, -1005.5f, 195.7f, 11.4f});
  void *vehicle = FirstInPool(kVehiclePool, kVehicleEntrySize, [](void *v) {
    return TruncatesTo(host::Field<float>(v, host::kEntityX), -1005) &&
           TruncatesTo(host::Field<float>(v, host::kEntityY), 195);
  });
  if (vehicle == nullptr) return;
  RunScriptCommand(kVehicleAfterCreation, {host::CallPlain<int32_t>(kVehicleHandle, vehicle)});
}

uint32_t RequestScene(const WorldPosition *p) {
  return host::CallPlain<uint32_t>(kSceneRequestAt, p);
}

uint32_t DeleteStandInAndRequestScene(const WorldPosition *p) {
  DeleteFirst2563();
  host::ScriptVariable(kFinaleState) = 2;
  return RequestScene(p);
}

// --- Handlers -------------------------------------------------------------

// Replaces the host's call of 0x4F58C0 on a character at 0x62EFD3: while
// one of 67 to 71 runs in another's place, the player's state is its own.
uint32_t HOST_MEMBER PlayerCheckCall(host::CPed *character) {
  const uint32_t result = host::CallMember<uint32_t>(kPlayerCheck, character);
  if (ReplacementRunning() && InRange(ReplacementMission, 67, 71) &&
      host::CallMember<uint8_t>(host::kIsPlayer, character) != 0)
    PlayerStateFix();
  return result;
}

// Replaces the host's call of 0x42ADF0 at 0x637F0A: the point where the
// player is put, which follows the requested mission; none is put while
// one of 67 to 71 runs in the place of a mission outside them.
uint32_t HOST_PLAIN PlacePointCall(float x, float y, float z, float heading) {
  if (ReplacementRunning() && InRange(ReplacementMission, 67, 71) &&
      !InRange(RequestedMission, 67, 71))
    return 0;
  if (const MissionPlace *place = FindRequestedPlace(RequestedMission))
    return host::CallPlain<uint32_t>(kPlacePoint, place->x, place->y, place->z, place->heading);
  return host::CallPlain<uint32_t>(kPlacePoint, x, y, z, heading);
}

// Replaces the host's call of 0x4BBC10 on the running script at 0x4522CE.
// The flag is a byte in a 32-bit stack slot.
uint32_t HOST_MEMBER TaxiWarCall(void *script, uint32_t flag) {
  const uint32_t result = host::CallMember<uint32_t>(kTaxiWar, script, flag);
  const bool wanted = (static_cast<uint8_t>(flag) == 0 && host::RunningScriptIs("taxwar1")) ||
                      host::RunningScriptIs("taxwar2") || host::RunningScriptIs("taxwar3");
  if (wanted && host::CallPlain<host::CVehicle *>(host::kPlayerVehicle) == nullptr)
    CreateTaxiWarVehicle();
  return result;
}

// Replaces the host's call of 0x4BFF80 at 0x452476: these missions need the
// scene around the player prepared as after a teleport.
uint32_t HOST_PLAIN LevelReloadCall(uint32_t h) {
  if (host::RunningScriptIs("lawyer1") || host::RunningScriptIs("generl1") ||
      host::RunningScriptIs("col2") || host::RunningScriptIs("generl3") ||
      host::RunningScriptIs("col_4")) {
    if (void *c = host::CallPlain<host::CPed *>(host::kPlayerCharacter)) {
      const WorldPosition p{host::Field<float>(c, host::kEntityX),
                            host::Field<float>(c, host::kEntityY),
                            host::Field<float>(c, host::kEntityZ)};
      PrepareSceneAround(p, 1);
    }
  }
  return host::CallPlain<uint32_t>(kLevelReload, h);
}

// Replaces the parameter collector's call at 0x4456D8: handles that an
// earlier mission would have merged into one stand for the one kept.
uint32_t HOST_MEMBER ParameterAliasCall(void *script, uint32_t a, uint32_t b) {
  const uint32_t result = host::CallMember<uint32_t>(host::kCollectParameters, script, a, b);
  int32_t &first = host::Var<int32_t>(host::kScriptParameters);
  for (uint32_t variable : kAliasedHandles) {
    if (first == host::ScriptVariable(variable)) {
      first = host::ScriptVariable(kAliasTarget);
      break;
    }
  }
  return result;
}

// Replaces the host's calls of 0x4DB3F0 that place an entity in the world
// (0x4570DB, 0x4BF3EF, 0x48AF52, 0x48AD9C).
uint32_t HOST_PLAIN ObjectModelCall(void *entity) {
  if (entity != nullptr) {
    int16_t &model = host::EntityModel(entity);
    if (IsUnplacedObjectModel(model)) return 0;
    model = static_cast<int16_t>(ReplacementObjectModel(model));
    if (model == 2327) SetEntityPosition(entity, -115.825f, 1028.55f, 11.334f);
    if (model == 2207) SetEntityPosition(entity, -14.381f, 884.12f, 13.542f);
  }
  return host::CallPlain<uint32_t>(kPlaceEntity, entity);
}

// Replaces the host's call of 0x4DB310 at 0x4456F5.
uint32_t HOST_PLAIN FinaleObjectCall(void *entity) {
  if (entity != nullptr && host::EntityModel(entity) == kStandInModel &&
      host::RunningScriptIs("fin_1")) {
    if (host::ScriptVariable(kStoryProgress) != 1) FinaleObjectPending = true;
    host::ScriptVariable(kFinaleState) = 2;
  }
  return host::CallPlain<uint32_t>(kFinaleObject, entity);
}

// Replaces the host's call of 0x407DB0 (new model of an entity) at 0x45A0C8.
uint32_t HOST_MEMBER ModelChangeCall(void *entity, int32_t model) {
  if (model == 1682 && entity != nullptr && host::EntityModel(entity) == 1683 &&
      host::RunningScriptIs("cuban2"))
    BuildingSwapPending = true;
  return host::CallMember<uint32_t>(kSetModel, entity, model);
}

// Replaces the host's call of 0x46BB24 at 0x456422.
uint32_t HOST_MEMBER BuildingSwapCall(void *self) {
  const uint32_t result = host::CallMember<uint32_t>(kBuildingSwap, self);
  if (host::RunningScriptIs("cuban2")) {
    SwapBuilding(1683, 1682);
    SwapBuilding(1704, 1678);
    SwapBuilding(1684, 1651);
  }
  return result;
}

// Replaces the host's call of 0x4BEF70 at 0x61B03C.
void HOST_PLAIN LoadObjectCall(uint32_t a, uint32_t b) {
  host::CallPlain<void>(kLoadObject, a, b);
  PlaceObject();
}

// Replaces the parameter collector's call at 0x452859.
uint32_t HOST_MEMBER ObjectCommandCall(void *script, uint32_t a, uint32_t b) {
  const uint32_t result = host::CallMember<uint32_t>(host::kCollectParameters, script, a, b);
  if (host::Var<int32_t>(host::kScriptParameters) == host::ScriptVariable(kPlacedObject))
    PlaceObject();
  return result;
}

// Replaces the host's call of 0x40AF60 (prepare the scene around a point) at
// 0x45AA2C; some points need the area, the level or an object seen to
// first, the objects only while the mission they are for runs.
uint32_t HOST_PLAIN SceneRequestCall(const WorldPosition *p) {
  if (p == nullptr) return RequestScene(p);
  const bool running = ReplacementRunning();
  const auto at = [p](int32_t x, int32_t y, int32_t z) {
    return TruncatesTo(p->x, x) && TruncatesTo(p->y, y) && TruncatesTo(p->z, z);
  };
  if (at(475, -67, 19)) {
    SetArea(0);
  } else if (at(417, 1182, 18)) {
    host::Var<int32_t>(kArea) = 4;
    host::CallPlain<uint32_t>(kSetAreaRoutine, int32_t{4});
  } else if (running && ReplacementMission == 16 && at(-282, -511, 11)) {
    LowerObject(false);
  } else if (running && ReplacementMission == 52 && at(-378, -596, 24)) {
    if (ObjectLowered) {
      RestoreObject();
      return RequestScene(p);
    }
    if (host::ScriptVariable(kStoryProgress) != 1) return DeleteStandInAndRequestScene(p);
  }
  if (running && RequestedMission == 16 && ReplacementMission != 16)
    return DeleteStandInAndRequestScene(p);
  return RequestScene(p);
}

// Replaces the host's calls of the box tests 0x435AE0 (at 0x45344E) and
// 0x435980 (at 0x45852E): boxes around places that an earlier mission would
// have opened pass at once. Each instance calls the routine of its site.
template <uint32_t Routine>
uint32_t HOST_MEMBER BoxCommandCall(void *self, float first, uint32_t second, uint32_t third,
                                    float fourth, uint32_t fifth, uint32_t sixth,
                                    uint32_t seventh) {
  if (IsOpenedBox(first, fourth)) return 1;
  return host::CallMember<uint32_t>(Routine, self, first, second, third, fourth, fifth, sixth,
                                    seventh);
}

// Replaces the host's call of 0x40DAA0 (set the area) at 0x630B53.
uint32_t HOST_PLAIN AreaCall(int32_t a) {
  if (host::Var<int32_t>(kArea) == 0) SetAreaZeroExtras();
  return host::CallPlain<uint32_t>(kSetAreaRoutine, a);
}

}  // namespace

// --- Operations -----------------------------------------------------------

void SetMission51Variables() {
  int32_t c = 0;
  for (uint32_t variable : kMission51Variables)
    if (host::ScriptVariable(variable) == 1) ++c;
  if (c >= 2) return;
  const int32_t n = RandomInt(2, 5);
  if (c >= n) return;
  uint32_t left[std::size(kMission51Variables)];
  size_t size = 0;
  for (uint32_t variable : kMission51Variables) left[size++] = variable;
  for (int32_t i = 0; i < n - c; ++i) {
    const size_t k = static_cast<size_t>(RandomInt(0, static_cast<int32_t>(size) - 1));
    host::ScriptVariable(left[k]) = 1;
    for (size_t j = k; j + 1 < size; ++j) left[j] = left[j + 1];
    --size;
  }
}

void ClearMission51Variables() {
  for (uint32_t variable : kMission51Variables) host::ScriptVariable(variable) = 0;
}

void RestoreBuildings() {
  SwapBuilding(1682, 1683);
  SwapBuilding(1678, 1704);
  SwapBuilding(1651, 1684);
  BuildingSwapPending = false;
}

void LowerObject(bool also_without_object) {
  const int32_t v = host::ScriptVariable(kLoweredObject);
  if (v != 0) {
    RunScriptCommand(kMoveObject, {v, kStandInX, kStandInY, -20.0f});
    CreateStandIn();
    ObjectLowered = true;
  }
  if (also_without_object && host::ScriptVariable(kLoweredObject) == 0) {
    CreateStandIn();
    FinaleObjectPending = false;
  }
}

void DeleteFirst2563() {
  void *object = FirstInPool(kObjectPool, kObjectEntrySize,
                             [](void *o) { return host::EntityModel(o) == kStandInModel; });
  if (object == nullptr) return;
  RunScriptCommand(kDeleteObject, {host::CallPlain<int32_t>(kObjectHandle, object)});
}

void RestoreObject() {
  const int32_t v = host::ScriptVariable(kLoweredObject);
  if (v != 0) RunScriptCommand(kMoveObject, {v, kStandInX, kStandInY, 21.96f});
  DeleteFirst2563();
  host::ScriptVariable(kFinaleState) = 2;
  ObjectLowered = false;
}

void PlaceObject() {
  const int32_t v = host::ScriptVariable(kPlacedObject);
  RunScriptCommand(kMoveObject, {v, -183.824f, -473.223f, 12.615f});
  RunScriptCommand(kTurnObject, {v, 0.0f});
}

void PlayerStateFix() {
  host::Var<uint8_t>(kPlayerStateFlag) = 1;
  host::CallPlain<void>(kPlayerStateReset);
  void *player =
      host::CallPlain<void *>(kPlayerByIndex, uint32_t{host::Var<uint8_t>(kPlayerIndex)});
  // The host has no such object before a game is running.
  if (player != nullptr) host::CallMember<void>(kPlayerStateSet, player, int32_t{1});
}

void RandomiseAfterMission52() {
  int32_t d;
  do {
    d = RandomInt(0, 8);
  } while (d == 2 || d == 5);
  void *object = reinterpret_cast<void *>(uintptr_t{kChoiceObject});
  host::CallMember<void>(kChoiceReset, object, int32_t{0});
  host::CallMember<void>(kChoiceSet, object, d, int32_t{1});
}

// --- Steps of the start, the hand-over and the termination -----------------

void StartFixes(int32_t r) {
  if (r == 51) SetMission51Variables();
  if (InRange(r, 72, 74)) StartStepsFor72To74();
}

void ForgetMissionEndSteps() { RestoreMissionWorld(0); }

uint8_t MissionWorldBits() {
  return static_cast<uint8_t>((BuildingSwapPending ? kWorldBuildingsSwapped : 0) |
                              (ObjectLowered ? kWorldObjectLowered : 0) |
                              (FinaleObjectPending ? kWorldFinaleObjectPlaced : 0));
}

void RestoreMissionWorld(uint8_t world_bits) {
  BuildingSwapPending = (world_bits & kWorldBuildingsSwapped) != 0;
  ObjectLowered = (world_bits & kWorldObjectLowered) != 0;
  FinaleObjectPending = (world_bits & kWorldFinaleObjectPlaced) != 0;
}

void HandOverFixesBeforeReturn() {
  if (ReplacementMission == 57 && BuildingSwapPending) RestoreBuildings();
  if (ReplacementMission == 16 && ObjectLowered) RestoreObject();
  if (ReplacementMission == 52 && FinaleObjectPending) LowerObject(true);
}

void HandOverFixesAfterReturn() {
  if (ReplacementMission == 51) ClearMission51Variables();
  if (RequestedMission == 52) RandomiseAfterMission52();
}

void TerminationFixes() {
  if (ReplacementMission == 57 && BuildingSwapPending) RestoreBuildings();
  if (ReplacementMission == 16 && ObjectLowered) RestoreObject();
  if (ReplacementMission == 51) ClearMission51Variables();
  if (ReplacementMission == 52 && host::ScriptVariable(kStoryProgress) != 1 && FinaleObjectPending)
    LowerObject(true);
}

// Redirects every fix site to its handler. Called by InstallMissionRandomizer.
void InstallMissionFixes() {
  RedirectCall(ListedSite(kMissionCallSites, 0x62EFD3), PlayerCheckCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x637F0A), PlacePointCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x4522CE), TaxiWarCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x452476), LevelReloadCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x4456D8), ParameterAliasCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x4570DB), ObjectModelCall);
  // Patched a second time as the fix list has always done; it changes nothing.
  RedirectCall(ListedSite(kMissionCallSites, 0x4570DB), ObjectModelCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x4BF3EF), ObjectModelCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x48AF52), ObjectModelCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x48AD9C), ObjectModelCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x4456F5), FinaleObjectCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x45A0C8), ModelChangeCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x456422), BuildingSwapCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x61B03C), LoadObjectCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x452859), ObjectCommandCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x45AA2C), SceneRequestCall);
  RedirectCall(ListedSite(kMissionCallSites, 0x45344E), BoxCommandCall<kBoxTest>);
  RedirectCall(ListedSite(kMissionCallSites, 0x45852E), BoxCommandCall<kOtherBoxTest>);
  RedirectCall(ListedSite(kMissionCallSites, 0x630B53), AreaCall);
}
