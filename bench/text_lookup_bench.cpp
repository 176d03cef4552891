// The text lookup, which runs for every text the hooked print commands show,
// each frame while it is on screen: against a routine that returns at once,
// and never allocating.
#include <benchmark/benchmark.h>

#include "measure_calls.h"
#include "text_lookup_setup.h"

namespace {

const bench::TextLookupBench& Bench() {
  static const bench::TextLookupBench b = [] {
    bench::TextLookupBench prepared = bench::PrepareTextLookup();
    bench::FillTextCacheNow(prepared);
    return prepared;
  }();
  return b;
}

void Measure(benchmark::State& state, bench::LookupRoutine routine, const char* key) {
  void* text_object = Bench().text_object;
  bench::MeasureCalls(state, [&] { return routine(text_object, key); });
}

void BareRoutine(benchmark::State& state) { Measure(state, Bench().bare, Bench().hit); }
BENCHMARK(BareRoutine);

void TextLookupCallHit(benchmark::State& state) { Measure(state, Bench().site, Bench().hit); }
BENCHMARK(TextLookupCallHit);

void TextLookupCallMapped(benchmark::State& state) { Measure(state, Bench().site, Bench().mapped); }
BENCHMARK(TextLookupCallMapped);

void TextLookupCallMiss(benchmark::State& state) { Measure(state, Bench().site, Bench().missed); }
BENCHMARK(TextLookupCallMiss);

}  // namespace

BENCHMARK_MAIN();
