// The fake host routines, placed at their fixed addresses.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace substitute {

// What the condition recorder 0x463F00 returns unless a test sets a result
// (its one fake is with the vehicle fakes: it also records the byte at
// 0xA10B63 as a second argument).
constexpr uint32_t kRecordConditionResult = 0xC0D1702;

// Places every fake routine of the substitute host.
void LayOutFakes();
// Each feature's fakes, called by LayOutFakes.
void LayOutMissionOrderFakes();
void LayOutScriptHost();
void LayOutScriptFileFakes();
void LayOutSceneFakes();
void LayOutFixFakes();
void LayOutAutosaveCreditsFakes();
void LayOutColourFakes();
void LayOutWeaponsFakes();
void LayOutVehicleFakes();
void LayOutWorldVehicleFakes();
void LayOutCharacterFakes();

// Opt-in behaviour of the model request 0x40E310 and the load of every
// requested model 0x40B5F0: each calls its hook (when set) after recording
// its call. A feature's fakes set them; none by default.
struct ModelFakeHooks {
  void (*requested)(int32_t model) = nullptr;
  void (*load_all)() = nullptr;
};
void SetModelFakeHooks(ModelFakeHooks hooks);
void LayOutVoiceFakes();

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
