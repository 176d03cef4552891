// The per-character RC handlers and the traffic model choice, set up for
// measuring: the plug-in started with every key of these randomizers on,
// cheap stand-ins for the host routines the handlers end in (the recording
// fakes would measure the log), two characters, and the loaded vehicle list.
#pragma once

#include <cstdint>

#include "frame/settings.h"
#include "host/call_forms.h"

namespace bench {

using PedRoutine = uint32_t(HOST_MEMBER*)(void* ped);
using ChoiceRoutine = int32_t(HOST_PLAIN*)();

// A handler at its site, and the host routine that the site called before.
struct PedSite {
  PedRoutine handler;
  PedRoutine host;
};

struct WorldVehicleLoop {
  PedSite state;         // RCStateCall at 0x4D7ACF, host 0x518250
  PedSite driver;        // RCDriverCall at 0x4D7AB2, host 0x517BA0
  PedSite leave;         // RCLeaveCall at 0x4D7AD8, host 0x516960
  void* on_foot;         // a character without a vehicle
  void* in_car;          // a character in an ordinary car
  ChoiceRoutine choice;  // TrafficModelChoice at 0x426FA6
};

WorldVehicleLoop PrepareWorldVehicleLoop();

// The host's loaded vehicles: one model traffic accepts (150), or one it
// never takes (165), so that every choice makes its 21 draws.
void LoadAcceptableVehicle();
void LoadRejectedVehicle();
// Twelve loaded models, six helicopters and six boats, while traffic takes
// cars only (as at the harbour with only cars enabled): none is
// acceptable, and each of the 21 draws picks from the twelve. Until the
// returned guard ends, the other vehicle kinds are switched off.
struct CarsOnlyTraffic {
  CarsOnlyTraffic();
  ~CarsOnlyTraffic();
  CarsOnlyTraffic(const CarsOnlyTraffic&) = delete;
  CarsOnlyTraffic& operator=(const CarsOnlyTraffic&) = delete;
  TrafficSettings saved;
};
void LoadTwelveRejectedVehicles();

}  // namespace bench
