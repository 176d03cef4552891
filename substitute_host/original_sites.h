// The hook sites as the 1.0 executable has them: each a CALL rel32 to the
// host routine it calls there. Shared by the substitute host and the Wine
// check host, which both lay these bytes out before the plug-in starts.
#pragma once

#include <cstdint>

namespace substitute {

struct OriginalCall {
  uint32_t site;
  uint32_t routine;
};

// Keep this in step with the sites the plug-in redirects.
inline constexpr OriginalCall kOriginalCalls[] = {
    // Mission order and seed.
    {0x608C27, 0x451010},
    {0x61D272, 0x5303D0},
    {0x61C362, 0x530340},
    // Mission start and hand-over.
    {0x608CBA, 0x450270},
    {0x44FDB5, 0x44FBE0},
    // Mission fixes.
    {0x62EFD3, 0x4F58C0},
    {0x637F0A, 0x42ADF0},
    {0x4522CE, 0x4BBC10},
    {0x452476, 0x4BFF80},
    {0x4456D8, 0x451010},
    {0x4570DB, 0x4DB3F0},
    {0x4BF3EF, 0x4DB3F0},
    {0x48AF52, 0x4DB3F0},
    {0x48AD9C, 0x4DB3F0},
    {0x4456F5, 0x4DB310},
    {0x45A0C8, 0x407DB0},
    {0x456422, 0x46BB24},
    {0x61B03C, 0x4BEF70},
    {0x452859, 0x451010},
    {0x45AA2C, 0x40AF60},
    {0x45344E, 0x435AE0},
    {0x45852E, 0x435980},
    {0x630B53, 0x40DAA0},
};

// The five-byte instruction that the replay switch removes.
inline constexpr uint32_t kReplayInstruction = 0x4A45C3;
inline constexpr uint8_t kReplayInstructionBytes[5] = {0xE8, 0x98, 0x2A, 0x00, 0x00};

}  // namespace substitute
