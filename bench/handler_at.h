// What the benchmarks' set-ups look up after the start-up: the handler a
// patched site now reaches and the host routine (or its fake) beside it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "frame/patching.h"
#include "substitute_host/host_image.h"

namespace bench {

// The handler that the CALL or JMP at host address `site` reaches, as a
// function of type F. Stops the program when it still leads into the host's
// image: the figures would be the host's own.
template <typename F>
F HandlerAt(uint32_t site) {
  const uintptr_t target = substitute::RelativeTarget(HostAddress(site));
  if (substitute::InHostImage(target)) std::abort();
  return reinterpret_cast<F>(target);
}

// The host routine at host address `routine`, as a function of type F.
template <typename F>
F HostRoutineAt(uint32_t routine) {
  return reinterpret_cast<F>(uintptr_t{routine});
}

}  // namespace bench
