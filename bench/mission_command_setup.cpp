/*
 * Starts the plug-in with the mission randomizer, writes a one-command script and starts two
 * threads on it. The order decides their roles: the launch variables are set first, the first
 * start takes the launch and becomes the watched thread, and the second stays unwatched.
 */
#include "mission_command_setup.h"

#include <cstdlib>

#include "bench/handler_at.h"
#include "frame/patching.h"
#include "missions/mission_handover.h"
#include "missions/mission_state.h"
#include "substitute_host/host_image.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/script_host.h"

namespace bench {

namespace {
constexpr uint32_t kThreadStartSite = 0x608CBA;
constexpr uint32_t kCommandSite = 0x44FDB5;
constexpr uint16_t kNoOperation = 0x0A00;
constexpr int32_t kNoOperationOffset = 100;  // no mission's segment starts here

using ThreadStart = void*(HOST_PLAIN*)(uint32_t position);

}  // namespace

CommandLoop PrepareCommandLoop() {
  substitute::StartPlugin({.config = substitute::ConfigLines({"MissionRandomizer = true"})});
  substitute::DefineScriptCommand(kNoOperation, 0);
  substitute::SetCommandRecording(false);
  substitute::ScriptWriter::AtMissionOffset(kNoOperationOffset).Command(kNoOperation);

  CommandLoop loop;
  // The script writer counts from the start of the mission area, but a thread's position does not,
  // so the area's offset is added.
  loop.position = substitute::kMissionAreaOffset + kNoOperationOffset;
  loop.site = HandlerAt<CommandRoutine>(kCommandSite);
  loop.host = HostRoutineAt<CommandRoutine>(substitute::kExecuteCommand);

  // Mission 3 in its own place: watched, with its pass point far away.
  const auto start = HandlerAt<ThreadStart>(kThreadStartSite);
  RequestedMission = 3;
  ReplacementMission = 3;
  LaunchPending = true;
  loop.watched = start(loop.position);
  loop.thread = start(loop.position);
  // Had the second start taken over the watch or returned the same thread, both measurements would
  // follow one path.
  if (WatchedThread != loop.watched || loop.watched == loop.thread) std::abort();
  return loop;
}

}  // namespace bench
