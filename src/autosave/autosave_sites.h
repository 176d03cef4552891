// The autosave's CALL sites, with the host routine each one calls in the 1.0
// executable.
#pragma once

#include "frame/host_sites.h"

inline constexpr HostCallSite kAutosaveCallSites[] = {
    {0x44FC32, 0x44B400},  // in the executor: one command of a group
    {0x456992, 0x451010},  // the arming command collects its parameters
};
