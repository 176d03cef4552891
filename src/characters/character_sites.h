// The CALL sites of the character randomizers with the host routine each one
// calls in the 1.0 executable.
#pragma once

#include "frame/host_sites.h"

inline constexpr HostCallSite kCharacterCallSites[] = {
    // The player: outfit changes, the "serg2" condition, fades.
    {0x42BDDC, 0x4EF030},
    {0x42C1C7, 0x4EF030},
    {0x42C3C9, 0x4EF030},
    {0x45D35A, 0x4EF030},
    {0x6320BC, 0x463F00},
    {0x4A6133, 0x4A7060},
    // The population: model requests, civilians, police officers.
    {0x40A4F2, 0x40E310},
    {0x40A35F, 0x40E310},
    {0x445EDF, 0x4EAE00},
    {0x4496E0, 0x4EAE00},
    {0x4529BF, 0x4EAE00},
    {0x45E050, 0x4EAE00},
    {0x603D0C, 0x4EAE00},
    {0x60464E, 0x4EAE00},
    {0x621776, 0x4EAE00},
    {0x4440A8, 0x4ED720},
    {0x4440CA, 0x4ED720},
    {0x445E8B, 0x4ED720},
    {0x449685, 0x4ED720},
    {0x45296B, 0x4ED720},
    {0x53B731, 0x4ED720},
    {0x633107, 0x4ED720},
    // Civilians that always keep models 109 to 129 out.
    {0x53B63C, 0x4EAE00},
    {0x53B8D8, 0x4EAE00},
    {0x53B9ED, 0x4EAE00},
    // Special characters loaded by name.
    {0x409A42, 0x40AA60},
    {0x4565D2, 0x40AA60},
};

// The sites patched whatever the configuration says.
inline constexpr uint32_t kCivilianFixSites[] = {0x53B63C, 0x53B8D8, 0x53B9ED};
