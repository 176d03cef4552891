// A shared host header: the facts below are typed here first.
#pragma once

#include <cstdint>

namespace host {

constexpr uint32_t kRequestModel = 0x40E310;  // plain (model, flags)
constexpr uint32_t kPedInVehicle = 0x3AC;     // byte of a CPed

}  // namespace host
