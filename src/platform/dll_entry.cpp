// The library entry of the product. The entry routine only reports success;
// the work is done by the one global object below, which the run-time
// constructs while the loader maps the library.
#include <exception>

#include "plugin/startup.h"

extern "C" int __stdcall DllMain(void*, unsigned long, void*) { return 1; }

namespace {

struct LoadAtAttach {
  LoadAtAttach() noexcept {
    // No exception may leave the global initialisation: the loader's frames
    // cannot carry one, and a failed start must still let the game run.
    try {
      RunLoadSequence();
    } catch (...) {
    }
  }
};

LoadAtAttach Load;

}  // namespace
