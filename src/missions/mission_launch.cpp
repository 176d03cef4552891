// The mission launch command, and the save-game block that carries the
// seed of the mission order and what the missions' fixes left changed in the
// world the save holds.
#include <cstdint>

#include "frame/patching.h"
#include "frame/settings.h"
#include "host/call_forms.h"
#include "host/host_items.h"
#include "missions/mission_fixes.h"
#include "missions/mission_handover.h"
#include "missions/mission_order.h"
#include "missions/mission_sites.h"
#include "missions/mission_state.h"

constinit int32_t RequestedMission = -1;
constinit int32_t ReplacementMission = -1;
constinit bool LaunchPending = false;

namespace {

// Sites and the host routines called there.
constexpr uint32_t kMissionLaunchSite = 0x608C27;  // in the mission launch command
constexpr uint32_t kSaveBlockSite = 0x61D272;
constexpr uint32_t kLoadBlockSite = 0x61C362;
using host::kWriteSaveBlock;  // plain (buffer, uint32_t* count)

// The launch command's parameters; entry 0 is the mission id. A fixed host
// data address, never rebased.
constinit uint32_t MissionParameters = host::kScriptParameters;

int32_t& LaunchedMission() { return host::Var<int32_t>(MissionParameters); }

// The forced mission, when "ForcedMission" names one the host can launch.
bool MissionIsForced() {
  return MissionConfig.ForcedMission >= 2 && MissionConfig.ForcedMission <= kLastOrderedMission;
}

// A load or a new game drops every script thread, and the mission that ran
// ends with them: no replacement runs in the save or in the new game. A new
// game has its own buildings and objects, so nothing is left for the end of
// a mission to put right; a load then takes what its save kept.
void EndMissionWithItsThreads() {
  StopWatchingMission();
  RequestedMission = -1;
  ReplacementMission = -1;
  LaunchPending = false;
  ForgetMissionEndSteps();
}

// Replaces the host's collection of the launch command's parameters at
// 0x608C27: once the mission id is in the parameter array, swap it for the
// mission that the order (or "ForcedMission") puts in its place.
uint32_t HOST_MEMBER MissionLaunchCall(void* thread, uint32_t a, uint32_t b) {
  const uint32_t result = host::CallMember<uint32_t>(host::kCollectParameters, thread, a, b);
  // Mission 1 is the start of a new game, which drops every script thread
  // as a load does.
  if (LaunchedMission() == 1) {
    BuildMissionOrder(nullptr);
    EndMissionWithItsThreads();
  }
  const int32_t m = LaunchedMission();
  RequestedMission = m;
  if (!IsRandomizableMission(m)) return result;

  const int32_t r = MissionIsForced() ? MissionConfig.ForcedMission
                                      : MissionOrder[static_cast<size_t>(m - kFirstOrderedMission)];
  ReplacementMission = r;
  LaunchPending = true;
  LaunchedMission() = r;
  // A forced 2, 36..50 or 66 has no start of its own to move the player to.
  if (!IsRandomizableMission(r)) return result;
  try {
    PrepareMissionStart(r);
  } catch (...) {
    // The launch goes on with the player where they stand.
  }
  return result;
}

// Replaces the host's writer of the save-game block at 0x61D272: the block
// gets the trailer with the current seed, whatever it holds, and what the
// fixes left changed in the world being saved.
uint32_t HOST_PLAIN SaveBlockCall(uint8_t* buffer, uint32_t* count) {
  const uint32_t result = host::CallPlain<uint32_t>(kWriteSaveBlock, buffer, count);
  SaveTrailer.world = MissionWorldBits();
  AppendSaveTrailer(buffer, count);
  return result;
}

// Replaces the host's reader of the same block at 0x61C362: a save written
// with the plug-in restores its order and what its world holds changed, any
// other gets a fresh order and nothing changed.
uint32_t HOST_PLAIN LoadBlockCall(const uint8_t* bytes, uint32_t count) {
  const uint32_t result = host::CallPlain<uint32_t>(host::kReadSaveBlock, bytes, count);
  const uint8_t* trailer = SaveTrailerAtEnd(bytes, count);
  BuildMissionOrder(trailer);
  // The watched thread is dropped too; the host may give the same thread
  // object to a script that is not randomized.
  EndMissionWithItsThreads();
  RestoreMissionWorld(trailer != nullptr ? SaveTrailerWorld(trailer) : 0);
  return result;
}

}  // namespace

// The launch, save and load sites of the mission order.
void InstallMissionOrderHooks() {
  RedirectCall(ListedSite(kMissionCallSites, kMissionLaunchSite), MissionLaunchCall);
  RedirectCall(ListedSite(kMissionCallSites, kSaveBlockSite), SaveBlockCall);
  RedirectCall(ListedSite(kMissionCallSites, kLoadBlockSite), LoadBlockCall);
}
