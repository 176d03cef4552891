/*
 * Holds the fakes that several features share, for model requests, model loads and script
 * parameters, and the entry point that lays out every feature's fakes. A request is remembered
 * until the next load, which marks the models ready in the host's own tables. Both steps also pass
 * control to optional hooks, through which a feature adds its own loading rules.
 */
#include "substitute_host/fakes.h"

#include <deque>
#include <set>
#include <vector>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/host_image.h"

namespace substitute {

namespace {

std::deque<std::vector<uint32_t>>& ParameterQueue() {
  static std::deque<std::vector<uint32_t>> queue;
  return queue;
}

bool LoadWhenRequested = false;
std::set<int32_t>& RequestedModels() {
  static std::set<int32_t> models;
  return models;
}
std::set<int32_t>& UnloadableModels() {
  static std::set<int32_t> models;
  return models;
}
ModelFakeHooks ModelHooks;

void HOST_PLAIN RequestModel(int32_t model, int32_t flags) {
  RecordHostCall(host::kRequestModel, nullptr,
                 {static_cast<uint32_t>(model), static_cast<uint32_t>(flags)});
  const FakeScope fake;
  // The hook below runs whether or not this switch is on, so the two ways of loading work
  // independently.
  if (LoadWhenRequested) RequestedModels().insert(model);
  if (ModelHooks.requested) ModelHooks.requested(model);
}

void HOST_PLAIN LoadRequestedModels(int32_t flag) {
  RecordHostCall(host::kLoadRequestedModels, nullptr, {static_cast<uint32_t>(flag)});
  for (int32_t model : RequestedModels()) {
    // A negative model would index outside the host's tables. Models marked unloadable keep their
    // state, but their request is still used up.
    if (model < 0 || UnloadableModels().count(model)) continue;
    const uint32_t index = static_cast<uint32_t>(model);
    host::Var<uint8_t>(host::kModelLoadStates + index * host::kModelLoadStateSize +
                       host::kModelLoadStateLoaded) = 1;
    const uint32_t info = host::Var<uint32_t>(host::kModelInfoTable + index * 4);
    if (info != 0)
      host::Field<uint32_t>(reinterpret_cast<void*>(uintptr_t{info}), host::kModelInfoReadyField) =
          1;
  }
  RequestedModels().clear();
  if (ModelHooks.load_all) ModelHooks.load_all();
}

uint32_t HOST_MEMBER CollectParameters(void* thread, uint32_t a, uint32_t b) {
  const FakeScope fake;
  RecordHostCall(host::kCollectParameters, thread, {a, b});
  const uint32_t result = HostResult(host::kCollectParameters);
  // An empty queue leaves the parameter array alone. An empty list in the queue writes nothing
  // either, but it uses up one call.
  if (ParameterQueue().empty()) return result;
  uint32_t* slots = &host::Var<uint32_t>(host::kScriptParameters);
  // This refers into the queue, so the pop has to wait until the values are copied. Slots past the
  // end of the list keep their old contents.
  const std::vector<uint32_t>& values = ParameterQueue().front();
  for (size_t i = 0; i < values.size(); ++i) slots[i] = values[i];
  ParameterQueue().pop_front();
  return result;
}

}  // namespace

void QueueParameters(std::initializer_list<uint32_t> values) {
  ParameterQueue().emplace_back(values);
}

void SetModelsLoadWhenRequested(bool on) {
  LoadWhenRequested = on;
  // Drops requests noted earlier, so they cannot load later. The unloadable marks are kept.
  RequestedModels().clear();
}

void SetModelUnloadable(int32_t model, bool unloadable) {
  if (unloadable)
    UnloadableModels().insert(model);
  else
    UnloadableModels().erase(model);
}
void SetModelFakeHooks(ModelFakeHooks hooks) { ModelHooks = hooks; }

// The fakes between BeginFakeLayOut and EndFakeLayOut are laid out as one group; the voice fakes
// follow after it has ended.
void LayOutFakes() {
  BeginFakeLayOut();
  PlaceRoutine(host::kRequestModel, RequestModel);
  PlaceRoutine(host::kLoadRequestedModels, LoadRequestedModels);
  PlaceRoutine(host::kCollectParameters, CollectParameters);
  LayOutMissionOrderFakes();
  LayOutScriptHost();
  LayOutScriptFileFakes();
  LayOutSceneFakes();
  LayOutFixFakes();
  LayOutAutosaveCreditsFakes();
  LayOutColourFakes();
  LayOutWeaponsFakes();
  LayOutVehicleFakes();
  LayOutWorldVehicleFakes();
  LayOutCharacterFakes();
  EndFakeLayOut();
  LayOutVoiceFakes();
}

}  // namespace substitute
