// The text lookup set up for measuring: the plug-in started with voice
// lines and subtitles, a text object of realistic size (a main table of
// 2,000 keys and 77 mission tables of 40 keys each), a subtitle map of
// 1,000 entries, and the keys of the three kinds of lookup.
#pragma once

#include <cstdint>

#include "host/call_forms.h"

namespace bench {

using LookupRoutine = const char16_t*(HOST_MEMBER*)(void* text_object, const char* key);

struct TextLookupBench {
  void* text_object;
  LookupRoutine site;  // what the CALL at 0x44AF4B now reaches
  LookupRoutine bare;  // a routine of the same form that returns at once
  const char* hit;     // a key of the main table, not in the subtitle map
  const char* mapped;  // a key the subtitle map sends to another table's key
  const char* missed;  // a key no table has, asked for before
};

// Starts the plug-in and lays out the tables; the cache is not filled yet.
TextLookupBench PrepareTextLookup();
// The first lookup, which fills the cache.
void FillTextCacheNow(const TextLookupBench& bench);

}  // namespace bench
