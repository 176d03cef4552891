// A fixed number of calls of each colour handler and of the host's own
// routine beside it, for callgrind: bench/callgrind_colours.sh divides the
// instructions of each loop by the count.
#include <cstdio>
#include <cstdlib>

#include "colour_setup.h"
#include "colours/colour_clock.h"

namespace {

[[gnu::noinline]] uint32_t HostBuildLoop(const bench::ColourLoop& loop, int n) {
  uint8_t colour[4];
  uint32_t sum = 0;
  // The returned pointer is read at once, so the builder must return readable colour storage, not
  // just fill the buffer.
  for (int i = 0; i < n; ++i) sum += loop.host_build(colour, 10, 20, 30, 255)[0];
  return sum;
}

// Uses the same colour that PrepareColourLoop has already sent through the routine, so even the
// first call here meets a known key.
[[gnu::noinline]] uint32_t RoutineLoop(const bench::ColourLoop& loop, int n) {
  uint8_t colour[4];
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += loop.routine(colour, 10, 20, 30, 255)[0];
  return sum;
}

[[gnu::noinline]] uint32_t RainbowLoop(int n) {
  uint32_t sum = 0;
  // The mask keeps the base red within 0 to 255: i = 255 gives 255, and i = 256 starts again at 0.
  for (int i = 0; i < n; ++i) sum += static_cast<uint32_t>(RainbowColour(i & 0xFF, 20, 30).red);
  return sum;
}

[[gnu::noinline]] uint32_t HostLightLoop(const bench::ColourLoop& loop, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += bench::CallLight(loop.host_light, loop.known_id);
  return sum;
}

[[gnu::noinline]] uint32_t PickupLoop(const bench::ColourLoop& loop, int n) {
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += bench::CallLight(loop.pickup, loop.known_id);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  // Varying this shows whether a lookup grows dearer with more identifiers. It should be at least
  // 1: with 0 the set-up registers none, and known_id would be new to the first call of
  // PickupLoop.
  const int identifiers = argc > 2 ? std::atoi(argv[2]) : 10000;
  const bench::ColourLoop loop = bench::PrepareColourLoop(identifiers);
  const uint32_t sum = HostBuildLoop(loop, n) + RoutineLoop(loop, n) + RainbowLoop(n) +
                       HostLightLoop(loop, n) + PickupLoop(loop, n);
  std::printf("%d calls each, %d identifiers (%u)\n", n, identifiers, sum);
  return 0;
}
