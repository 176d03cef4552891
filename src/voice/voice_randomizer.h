// The voice line randomizer and the text lookup: installers, the state
// their handlers share, and the text handler that both installers place.
#pragma once

#include <cstdint>

#include "host/call_forms.h"
#include "voice/subtitle_map.h"
#include "voice/text_cache.h"

// The subtitle each requested line shows instead of its own, written when
// a line is replaced and read by the text lookup. Never cleared.
extern constinit SubtitleKeyMap SubtitleMap;
// The line that replaces every phone ring, -1 until the first ring.
extern constinit int32_t RingtoneLine;

// The copy of the host's text tables that lookups answer from, null until
// a fill has copied at least one entry. Made again when the host's main
// table changes; no copy is ever destroyed, since the host holds pointers
// into them.
extern constinit const TextCache* FilledTextCache;

// Answers the host's text lookup at the hooked print sites from the cache,
// after mapping the key through SubtitleMap. Member on the host's text
// object, one argument (the key), which it removes.
const char16_t* HOST_MEMBER TextLookupCall(void* text_object, const char* key);

// With "VoiceLineRandomizer": the voice line site, and with
// "MatchSubtitles" too the three subtitle sites.
void InstallVoiceLineRandomizer();
// With "VoiceLineRandomizer" or "ScriptVehiclesRandomizer": the print site
// shared by the subtitles and the two mission texts, installed once.
void InstallTextLookup();
