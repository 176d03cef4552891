// The shared model helpers against the host's model arrays and routines.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/host_items.h"
#include "substitute_host/call_log.h"
#include "substitute_host/plugin_launcher.h"

using namespace substitute;

namespace {

// Returns a reference into the host's own memory, so assigning through it sets the state for that
// model.
uint8_t& LoadState(int32_t model) {
  return host::Var<uint8_t>(host::kModelLoadStates +
                            static_cast<uint32_t>(model) * host::kModelLoadStateSize +
                            host::kModelLoadStateLoaded);
}

// Entries are 4 bytes wide, so model 106's entry starts 424 bytes into the table. Zero in an entry
// stands for a model with no info record.
uint32_t& ModelInfo(int32_t model) {
  return host::Var<uint32_t>(host::kModelInfoTable + static_cast<uint32_t>(model) * 4);
}

}  // namespace

TEST(Models, ReadyNeedsTheLoadStateAndForCharactersAndVehiclesTheirInfo) {
  PrepareHost();
  static uint8_t info_ready[0x40] = {};
  // Stays all zero, so its ready field reads 0 although the record exists.
  static uint8_t info_not_ready[0x40] = {};
  host::Field<uint32_t>(info_ready, host::kModelInfoReadyField) = 1;
  const uint32_t ready = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info_ready));
  const uint32_t not_ready = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info_not_ready));

  struct Case {
    int32_t model;
    uint8_t state;
    uint32_t info;
    bool expected;
  };
  // Models on both sides of the range edges 106/107, 129/130 and 236/237 show where the info
  // starts or stops to count.
  const Case cases[] = {
      {0, 1, ready, true},         // first character model
      {106, 1, not_ready, false},  // last character model, info field 0
      {106, 1, 0, false},          // no info record at all
      {107, 1, 0, true},           // between the ranges: the state alone decides
      {129, 1, not_ready, true},  {130, 1, ready, true},  // first vehicle model
      {130, 2, ready, false},                             // being loaded is not loaded
      {236, 1, not_ready, false},                         // last vehicle model
      {236, 0, ready, false},     {237, 1, 0, true},     {237, 0, ready, false},
  };
  for (const Case& c : cases) {
    // Both values are set for each case because models such as 106 and 130 recur and would
    // otherwise keep the previous case's values.
    LoadState(c.model) = c.state;
    ModelInfo(c.model) = c.info;
    EXPECT_EQ(IsModelReady(c.model), c.expected)
        << "model " << c.model << " state " << int{c.state} << " info " << c.info;
  }
}

TEST(Models, LoadNowRequestsWithFlagsZeroThenLoadsEverythingRequested) {
  PrepareHost();
  // Drops anything logged so far, since the comparison below takes the whole list of calls, order
  // included.
  HostCalls().clear();
  LoadModelNow(216);
  EXPECT_EQ(RoutinesCalled(),
            (std::vector<uint32_t>{host::kRequestModel, host::kLoadRequestedModels}));
  // Stops the test here unless there is exactly one request, so that indexing its first entry is
  // valid.
  ASSERT_EQ(CallsTo(host::kRequestModel).size(), 1u);
  EXPECT_EQ(CallsTo(host::kRequestModel)[0].args, (std::vector<uint32_t>{216, 0}));
  EXPECT_EQ(CallsTo(host::kLoadRequestedModels)[0].args, (std::vector<uint32_t>{0}));
}
