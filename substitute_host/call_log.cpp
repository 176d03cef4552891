/*
 * Holds the shared record of the fakes: one list of calls in order, a map of scripted results by
 * routine address, and a depth count that tells whether a fake is at work.
 */
#include "substitute_host/call_log.h"

#include <map>

namespace substitute {

namespace {
bool Recording = true;
int FakeDepth = 0;
std::map<uint32_t, uint32_t>& Results() {
  static std::map<uint32_t, uint32_t> results;
  return results;
}
}  // namespace

std::vector<HostCall>& HostCalls() {
  static std::vector<HostCall> calls;
  return calls;
}

void SetHostCallRecording(bool on) { Recording = on; }

// A count rather than a flag, because scopes nest: RecordHostCall opens its own inside a fake that
// already holds one.
FakeScope::FakeScope() { ++FakeDepth; }
FakeScope::~FakeScope() { --FakeDepth; }
bool InFake() { return FakeDepth > 0; }

void RecordHostCall(uint32_t routine, const void* object, std::initializer_list<uint32_t> args) {
  if (!Recording) return;
  const FakeScope fake;
  HostCalls().push_back(
      {routine, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)), args});
}

std::vector<HostCall> CallsTo(uint32_t routine) {
  std::vector<HostCall> found;
  for (const HostCall& c : HostCalls())
    if (c.routine == routine) found.push_back(c);
  return found;
}

std::vector<uint32_t> RoutinesCalled() {
  std::vector<uint32_t> routines;
  for (const HostCall& c : HostCalls()) routines.push_back(c.routine);
  return routines;
}

void SetHostResult(uint32_t routine, uint32_t value) { Results()[routine] = value; }

uint32_t HostResult(uint32_t routine, uint32_t fallback) {
  // Looked up with find so that a scripted 0 differs from no script, and asking adds no entry.
  auto it = Results().find(routine);
  return it == Results().end() ? fallback : it->second;
}

}  // namespace substitute
