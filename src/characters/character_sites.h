// The CALL sites of the character randomizers with the host routine each one
// calls in the 1.0 executable.
#pragma once

#include "characters/character_host.h"
#include "frame/host_sites.h"
#include "host/host_routines.h"

inline constexpr HostCallSite kCharacterCallSites[] = {
    // The player: outfit changes, the "serg2" condition, fades.
    {0x42BDDC, host::kDressPlayer},
    {0x42C1C7, host::kDressPlayer},
    {0x42C3C9, host::kDressPlayer},
    {0x45D35A, host::kDressPlayer},
    {0x6320BC, host::kRecordCondition},
    {0x4A6133, host::kFadeStep},
    // The population: model requests, civilians, police officers.
    {0x40A4F2, host::kRequestModel},
    {0x40A35F, host::kRequestModel},
    {0x445EDF, host::kConstructCivilian},
    {0x4496E0, host::kConstructCivilian},
    {0x4529BF, host::kConstructCivilian},
    {0x45E050, host::kConstructCivilian},
    {0x603D0C, host::kConstructCivilian},
    {0x60464E, host::kConstructCivilian},
    {0x621776, host::kConstructCivilian},
    {0x4440A8, host::kConstructCop},
    {0x4440CA, host::kConstructCop},
    {0x445E8B, host::kConstructCop},
    {0x449685, host::kConstructCop},
    {0x45296B, host::kConstructCop},
    {0x53B731, host::kConstructCop},
    {0x633107, host::kConstructCop},
    // Civilians that always keep models 109 to 129 out.
    {0x53B63C, host::kConstructCivilian},
    {0x53B8D8, host::kConstructCivilian},
    {0x53B9ED, host::kConstructCivilian},
    // Special characters loaded by name.
    {0x409A42, host::kLoadSpecialModel},
    {0x4565D2, host::kLoadSpecialModel},
};

// The sites patched whatever the configuration says.
inline constexpr uint32_t kCivilianFixSites[] = {0x53B63C, 0x53B8D8, 0x53B9ED};
