// The command loop of the host's script machine, set up for measuring the
// per-command handler: the plug-in started with the mission randomizer, a
// one-command script (a no-op, so the fake executor costs little), and the
// three ways of running it.
#pragma once

#include <cstdint>

#include "host/call_forms.h"

namespace bench {

using CommandRoutine = uint32_t(HOST_MEMBER*)(void* thread);

struct CommandLoop {
  void* thread;         // a thread the plug-in does not watch
  void* watched;        // the thread of a randomized launch, away from its pass point
  uint32_t position;    // where both threads' one command stands
  CommandRoutine site;  // what the CALL at 0x44FDB5 now reaches
  CommandRoutine host;  // the host's executor 0x44FBE0, as the site called it before
};

CommandLoop PrepareCommandLoop();

// One command as the host's loop runs it: back to the no-op, then execute.
inline uint32_t RunOnce(CommandRoutine routine, void* thread, uint32_t position) {
  host::Field<uint32_t>(thread, 0x10) = position;
  return routine(thread);
}

}  // namespace bench
