// The character handlers set up for measuring: the plug-in started with the
// default file and bench/CutsceneModels.txt (the 74 names in groups), every
// character model ready, a player, and cheap stand-ins for the host
// routines behind the handlers, so that a handler's own cost shows beside a
// direct call of the same routine.
#pragma once

#include <cstdint>

#include "host/call_forms.h"

namespace bench {

using FadeRoutine = uint32_t(HOST_PLAIN*)();
using RequestRoutine = void(HOST_PLAIN*)(int32_t model, int32_t flags);
using ConstructRoutine = void*(HOST_MEMBER*)(void* object, uint32_t a, int32_t b);
using LoadByNameRoutine = void(HOST_PLAIN*)(int32_t slot, const char* name, uint32_t third);

struct CharacterHandlers {
  FadeRoutine fade_site, fade_host;
  RequestRoutine request_site, request_host;
  ConstructRoutine civilian_site, civilian_fix_site, civilian_host;
  ConstructRoutine cop_site, cop_host;
  LoadByNameRoutine special_site, special_host;
  void* object;  // memory a character is constructed in
};

// Writes CutsceneModels.txt into the data folder of a prepared host.
void PlaceBenchCutsceneFile();
CharacterHandlers PrepareCharacterHandlers();

}  // namespace bench
