// The CALL sites of the voice lines and the text lookup, with the host
// routine each one calls in the 1.0 executable.
#pragma once

#include "frame/host_sites.h"
#include "voice/voice_host.h"

// The host's own text lookup, called at the four text sites, is never
// called by the plug-in and its address is not needed. The stand-in hosts
// put a trap routine of their own at this address of the host's code range
// and lay out the four sites to call it.
inline constexpr uint32_t kTextLookupStandIn = 0x63FF70;

inline constexpr HostCallSite kVoiceCallSites[] = {
    {0x45AB6B, host::kLoadVoiceLine},  // a mission voice line is loaded by name
    {0x44AF4B, kTextLookupStandIn},    // subtitles: three print commands
    {0x45328A, kTextLookupStandIn},   {0x45A645, kTextLookupStandIn},
    {0x44AFE7, kTextLookupStandIn},  // a print command that also shows two mission texts
};
