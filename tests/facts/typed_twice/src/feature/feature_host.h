// A feature's host header that types a shared routine again.
#pragma once

#include <cstdint>

namespace host {

constexpr uint32_t kLoadModel = 0x40E310;
constexpr uint32_t kFeatureRoutine = 0x4A0000;  // only this feature calls it

}  // namespace host
