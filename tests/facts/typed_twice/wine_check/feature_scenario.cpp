// A scenario that names the routine in a comment only:
// constexpr uint32_t kRequestModel = 0x40E310;
#include "src/feature/feature_host.h"

namespace {

constexpr uint32_t kLoadModel = host::kRequestModel;

}  // namespace
