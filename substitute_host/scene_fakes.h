// The host's scene, area and camera routines that the mission code calls,
// as recording fakes of the substitute host.
#pragma once

#include <cstdint>

#include "missions/mission_host.h"

namespace substitute {

// Recording fakes of the scene, area and camera routines, plain calls
// unless said otherwise; a position passed by address is recorded as the
// bits of the x, y, z it points at. Each returns 0.
using host::kAreaZeroFirst;   // (1)
using host::kAreaZeroSecond;  // (0)
using host::kCamera;
using host::kCameraFade;      // member on the camera (1500, 1)
using host::kLevelLoad;       // (level)
using host::kSceneAt;         // (position*)
using host::kSceneClear;      // ()
using host::kSceneLoadAt;     // (position*)
using host::kSceneRequestAt;  // (position*)
using host::kSceneStreamAt;   // (position*)
using host::kSetAreaRoutine;  // (area or level)

}  // namespace substitute
