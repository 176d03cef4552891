// The fake host routines, placed at their fixed addresses.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace substitute {

// Places every fake routine of the substitute host.
void LayOutFakes();
// Each feature's fakes, called by LayOutFakes.
void LayOutMissionOrderFakes();
void LayOutScriptHost();
void LayOutFixFakes();
void LayOutVoiceFakes();

// The parameter collector 0x451010 (member on a script thread, two
// arguments) fills the host's parameter array 0x7D7438 with the values
// queued here, one list per call; with none queued it leaves the array.
void QueueParameters(std::initializer_list<uint32_t> values);

}  // namespace substitute
