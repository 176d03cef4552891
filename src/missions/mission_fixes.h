// The per-mission fixes that the start set-up, the hand-over and the end of a
// watched mission script call, and the operations they are made of.
#pragma once

#include <cstdint>

// Start steps after the teleport, for replacement r (missions 51, 72..74).
void StartFixes(int32_t r);
// Hand-over steps before the return set-up (replacements 57, 16, 52).
void HandOverFixesBeforeReturn();
// Hand-over steps after the return set-up and the fade (replacement 51,
// requested mission 52).
void HandOverFixesAfterReturn();
// Steps when the watched mission script ends (after the reset of script
// variable 0x5CC).
void TerminationFixes();
