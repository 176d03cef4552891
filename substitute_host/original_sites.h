// The hook sites as the 1.0 executable has them. Shared by the substitute
// host and the Wine check host, which both lay these bytes out before the
// plug-in starts.
#pragma once

#include <cstdint>

#include "plugin/site_tables.h"

namespace substitute {

using OriginalCall = HostCallSite;

// Every listed CALL site with its host routine: generated from the
// subsystems' own tables, so the hosts lay out exactly what the edition
// check reads.
inline constexpr const auto& kOriginalCalls = kListedCallSites;

// The original bytes of the replay instruction, which the switch removes.
inline constexpr uint8_t kReplayInstructionBytes[5] = {0xE8, 0x98, 0x2A, 0x00, 0x00};

}  // namespace substitute
