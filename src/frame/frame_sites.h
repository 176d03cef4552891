// The CALL sites of the frame's own two features, the credits block and the
// autosave, with the host routine each one calls in the 1.0 executable.
#pragma once

#include "frame/host_sites.h"

inline constexpr HostCallSite kCreditsCallSites[] = {
    {0x544842, 0x5445FF},  // one line of the credits
};

inline constexpr HostCallSite kAutosaveCallSites[] = {
    {0x44FC32, 0x44B400},  // in the executor: one command of a group
    {0x456992, 0x451010},  // the arming command collects its parameters
};
