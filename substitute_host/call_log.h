// What the fakes of host routines record, and what tests script them to
// return.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace substitute {

struct HostCall {
  uint32_t routine;            // host address of the routine
  uint32_t object;             // ECX of a member call, 0 for a plain call
  std::vector<uint32_t> args;  // stack arguments as 32-bit values
};

// Every call that a fake recorded, in order.
std::vector<HostCall>& HostCalls();
void RecordHostCall(uint32_t routine, const void* object, std::initializer_list<uint32_t> args);
// Off: RecordHostCall keeps nothing (a benchmark's loop stays cheap and
// allocates nothing).
void SetHostCallRecording(bool on);
// The recorded calls of one routine, in order.
std::vector<HostCall> CallsTo(uint32_t routine);
// The routines called, in order (handy for checking a sequence).
std::vector<uint32_t> RoutinesCalled();

// While one lives, a fake is recording what it saw: its allocations are the
// substitute host's own, which a run that makes the plug-in's allocations
// fail lets through.
struct FakeScope {
  FakeScope();
  ~FakeScope();
  FakeScope(const FakeScope&) = delete;
  FakeScope& operator=(const FakeScope&) = delete;
};
bool InFake();

// A scripted result for a fake; `fallback` when the test set none.
void SetHostResult(uint32_t routine, uint32_t value);
uint32_t HostResult(uint32_t routine, uint32_t fallback = 0);

}  // namespace substitute
