/*
 * Builds the pickups report as one string, either plain lines or a JSON object, from the global
 * PickupConfig. The candidate list is built first, and the flags for drops, money and a fixed seed
 * hold only when that list is not empty. One random engine, started from the text seed, feeds
 * whichever of the two sequence loops runs, so both forms show the same replacements.
 */
#include "pickups_report.h"

#include <cstdint>
#include <random>
#include <string_view>

#include "frame/random.h"
#include "frame/settings.h"
#include "weapons/pickup_tables.h"

namespace {

// The enabled kinds in candidate order, with their number of entries.
std::string KindSummary(const PickupCandidateList& list) {
  // These must match the results of PickupKindName exactly; kShown below holds the printed word at
  // the same index, so both arrays change together.
  constexpr const char* kKinds[] = {"weapon", "health",    "armour",    "adrenaline",
                                    "bribe",  "cellphone", "briefcase", "keycard"};
  constexpr const char* kShown[] = {"weapons", "health",    "armour",    "adrenaline",
                                    "bribe",   "cellphone", "briefcase", "keycard"};
  std::string text;
  for (size_t k = 0; k < std::size(kKinds); ++k) {
    int n = 0;
    // A model of a kind missing from kKinds adds to no count here, though it is still in the total
    // the report prints.
    for (int32_t m : list.view()) n += std::string_view(PickupKindName(m)) == kKinds[k];
    if (n == 0) continue;
    text += (text.empty() ? "" : ", ") + std::string(kShown[k]) + " " + std::to_string(n);
  }
  return text;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }
const char* Boolean(bool on) { return on ? "true" : "false"; }

}  // namespace

std::string PickupsReport(int count, bool json) {
  const bool feature = PickupConfig.PickupsRandomizer;
  // With the feature off, the empty list alone turns every later flag off.
  const PickupCandidateList candidates =
      feature ? BuildPickupCandidates(PickupConfig) : PickupCandidateList{};
  const bool enabled = candidates.size > 0;
  const bool drops = enabled && PickupConfig.RandomizePedWeaponDrops;
  const bool money = enabled && PickupConfig.MoneyInBriefcase;
  // Being seeded implies a non-empty list, so the loops below never draw from an empty one.
  const bool seeded = enabled && PickupConfig.PickupsCustomSeedSet;
  const uint32_t seed = TextSeed(PickupConfig.PickupsCustomSeed);
  std::mt19937 engine(seed);
  std::string text;
  if (json) {
    text = std::string("{\n  \"enabled\": ") + Boolean(enabled) +
           ",\n  \"drops\": " + Boolean(drops) + ",\n  \"briefcase_money\": " + Boolean(money) +
           ",\n  \"candidates\": [";
    for (size_t i = 0; i < candidates.size; ++i)
      text += (i ? ", " : "") + std::to_string(candidates.models[i]);
    text += "],\n  \"seed\": " + (seeded ? std::to_string(seed) : std::string("null")) +
            ",\n  \"sequence\": [";
    // Without a custom seed, or with count at 0 or below, nothing is drawn and the array stays
    // empty.
    for (int k = 0; seeded && k < count; ++k) {
      const int32_t m = ReplacementPickup(engine, candidates, PickupModelList[0]);
      text += std::string(k ? ",\n" : "\n") + "    {\"model\": " + std::to_string(m) +
              ", \"kind\": \"" + PickupKindName(m) + "\"}";
    }
    text += std::string(seeded ? "\n  " : "") + "]\n}\n";
    return text;
  }
  if (!feature) return "pickups off: PickupsRandomizer is false\n";
  if (!enabled) return "pickups off: no pickup kind is enabled\n";
  text = "pickups on\n";
  text += std::string("drops ") + OnOff(drops) + "\n";
  text += std::string("briefcase money ") + OnOff(money) + "\n";
  text += "candidates " + std::to_string(candidates.size) + ": " + KindSummary(candidates) + "\n";
  if (!seeded) return text + "seed random\n";
  text += "seed " + std::to_string(seed) + "\n";
  for (int k = 1; k <= count; ++k) {
    const int32_t m = ReplacementPickup(engine, candidates, PickupModelList[0]);
    text += std::to_string(k) + " -> " + std::to_string(m) + " " + PickupKindName(m) + "\n";
  }
  return text;
}
