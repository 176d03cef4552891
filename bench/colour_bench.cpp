// The display's colour builder is called for every display colour of every
// frame, the light handlers for every light of every frame: each beside the
// host's own call of the same form, with the allocations made per call.
#include <benchmark/benchmark.h>

#include "colour_setup.h"
#include "colours/colour_clock.h"
#include "measure_calls.h"

namespace {

constexpr int kIdentifiers = 10000;

const bench::ColourLoop& Loop() {
  static const bench::ColourLoop loop = bench::PrepareColourLoop(kIdentifiers);
  return loop;
}

void BuildColourHostFake(benchmark::State& state) {
  uint8_t colour[4];
  bench::MeasureCalls(state, [&] { return Loop().host_build(colour, 10, 20, 30, 255); });
}
BENCHMARK(BuildColourHostFake);

// A known key in static mode.
void HudColourRoutineKnownKey(benchmark::State& state) {
  uint8_t colour[4];
  bench::MeasureCalls(state, [&] { return Loop().routine(colour, 10, 20, 30, 255); });
}
BENCHMARK(HudColourRoutineKnownKey);

void RainbowColourNow(benchmark::State& state) {
  Loop();
  uint32_t base = 0;
  bench::MeasureCalls(state, [&] { return RainbowColour(++base & 0xFF, 20, 30).red; });
}
BENCHMARK(RainbowColourNow);

void RegisterLightHostFake(benchmark::State& state) {
  bench::MeasureCalls(state, [&] { return bench::CallLight(Loop().host_light, Loop().known_id); });
}
BENCHMARK(RegisterLightHostFake);

// A known identifier among 10,000, cycling from its first colour.
void PickupGlowCallKnownIdentifier(benchmark::State& state) {
  bench::MeasureCalls(state, [&] { return bench::CallLight(Loop().pickup, Loop().known_id); });
}
BENCHMARK(PickupGlowCallKnownIdentifier);

}  // namespace

BENCHMARK_MAIN();
