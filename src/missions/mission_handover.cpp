// Start set-up and hand-over of a mission launched in another's place.
//
// The replacement r starts where r begins. Its script thread is watched:
// where r's completion code would change the story it skips ahead, and at
// r's pass point the requested mission m's code is read from the host's
// script file into the mission area, m's completion segments run in the same
// thread, and r's own code is put back so that r finishes its clean-up.
#include "missions/mission_handover.h"

#include <cstring>
#include <new>

#include "frame/patching.h"
#include "frame/play_events.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "host/script_command.h"
#include "missions/mission_fixes.h"
#include "missions/mission_host.h"
#include "missions/mission_sites.h"
#include "missions/mission_state.h"

constinit void* WatchedThread = nullptr;
constinit bool CompletionRun = false;
constinit SegmentQueue RequestedSegments;
constinit SegmentQueue ReplacementSegments;
constinit uint8_t* SavedMissionCode = nullptr;

namespace {

// Sites.
constexpr uint32_t kThreadStartSite = 0x608CBA;  // in the mission launch command
constexpr uint32_t kCommandSite = 0x44FDB5;      // in the loop that runs a thread's commands

// Script machine.
using host::kEndScript;
using host::kExecuteCommand;  // member on a thread, no argument
using host::kReturn;
using host::kScriptPosition;  // uint32 field of a script thread
using host::kScriptSpace;
using host::kStartThread;                             // plain (position), thread
constexpr uint32_t kMissionStateVariable = 0x82184C;  // script variable 0x5CC, int32

// Script file: each mission's code starts at its byte offset in the table.
using host::kCloseFile;           // plain (handle), unused result
using host::kMissionFileOffsets;  // int32 per mission number
using host::kOpenFile;            // plain (name, mode), handle or 0
using host::kReadFile;            // plain (handle, buffer, n), bytes read
using host::kSeekFile;            // plain (handle, offset, origin), unused result
using host::kSetBaseFolder;       // plain (text)

// Area and scene.
using host::kArea;                             // int32
constexpr uint32_t kAreaZeroScale = 0x686FC8;  // float
using host::kAreaZeroFirst;                    // plain (1)
using host::kAreaZeroSecond;                   // plain (0)
using host::kSetAreaRoutine;                   // plain (area or level)
constexpr uint32_t kTeleportFlag = 0xA10B1E;   // byte
constexpr uint32_t kCurrentLevel = 0xA0D9AC;   // int32
using host::kLevelLoad;                        // plain (level)
using host::kSceneAt;                          // plain (position*)
using host::kSceneClear;                       // plain ()
using host::kSceneLoadAt;                      // plain (position*)
using host::kSceneRequestAt;                   // plain (position*)
using host::kSceneStreamAt;                    // plain (position*)

// Player.
using host::kLeaveVehicle;                   // member on the ped (1)
using host::kPedOnFoot;                      // member on the ped
using host::kPedStateReset;                  // member on the ped
using host::kPlayerEntity;                   // plain (), the vehicle while driving, else the ped
using host::kVehicleDriver;                  // uint32 field of a vehicle
using host::kVehicleFlags;                   // byte field of a vehicle
constexpr uint8_t kVehicleFlagsKeep = 0xFB;  // clears bit 2
using host::kPedInVehicle;                   // byte field of a ped
constexpr unsigned kSetPositionSlot = 11;    // virtual (x, y, z) of an entity

// Camera.
using host::kCamera;
using host::kCameraFade;  // member on the camera (duration in ms, direction 1)

constexpr char kScriptFile[] = "data\\main.scm";

uint32_t& PositionOf(void* thread) { return host::Field<uint32_t>(thread, kScriptPosition); }

// Script space + position, with the host's 32-bit wrap-around.
uint8_t* ScriptAt(uint32_t position) {
  return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(kScriptSpace + position));
}

// Commands are not aligned.
uint16_t OpcodeAt(uint32_t position) {
  uint16_t opcode;
  std::memcpy(&opcode, ScriptAt(position), sizeof opcode);
  return opcode;
}

void WriteOpcode(uint32_t position, uint16_t opcode) {
  std::memcpy(ScriptAt(position), &opcode, sizeof opcode);
}

uint8_t* MissionArea() { return ScriptAt(kMissionAreaOffset); }

constexpr uint32_t PositionOfOffset(int32_t offset) {
  return kMissionAreaOffset + static_cast<uint32_t>(offset);
}

uint32_t ExecuteCommand(void* thread) {
  return host::CallMember<uint32_t>(kExecuteCommand, thread);
}

void ResetMissionStateVariable() {
  int32_t& flag = host::Var<int32_t>(kMissionStateVariable);
  if (flag == 1) flag = 0;
}

