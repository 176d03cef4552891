/*
 * Stands in for the host's scene, area and camera routines with functions that record the call and
 * return 0. The routine's address is a template parameter, so each placed instance is a function
 * of its own that knows which address to record. One signature can thus serve several host
 * routines.
 */
#include "substitute_host/scene_fakes.h"

#include <bit>

#include "host/call_forms.h"
#include "substitute_host/call_log.h"
#include "substitute_host/fakes.h"
#include "substitute_host/host_image.h"

namespace substitute {

namespace {

template <uint32_t Routine>
uint32_t HOST_PLAIN RecordValue(uint32_t value) {
  RecordHostCall(Routine, nullptr, {value});
  return 0;
}

template <uint32_t Routine>
uint32_t HOST_PLAIN RecordNothing() {
  RecordHostCall(Routine, nullptr, {});
  return 0;
}

template <uint32_t Routine>
uint32_t HOST_PLAIN RecordPosition(const float* p) {
  // A null position is recorded without arguments, which keeps it apart from the origin, recorded
  // as three zero words.
  if (p == nullptr) {
    RecordHostCall(Routine, nullptr, {});
  } else {
    RecordHostCall(Routine, nullptr,
                   {std::bit_cast<uint32_t>(p[0]), std::bit_cast<uint32_t>(p[1]),
                    std::bit_cast<uint32_t>(p[2])});
  }
  return 0;
}

uint32_t HOST_MEMBER CameraFade(void* camera, uint32_t duration, uint32_t direction) {
  RecordHostCall(kCameraFade, camera, {duration, direction});
  return 0;
}

}  // namespace

void LayOutSceneFakes() {
  PlaceRoutine(kSetAreaRoutine, RecordValue<kSetAreaRoutine>);
  PlaceRoutine(kAreaZeroFirst, RecordValue<kAreaZeroFirst>);
  PlaceRoutine(kAreaZeroSecond, RecordValue<kAreaZeroSecond>);
  PlaceRoutine(kSceneClear, RecordNothing<kSceneClear>);
  PlaceRoutine(kSceneAt, RecordPosition<kSceneAt>);
  PlaceRoutine(kSceneLoadAt, RecordPosition<kSceneLoadAt>);
  PlaceRoutine(kSceneRequestAt, RecordPosition<kSceneRequestAt>);
  PlaceRoutine(kLevelLoad, RecordValue<kLevelLoad>);
  PlaceRoutine(kSceneStreamAt, RecordPosition<kSceneStreamAt>);
  PlaceRoutine(kCameraFade, CameraFade);
}

}  // namespace substitute
