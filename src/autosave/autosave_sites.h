// The autosave's CALL sites, with the host routine each one calls in the 1.0
// executable.
#pragma once

#include "autosave/autosave_host.h"
#include "frame/host_sites.h"
#include "host/host_routines.h"

inline constexpr HostCallSite kAutosaveCallSites[] = {
    {0x44FC32, host::kRunCommandOfGroup},  // in the executor: one command of a group
    {0x456992, host::kCollectParameters},  // the arming command collects its parameters
};
