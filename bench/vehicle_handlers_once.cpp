// A fixed number of calls of each hot script vehicle handler through its
// site and of its host routine directly, for callgrind:
// bench/callgrind_vehicle_handlers.sh divides each loop's instructions by
// the count.
#include <cstdio>
#include <cstdlib>

#include "vehicle_handlers_setup.h"
#include "vehicles/pattern_table.h"

namespace {

// The loops take only a count, so they reach the handlers through this pointer; main must set it
// before the first loop runs.
const bench::VehicleHandlers* H = nullptr;

// Makes one function per figure, kept out of line so that callgrind lists it by name. The
// expression is pasted into the loop and evaluated anew on each pass, and the unsigned sum may
// wrap without harm.
#define HQX_LOOP(name, expression)                   \
  [[gnu::noinline]] uint32_t name(int n) {           \
    uint32_t sum = 0;                                \
    for (int i = 0; i < n; ++i) sum += (expression); \
    return sum;                                      \
  }

// Pointer results are cut to 32 bits, as the sum only has to use them. Where a model is set first,
// the comma operator stores it and adds just the call's result; the outer parentheses keep that
// comma from splitting the macro's arguments. CollectDirectLoop sets the model too, so the store
// cancels out against the model check loops.
HQX_LOOP(GridDirectLoop, H->grid_host(100.5f, -200.5f, 10, 1, 2))
HQX_LOOP(GridSiteLoop, H->grid_site(100.5f, -200.5f, 10, 1, 2))
HQX_LOOP(GridOutsideLoop, H->grid_site(1e6f, -200.5f, 10, 1, 2))
HQX_LOOP(ConditionDirectLoop, H->condition_host(H->script, 1))
HQX_LOOP(ConditionSiteLoop, H->condition_site(H->script, 1))
HQX_LOOP(ObjectDirectLoop,
         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(H->object_host(H->object))))
HQX_LOOP(ObjectSiteLoop,
         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(H->object_site(H->object))))
HQX_LOOP(CollectDirectLoop, (bench::SetTestedModel(131), H->collect_host(H->script, 1, 2)))
HQX_LOOP(ModelCheckNoRuleLoop, (bench::SetTestedModel(131), H->model_check_site(H->script, 1, 2)))
HQX_LOOP(ModelCheckRuleLoop, (bench::SetTestedModel(166), H->model_check_site(H->script, 1, 2)))
HQX_LOOP(SelectFallbackLoop,
         static_cast<uint32_t>(SelectScriptVehicle(191, VehiclePosition{1000, 1000, 10}, "noname",
                                                   bench::kBenchAnswers)))
HQX_LOOP(SelectSeatRowLoop,
         static_cast<uint32_t>(SelectScriptVehicle(201, VehiclePosition{-872, 1151, 11}, "x",
                                                   bench::kBenchAnswers)))

}  // namespace

int main(int argc, char** argv) {
  // An argument that is not a number becomes 0, and then each loop returns 0 without a call.
  const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
  static const bench::VehicleHandlers handlers = bench::PrepareVehicleHandlers();
  H = &handlers;
  // C++ does not fix the order in which these loops run. None depends on another, since each loop
  // that needs a tested model stores it itself.
  uint32_t sum = GridDirectLoop(n) + GridSiteLoop(n) + GridOutsideLoop(n) + ConditionDirectLoop(n) +
                 ConditionSiteLoop(n) + ObjectDirectLoop(n) + ObjectSiteLoop(n) +
                 CollectDirectLoop(n) + ModelCheckNoRuleLoop(n) + ModelCheckRuleLoop(n) +
                 SelectFallbackLoop(n) + SelectSeatRowLoop(n);
  std::printf("%d calls each (%u)\n", n, sum);
  return 0;
}