// Moves the player as TeleportPlayer does; `leave_vehicle` takes a driving
// player out first.
void MovePlayer(const WorldPosition& p, int32_t level, bool leave_vehicle) {
  PrepareSceneAround(p, level);

  if (leave_vehicle) {
    auto* vehicle = host::CallPlain<host::CVehicle*>(host::kPlayerVehicle);
    auto* ped = vehicle != nullptr ? host::CallPlain<host::CPed*>(host::kPlayerCharacter) : nullptr;
    if (ped != nullptr) {
      host::CallMember<void>(kLeaveVehicle, ped, int32_t{1});
      host::Field<uint32_t>(vehicle, kVehicleDriver) = 0;
      host::Field<uint8_t>(ped, kPedInVehicle) = 0;
      host::CallMember<void>(kPedStateReset, ped);
      host::CallMember<void>(kPedOnFoot, ped);
      host::Field<uint8_t>(vehicle, kVehicleFlags) &= kVehicleFlagsKeep;
    }
  }

  if (auto* entity = host::CallPlain<host::CEntity*>(kPlayerEntity))
    host::CallVirtual<void>(entity, kSetPositionSlot, p.x, p.y, p.z);

  auto* ped = host::CallPlain<host::CPed*>(host::kPlayerCharacter);
  if (ped != nullptr && host::CallPlain<host::CVehicle*>(host::kPlayerVehicle) == nullptr)
    host::CallMember<void>(kPedOnFoot, ped);
}

// Reads mission m's code from the host's script file into the mission area.
// False when it cannot have arrived: no offset for m, the file does not
// open, or the read brings nothing; the mission area then holds the
// replacement's code as before.
bool LoadMissionCode(int32_t m) {
  if (!IsRandomizableMission(m)) return false;
  const int32_t offset = host::Var<int32_t>(kMissionFileOffsets + static_cast<uint32_t>(m) * 4);
  // The main script's own code comes first in the file; no mission starts at 0.
  if (offset <= 0) return false;
  static constexpr char kGameFolder[] = "\\";
  host::CallPlain<void>(kSetBaseFolder, kGameFolder);
  void* file = host::CallPlain<void*>(kOpenFile, kScriptFile, "rb");
  if (file == nullptr) return false;
  host::CallPlain<void>(kSeekFile, file, offset, int32_t{0});
  const int32_t read =
      host::CallPlain<int32_t>(kReadFile, file, MissionArea(), int32_t{kMissionAreaSize});
  host::CallPlain<void>(kCloseFile, file);
  if (read > 0) return true;
  std::memcpy(MissionArea(), SavedMissionCode, kMissionAreaSize);
  return false;
}

void EndWatch() {
  WatchedThread = nullptr;
  AnnounceAttemptEnd();
}

// Thread t reached r's pass point (its position was moved one byte before
// the mission area). Runs m's completion code in t from the next command on.
void HandOver(void* t, uint32_t pass_point) {
  const int32_t m = RequestedMission;
  const int32_t r = ReplacementMission;

  std::memcpy(SavedMissionCode, MissionArea(), kMissionAreaSize);
  if (RequestedSegments.Empty() || !LoadMissionCode(m)) {
    // Running a completion from a mission area that was not loaded would
    // execute whatever bytes lie there. Let r pass as itself instead: its
    // own pass code runs, and its end is that of a mission that ended first.
    PositionOf(t) = pass_point;
    ReplacementSegments.Clear();
    return;
  }

  HandOverFixesBeforeReturn();
  ReturnToRequestedMission(m);
  ResetMissionStateVariable();
  if (FadesAtHandOver(r))
    host::CallMember<void>(kCameraFade, reinterpret_cast<void*>(uintptr_t{kCamera}), int32_t{1500},
                           int32_t{1});
  HandOverFixesAfterReturn();

  CompletionRun = true;
  PositionOf(t) = PositionOfOffset(RequestedSegments.Front().first);
}

// The check before each command of the watched thread t. Runs the hand-over
// when t reaches r's pass point.
void CheckWatchedThread(void* t) {
  const uint32_t p = PositionOf(t);
  const int32_t o = static_cast<int32_t>(p - kMissionAreaOffset);

  if (CompletionRun && !RequestedSegments.Empty() &&
      (OpcodeAt(p) == kReturn || o == RequestedSegments.Front().second)) {
    RequestedSegments.PopFront();
    if (!RequestedSegments.Empty()) {
      PositionOf(t) = PositionOfOffset(RequestedSegments.Front().first);
    } else {
      // The return takes t back into r's code, which then goes back in place.
      WriteOpcode(PositionOf(t), kReturn);
      ExecuteCommand(t);
      std::memcpy(MissionArea(), SavedMissionCode, kMissionAreaSize);
      CompletionRun = false;
      EndWatch();
    }
  }

  if (OpcodeAt(p) == kEndScript) {
    ResetMissionStateVariable();
    TerminationFixes();
    EndWatch();
  }

  if (CompletionRun) return;
  const uint32_t n = ReplacementSegments.Size();
  for (uint32_t i = 0; i < n; ++i) {
    const SegmentPair& pair = ReplacementSegments[i];
    if (static_cast<int32_t>(PositionOf(t) - kMissionAreaOffset) != pair.first) continue;
    PositionOf(t) = PositionOfOffset(pair.second);
    if (i == n - 1) {
      HandOver(t, PositionOfOffset(pair.first));
      return;
    }
  }
}

