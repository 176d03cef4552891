/*
 * Lists, in table order, the traffic settings that are set while TrafficRandomizer is off, each
 * with a message saying it has no effect.
 */
#include "setting_notes.h"

#include "frame/config_reader.h"

std::vector<SettingNote> IdleSettingNotes() {
  std::vector<SettingNote> notes;
  const TrafficSettings& t = TrafficConfig;
  if (t.TrafficRandomizer) return notes;
  // Only traffic reads the kinds it may choose from and the forced vehicle.
  const std::pair<std::string_view, bool> traffic_only[] = {
      {"EnableCars", t.EnableCars},
      {"EnableBikes", t.EnableBikes},
      {"EnableRC", t.EnableRC},
      {"EnableBoats", t.EnableBoats},
      {"EnableHelis", t.EnableHelis},
      {"EnableDeadDodo", t.EnableDeadDodo},
      {"EnableAirTrain", t.EnableAirTrain},
      {"ForcedVehicleID", t.ForcedVehicleSet}};
  // The keys view string literals, so they stay valid in the returned notes after the local array
  // is gone.
  for (const auto& [key, on] : traffic_only)
    if (on)
      notes.push_back(
          {key, "\"" + std::string(key) + "\" has no effect while \"TrafficRandomizer\" is off"});
  return notes;
}
