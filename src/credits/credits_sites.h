// The credits' CALL site, with the host routine it calls in the 1.0
// executable.
#pragma once

#include "credits/credits_host.h"
#include "frame/host_sites.h"

inline constexpr HostCallSite kCreditsCallSites[] = {
    {0x544842, host::kPrintCreditsLine},  // one line of the credits
};
