// A site table with one routine typed as a number and one named.
#pragma once

#include "src/feature/feature_host.h"

inline constexpr HostCallSite kFeatureCallSites[] = {
    {0x4B0001, 0x4A0000},  // the routine 0x4A0000 typed again
    {0x4B0002, host::kRequestModel},
};
