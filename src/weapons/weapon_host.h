// Host access that only the weapon and pickups randomizers use; their host
// facts are in weapon_routines.h.
#pragma once

#include <cstdint>

#include "host/call_forms.h"
#include "weapons/weapon_routines.h"

namespace host {

// Calls `routine` with ECX = `object` and `object` as its one stack
// argument, and puts the stack pointer back itself afterwards: right for a
// member routine without arguments and for a plain routine with one,
// whichever the routine is.
inline uint32_t CallWithObjectTwice(uint32_t routine, void* object) {
  uint32_t result;
  void* ecx = object;
  asm volatile(
      "movl %%esp, %%esi\n\t"
      "andl $-16, %%esp\n\t"
      "subl $12, %%esp\n\t"
      "pushl %[object]\n\t"
      "call *%[routine]\n\t"
      "movl %%esi, %%esp"
      : "=a"(result), "+c"(ecx)
      : [object] "r"(object), [routine] "r"(routine)
      : "edx", "esi", "memory", "cc");
  return result;
}

}  // namespace host
