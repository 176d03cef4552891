// The entry point of one handler target's programs (the libFuzzer program
// and the replay of its seeds): the build names the target as
// HQX_HANDLER_TARGET, the NAME of fuzz/handlers/NAME_fuzz.cpp.
#include <cstddef>
#include <cstdint>

#include "fuzz/handler_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const handler_fuzz::Target& target = handler_fuzz::TargetNamed(HQX_HANDLER_TARGET);
  return handler_fuzz::RunInput(target, data, size);
}
