// The hot script vehicle handlers set up for measuring: the plug-in started
// with the script vehicle randomizer and its four side-mission keys, the
// fakes' call log off, and each handler beside the host routine its site
// called before.
#pragma once

#include <cstdint>

#include "host/call_forms.h"
#include "host/host_items.h"
#include "vehicles/vehicle_classes.h"

namespace bench {

using GridRoutine = uint8_t(HOST_PLAIN*)(float x, float y, float z, uint32_t d, uint32_t e);
using ConditionRoutine = uint32_t(HOST_MEMBER*)(void* script, uint32_t result);
using ObjectRoutine = void*(HOST_MEMBER*)(void* object);
using CollectRoutine = uint32_t(HOST_MEMBER*)(void* script, uint32_t a, uint32_t b);

struct VehicleHandlers {
  GridRoutine grid_site, grid_host;
  ConditionRoutine condition_site, condition_host;
  ObjectRoutine object_site, object_host;
  CollectRoutine model_check_site, collect_host;
  void* script;  // named "x"
  void* object;  // its field at 0x3DC set
};

VehicleHandlers PrepareVehicleHandlers();

// Slot 1 of the host's parameters, which the collector leaves as it is: the
// model a model test asks about.
inline void SetTestedModel(int32_t model) {
  host::Var<int32_t>(host::kScriptParameters + 4) = model;
}

// Host-free answers for timing the selection alone: bikes 166, 178, 191 to
// 193 and 198, boats the own boat list, three passengers for 148, 156, 167
// and 217.
extern const VehicleHostAnswers kBenchAnswers;

}  // namespace bench
