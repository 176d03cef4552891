/*
 * Picks character models by rejection, drawing again until an allowed one comes, and officer kinds
 * by table position.
 */
#include "characters/ped_rules.h"

#include "frame/random.h"

int32_t RandomPedModel(int32_t model, bool in_cuban_mission) {
  const bool avoid_83_84 = in_cuban_mission && (model == 85 || model == 86);
  for (;;) {
    const int32_t m = RandomInt(kFirstCharacterModel, kLastCharacterModel);
    if (m == kNeverDrawnModel) continue;
    if (avoid_83_84 && (m == 83 || m == 84)) continue;
    return m;
  }
}

// Draws 1 to 4, shifted to indices 0 to 3.
const PoliceKind& RandomPoliceKind() { return kPoliceKinds[RandomInt(1, 4) - 1]; }
