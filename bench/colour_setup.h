// The colour handlers the host calls for every display colour and every
// light of every frame, set up for measuring: the plug-in started with
// every colour switch on (static display colours, cycling lights), and the
// host's own routines of the same form beside them.
#pragma once

#include <cstdint>

#include "host/call_forms.h"

namespace bench {

using BuildRoutine = uint8_t*(HOST_MEMBER*)(uint8_t* colour, uint32_t red, uint32_t green,
                                            uint32_t blue, uint32_t alpha);
using LightRoutine = uint32_t(HOST_PLAIN*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                           uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                           uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                           uint32_t);

struct ColourLoop {
  BuildRoutine host_build;  // a fake builder of the routine's form, called directly
  BuildRoutine routine;     // what 0x541570 now jumps to
  LightRoutine host_light;  // the fake 0x5427A0 (recording nothing), called directly
  LightRoutine pickup;      // what the pickup glow site 0x43F8A8 now calls
  uint32_t known_id;        // an identifier the pickup glows have seen
};

// Starts the plug-in; the display's key of (10, 20, 30) is known, and the
// pickup glows have seen `identifiers` identifiers.
ColourLoop PrepareColourLoop(int identifiers);

inline uint32_t CallLight(LightRoutine routine, uint32_t id) {
  return routine(id, 10, 20, 30, 0x3F800000, 0x40000000, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9);
}

}  // namespace bench
