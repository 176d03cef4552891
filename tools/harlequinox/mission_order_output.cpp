#include "mission_order_output.h"

#include "missions/mission_order.h"
#include "missions/mission_state.h"

std::string MissionOrderReport(uint32_t seed, bool json) {
  const MissionTable order = MissionOrderForSeed(seed);
  std::string out;
  if (json) {
    out = "{\n  \"seed\": " + std::to_string(seed) + ",\n  \"order\": {\n";
    for (size_t i = 0; i < order.size(); ++i) {
      out += "    \"" + std::to_string(kFirstOrderedMission + static_cast<int32_t>(i)) +
             "\": " + std::to_string(order[i]) + (i + 1 < order.size() ? ",\n" : "\n");
    }
    out += "  }\n}\n";
    return out;
  }
  out = "seed " + std::to_string(seed) + "\n";
  for (size_t i = 0; i < order.size(); ++i) {
    const int32_t m = kFirstOrderedMission + static_cast<int32_t>(i);
    if (!IsRandomizableMission(m)) continue;
    out += std::to_string(m) + " -> " + std::to_string(order[i]) + "\n";
  }
  return out;
}
