// The instruction the replay switch removes.
#pragma once

#include <cstdint>

// The five-byte instruction that lets the host play replays (a CALL in the
// 1.0 executable, but removed rather than redirected).
inline constexpr uint32_t kReplayInstruction = 0x4A45C3;

inline constexpr uint32_t kReplayOtherPatches[] = {kReplayInstruction};
