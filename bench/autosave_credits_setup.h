// The handlers of the autosave and the credits, set up for measuring: the
// plug-in started with the autosave and the credits block, and the ways of
// reaching the command group routine and the credits line.
#pragma once

#include <cstdint>

#include "host/call_forms.h"

namespace bench {

using GroupRoutine = uint32_t(HOST_MEMBER*)(void* thread, uint32_t opcode);
using CreditsRoutine = uint32_t(HOST_PLAIN*)(uint32_t size_x, uint32_t size_y, const char16_t* text,
                                             int32_t* position, uint32_t last);

struct FrameHandlers {
  void* thread;            // a thread whose end may autosave; the autosave is not armed
  GroupRoutine check;      // what the CALL at 0x44FC32 now reaches
  GroupRoutine group;      // the host's routine 0x44B400, as the site called it before
  CreditsRoutine credits;  // what the CALL at 0x544842 now reaches
  CreditsRoutine line;     // the host's credits line 0x5445FF
};

// Records nothing, so that the fakes cost little and allocate nothing.
FrameHandlers PrepareFrameHandlers();

// Another command of the group than the end of a script.
constexpr uint32_t kOtherOpcode = 0x4D;
constexpr uint32_t kEndOpcode = 0x4E;

// One pass of the credits from a fixed position; the host routine does not
// move it.
inline uint32_t CreditsPass(CreditsRoutine routine) {
  int32_t position = 100;
  return routine(0x3F800000, 0x3F800000, u"LINE", &position, 0) + static_cast<uint32_t>(position);
}

}  // namespace bench
