// Sets of vehicle models for the tests of the vehicle rules, in the unit
// tests and through the substitute host alike: the host's answers these
// tests give (six bikes, 178 among them, which some rows exclude; the own
// boat list without 190; four models that carry three passengers) and the
// set algebra their expectations are written in.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>

#include "vehicles/vehicle_classes.h"

namespace vehicle_model_sets {

using Models = std::set<int32_t>;

inline const Models kBikes = {166, 178, 191, 192, 193, 198};
inline const Models kBoats = {136, 160, 176, 182, 183, 184, 202, 203, 214, 223};
inline const Models kThreePassengers = {148, 156, 167, 217};

// Every vehicle model for which `test` holds.
inline Models Of(bool (*test)(int32_t)) {
  Models s;
  for (int32_t m = kFirstVehicleModel; m <= kLastVehicleModel; ++m)
    if (test(m)) s.insert(m);
  return s;
}
inline Models Join(Models a, const Models& b) {
  a.insert(b.begin(), b.end());
  return a;
}
inline Models Without(Models a, std::initializer_list<int32_t> gone) {
  for (int32_t m : gone) a.erase(m);
  return a;
}

}  // namespace vehicle_model_sets
