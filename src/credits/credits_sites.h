// The credits' CALL site, with the host routine it calls in the 1.0
// executable.
#pragma once

#include "frame/host_sites.h"

inline constexpr HostCallSite kCreditsCallSites[] = {
    {0x544842, 0x5445FF},  // one line of the credits
};
