/*
 * Turns a seed into the printed mission order, as plain text or JSON, and works out which seed the
 * current settings give a new game. ConfiguredMissionSeed reads the global MissionConfig, so the
 * settings must be loaded before the call. When it returns a seed, that value can go to
 * MissionOrderReport; the notes beside it tell where the game will depart from the printed order.
 */
#include "mission_order_output.h"

#include "frame/random.h"
#include "frame/settings.h"
#include "missions/mission_order.h"
#include "missions/mission_state.h"

std::string MissionOrderReport(uint32_t seed, bool json, std::string_view json_more) {
  const MissionTable order = MissionOrderForSeed(seed);
  std::string out;
  if (json) {
    out = "{\n  \"seed\": " + std::to_string(seed) + ",\n  \"order\": {\n";
    // Slot i holds the replacement for mission kFirstOrderedMission + i, so the key is computed
    // from the index and not stored in the table.
    for (size_t i = 0; i < order.size(); ++i) {
      out += "    \"" + std::to_string(kFirstOrderedMission + static_cast<int32_t>(i)) +
             "\": " + std::to_string(order[i]) + (i + 1 < order.size() ? ",\n" : "\n");
    }
    // The brace that closes "order" takes a comma only when more members follow, so `json_more`
    // must come without a trailing comma or newline.
    out += json_more.empty() ? "  }\n" : "  },\n" + std::string(json_more) + "\n";
    out += "}\n";
    return out;
  }
  out = "seed " + std::to_string(seed) + "\n";
  for (size_t i = 0; i < order.size(); ++i) {
    const int32_t m = kFirstOrderedMission + static_cast<int32_t>(i);
    // Only the text form leaves these missions out; the JSON form above lists every slot.
    if (!IsRandomizableMission(m)) continue;
    out += std::to_string(m) + " -> " + std::to_string(order[i]) + "\n";
  }
  return out;
}

MissionSeedNotes ConfiguredMissionSeed(std::string_view subject) {
  const std::string shown(subject);
  MissionSeedNotes out;
  if (!MissionConfig.MissionCustomSeedSet) {
    out.no_seed = shown +
                  " sets no \"MissionCustomSeed\": every new game gets a random seed, so there is "
                  "no one order to show";
    return out;
  }
  out.seed = TextSeed(MissionConfig.MissionCustomSeed);
  if (!MissionConfig.MissionRandomizer)
    out.notes.push_back(shown +
                        " does not set \"MissionRandomizer = true\": the plug-in launches the "
                        "missions in their own order");
  const int32_t forced = MissionConfig.ForcedMission;
  // Both ends count: 2 and 74 add the note, 1 and 75 do not. The seed is returned either way.
  if (forced >= 2 && forced <= 74)
    out.notes.push_back(shown + " sets \"ForcedMission = " + std::to_string(forced) +
                        "\": every mission below is replaced by mission " + std::to_string(forced) +
                        " instead");
  return out;
}
