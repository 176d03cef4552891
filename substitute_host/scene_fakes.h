// The host's scene, area and camera routines that the mission code calls,
// as recording fakes of the substitute host.
#pragma once

#include <cstdint>

namespace substitute {

// Recording fakes of the scene, area and camera routines, plain calls
// unless said otherwise; a position passed by address is recorded as the
// bits of the x, y, z it points at. Each returns 0.
constexpr uint32_t kSetAreaRoutine = 0x40DAA0;  // (area or level)
constexpr uint32_t kAreaZeroFirst = 0x567AF0;   // (1)
constexpr uint32_t kAreaZeroSecond = 0x4CE9E0;  // (0)
constexpr uint32_t kSceneClear = 0x4167F0;      // ()
constexpr uint32_t kSceneAt = 0x62A140;         // (position*)
constexpr uint32_t kSceneLoadAt = 0x40A050;     // (position*)
constexpr uint32_t kSceneRequestAt = 0x40AF60;  // (position*)
constexpr uint32_t kLevelLoad = 0x40E260;       // (level)
constexpr uint32_t kSceneStreamAt = 0x40AF30;   // (position*)
constexpr uint32_t kCameraFade = 0x46FBCB;      // member on the camera (1500, 1)
constexpr uint32_t kCamera = 0x7E4688;

}  // namespace substitute
