#include <cstdint>

#include "frame/config.h"
#include "frame/random.h"
#include "platform/clock.h"
#include "plugin/startup.h"

// Every other global of the plug-in is constant-initialised, so this is the
// only code that runs at load and the order below holds by construction,
// whatever order the run-time visits translation units in. The fixed tables
// (mission order, segments, positions) are compile-time data.
void RunLoadSequence() {
  InitConfigPath();
  SeedRandomEngine(static_cast<uint32_t>(static_cast<uint64_t>(platform::CalendarSeconds())));
  PluginStartUp();
}