// Replaces the host's call of 0x450270 at 0x608CBA, where the mission launch
// command starts the thread of the mission it has just loaded.
void* HOST_PLAIN MissionThreadCall(uint32_t position) {
  void* thread = host::CallPlain<void*>(kStartThread, position);
  const bool pending = LaunchPending;
  LaunchPending = false;
  if (pending) {
    WatchedThread = thread;
    // A completion run that never reached its end (the thread was dropped
    // on a load) must not carry over into this mission.
    CompletionRun = false;
    RequestedSegments.Assign(CompletionSegmentsOf(RequestedMission));
    ReplacementSegments.Assign(CompletionSegmentsOf(ReplacementMission));
  }
  return thread;
}

// The check stays out of line so that every other thread pays one
// comparison on its way to the host's executor.
[[gnu::noinline, gnu::cold]] void CheckWatchedThreadCold(void* thread) {
  if (thread != nullptr) CheckWatchedThread(thread);
}

// Replaces the host's call of 0x44FBE0 at 0x44FDB5, made before every
// command of every script thread.
uint32_t HOST_MEMBER MissionCommandCall(void* thread) {
  if (thread == WatchedThread) [[unlikely]]
    CheckWatchedThreadCold(thread);
  return ExecuteCommand(thread);
}

}  // namespace

void StopWatchingMission() {
  CompletionRun = false;
  EndWatch();
}

bool ReplacementRunning() { return WatchedThread != nullptr; }

void SetAreaZeroExtras() {
  host::Var<float>(kAreaZeroScale) = 1.0f;
  host::CallPlain<void>(kAreaZeroFirst, int32_t{1});
  host::CallPlain<void>(kAreaZeroSecond, int32_t{0});
}

void SetArea(int32_t a) {
  host::Var<int32_t>(kArea) = a;
  host::CallPlain<void>(kSetAreaRoutine, a);
  if (a == 0) SetAreaZeroExtras();
}

void PrepareSceneAround(const WorldPosition& p, int32_t level) {
  host::Var<uint8_t>(kTeleportFlag) = 0;
  host::Var<int32_t>(kCurrentLevel) = level;
  // The host's routines get a position of their own, which they may write.
  WorldPosition at = p;
  host::CallPlain<void>(kSetAreaRoutine, level);
  host::CallPlain<void>(kSceneClear);
  host::CallPlain<void>(kSceneAt, &at);
  host::CallPlain<void>(kSceneLoadAt, &at);
  host::CallPlain<void>(kSceneRequestAt, &at);
  host::CallPlain<void>(kLevelLoad, level);
  host::CallPlain<void>(kSceneStreamAt, &at);
  host::CallPlain<void>(host::kLoadRequestedModels, int32_t{0});
}

void TeleportPlayer(const WorldPosition& p, int32_t level, int32_t r) {
  MovePlayer(p, level, StartsOnFoot(r));
}

void ReturnToRequestedMission(int32_t m) {
  try {
    SetArea(ReturnArea(m));
    if (const WorldPosition* p = ReturnPositionOf(m)) MovePlayer(*p, ReturnLevel(m), false);
  } catch (...) {
  }
}

void PrepareMissionStart(int32_t r) {
  try {
    SetArea(StartArea(r));
    if (const WorldPosition* p = StartPositionOf(r)) TeleportPlayer(*p, StartLevel(r), r);
  } catch (...) {
  }
  StartFixes(r);
}

// The thread start in the mission launch command and the command loop of
// every script thread; installed with the mission order's hooks.
void InstallHandOverHooks() {
  if (SavedMissionCode == nullptr) SavedMissionCode = new (std::nothrow) uint8_t[kMissionAreaSize];
  // Without room for the replacement's code no hand-over could put it back.
  if (SavedMissionCode == nullptr) return;
  std::memset(SavedMissionCode, 0, kMissionAreaSize);
  RedirectCall(ListedSite(kMissionCallSites, kThreadStartSite), MissionThreadCall);
  RedirectCall(ListedSite(kMissionCallSites, kCommandSite), MissionCommandCall);
}
