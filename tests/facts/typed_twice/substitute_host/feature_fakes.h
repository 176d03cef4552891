// A fakes header: a field and a routine typed again, and values of its own.
#pragma once

#include <cstdint>

namespace substitute {

constexpr uint32_t kPedInVehicle = 0x3AC;
constexpr uint32_t kFeatureRoutine = 0x4A0000;
constexpr uint32_t kFeatureResult = 0x5A7E0001;  // a fake's result, not a host fact
// An address the plug-in does not know: a trap of the fake's own.
constexpr uint32_t kTrap = 0x63FF40;
using host::kRequestModel;

}  // namespace substitute
