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
void LayOutFrameFakes();
void LayOutColourFakes();
void LayOutWeaponsFakes();
void LayOutVehicleFakes();
void LayOutWorldVehicleFakes();

// The parameter collector 0x451010 (member on a script thread, two
// arguments) fills the host's parameter array 0x7D7438 with the values
// queued here, one list per call; with none queued it leaves the array. It
// returns HostResult(0x451010).
void QueueParameters(std::initializer_list<uint32_t> values);

// The model request 0x40E310 and the load of every requested model 0x40B5F0
// only record their calls, unless a test turns loading on: then the load
// gives each model requested since the last load the loading state 1 and,
// when its model information record is present, a non-zero ready field at
// +0x28, except for models marked unloadable, which stay as they are.
void SetModelsLoadWhenRequested(bool on);
void SetModelUnloadable(int32_t model, bool unloadable = true);

}  // namespace substitute
