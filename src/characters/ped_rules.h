// The ped randomizer's draws: random character models and the police kinds.
#pragma once

#include <cstdint>

inline constexpr int32_t kFirstCharacterModel = 0;
inline constexpr int32_t kLastCharacterModel = 106;
// A character model that the population must never get.
inline constexpr int32_t kNeverDrawnModel = 8;
// Models the ped randomizer keeps apart.
inline constexpr int32_t kFirstSetApartModel = 109;
inline constexpr int32_t kLastSetApartModel = 129;
inline constexpr bool IsSetApartModel(int32_t model) {
  return model >= kFirstSetApartModel && model <= kLastSetApartModel;
}

// A random character model other than 8. With `in_cuban_mission` (the
// running script is "cuban2" or "cuban4") a request for 85 or 86 never gets
// 83 or 84 either.
int32_t RandomPedModel(int32_t model, bool in_cuban_mission);

// One kind of police officer: the model that must be ready and the officer
// type the host's constructor takes.
struct PoliceKind {
  int32_t model;
  uint32_t type;
};
inline constexpr PoliceKind kPoliceKinds[] = {{1, 0}, {2, 2}, {3, 1}, {4, 4}};
// The officer type that is never produced and never changed.
inline constexpr uint32_t kKeptOfficerType = 3;
static_assert([] {
  for (const PoliceKind& k : kPoliceKinds)
    if (k.type == kKeptOfficerType) return false;
  return true;
}());

// A uniform draw of one of the kinds.
const PoliceKind& RandomPoliceKind();
