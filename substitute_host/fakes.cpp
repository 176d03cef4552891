#include "substitute_host/fakes.h"

#include <deque>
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

void HOST_PLAIN RequestModel(int32_t model, int32_t flags) {
  RecordHostCall(host::kRequestModel, nullptr,
                 {static_cast<uint32_t>(model), static_cast<uint32_t>(flags)});
}

void HOST_PLAIN LoadRequestedModels(int32_t flag) {
  RecordHostCall(host::kLoadRequestedModels, nullptr, {static_cast<uint32_t>(flag)});
}

void HOST_MEMBER CollectParameters(void* thread, uint32_t a, uint32_t b) {
  RecordHostCall(host::kCollectParameters, thread, {a, b});
  if (ParameterQueue().empty()) return;
  uint32_t* slots = &host::Var<uint32_t>(host::kScriptParameters);
  const std::vector<uint32_t>& values = ParameterQueue().front();
  for (size_t i = 0; i < values.size(); ++i) slots[i] = values[i];
  ParameterQueue().pop_front();
}

}  // namespace

void QueueParameters(std::initializer_list<uint32_t> values) {
  ParameterQueue().emplace_back(values);
}

void LayOutFakes() {
  PlaceRoutine(host::kRequestModel, RequestModel);
  PlaceRoutine(host::kLoadRequestedModels, LoadRequestedModels);
  PlaceRoutine(host::kCollectParameters, CollectParameters);
  LayOutMissionOrderFakes();
  LayOutScriptHost();
  LayOutFixFakes();
  LayOutVoiceFakes();
}

}  // namespace substitute
