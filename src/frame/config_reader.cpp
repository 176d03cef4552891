#include "frame/config_reader.h"

#include <algorithm>
#include <bitset>

constinit GeneralSettings GeneralConfig;
constinit ScriptVehicleSettings ScriptVehicleConfig;
constinit RCVehicleSettings RCVehicleConfig;
constinit ParkedVehicleSettings ParkedVehicleConfig;
constinit TrafficSettings TrafficConfig;
constinit WeaponSettings WeaponConfig;
constinit ColourSettings ColourConfig;
constinit AutosaveSettings AutosaveConfig;
constinit VoiceLineSettings VoiceLineConfig;
constinit PickupSettings PickupConfig;
constinit PlayerSettings PlayerConfig;
constinit PedSettings PedConfig;
constinit CutsceneSettings CutsceneConfig;
constinit MissionSettings MissionConfig;

namespace {

consteval bool NoNameInsideAnother() {
  for (const SettingKey& a : SettingKeys)
    for (const SettingKey& b : SettingKeys)
      if (&a != &b && b.name.find(a.name) != std::string_view::npos) return false;
  return true;
}
// A line offers itself to every key in turn; if one name held another, the
// order of the keys would decide which values a line sets.
static_assert(NoNameInsideAnother());

// The reading order: feature groups, with each derived rule right after the
// keys it watches.
enum class Step : uint8_t {
  kKey,
  kForcedVehicleRule,
  kSlotRule,
  kPickupsSeedRule,
  kMissionSeedRule
};
struct ReadStep {
  Step step;
  uint8_t key = 0;  // index into SettingKeys, for Step::kKey
};

consteval ReadStep K(std::string_view name) {
  for (size_t i = 0; i < SettingKeys.size(); ++i)
    if (SettingKeys[i].name == name) return {Step::kKey, static_cast<uint8_t>(i)};
  throw "no such key";  // not a constant expression: a misspelt name fails the build
}

constexpr ReadStep kReadOrder[] = {
    // general
    K("DisableReplays"),
    K("ModifyCredits"),
    // script vehicles
    K("ScriptVehiclesRandomizer"),
    K("OffroadMissions"),
    K("RCMissions"),
    K("ChopperCheckpoints"),
    K("PizzaBoy"),
    // RC vehicles
    K("RandomizeRCVehicles"),
    K("AllowPlayerToDriveRCVehicles"),
    // parked vehicles
    K("ParkedVehiclesRandomizer"),
    // traffic
    K("TrafficRandomizer"),
    K("RandomizeScriptedCopCars"),
    K("RandomizeRoadblocks"),
    K("EnableCars"),
    K("EnableBikes"),
    K("EnableRC"),
    K("EnableBoats"),
    K("EnableHelis"),
    K("EnableDeadDodo"),
    K("EnableAirTrain"),
    K("ForcedVehicleID"),
    {Step::kForcedVehicleRule},
    // weapons
    K("WeaponRandomizer"),
    K("ReduceMeleeWeapons"),
    K("AllowRocketMissile"),
    K("AllowTearGas"),
    // colours
    K("RandomizeVehicleColours"),
    K("RandomizeHUDColours"),
    K("RainbowHUDColours"),
    K("VibrantStaticHUDColours"),
    K("RandomizeMarkerColours"),
    K("StaticMarkerColours"),
    K("RandomizePickupColours"),
    K("StaticPickupColours"),
    K("RandomizeLazerScopeColour"),
    K("StaticLazerScopeColours"),
    K("RandomizeExplosionColours"),
    K("StaticExplosionColours"),
    // autosave
    K("Autosave"),
    K("Slot"),
    {Step::kSlotRule},
    // voice lines
    K("VoiceLineRandomizer"),
    K("MatchSubtitles"),
    K("LoopPhoneRingtone"),
    // pickups
    K("PickupsRandomizer"),
    K("RandomizePedWeaponDrops"),
    K("EnableWeapons"),
    K("EnableHealth"),
    K("EnableArmour"),
    K("EnableAdrenaline"),
    K("EnableBribes"),
    K("EnableCellphone"),
    K("EnableBriefcase"),
    K("EnableKeycard"),
    K("MoneyInBriefcase"),
    K("PickupsCustomSeed"),
    {Step::kPickupsSeedRule},
    // player
    K("PlayerRandomizer"),
    K("RandomizePlayerOutfits"),
    K("IncludeSpecialModels"),
    K("RandomizeOnFades"),
    // peds
    K("PedRandomizer"),
    K("IncludePlayerModels"),
    K("RandomizeGenericPeds"),
    K("RandomizeCopPeds"),
    // cutscenes
    K("CutsceneRandomizer"),
    // missions
    K("MissionRandomizer"),
    K("MissionCustomSeed"),
    K("ForcedMission"),
    {Step::kMissionSeedRule},
};

consteval bool EveryKeyReadOnce() {
  std::array<int, kSettingCount> seen{};
  for (const ReadStep& s : kReadOrder)
    if (s.step == Step::kKey) ++seen[s.key];
  return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}
static_assert(EveryKeyReadOnce(),
              "a key of SettingKeys is missing from kReadOrder (add K(\"Name\") to its feature "
              "group) or is read twice");

constexpr bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a decimal number at the start of `word`; none when the word
// does not begin with one or the number does not fit in 32 bits.
std::optional<int32_t> LeadingNumber(std::string_view word) {
  size_t i = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) ++i;
  if (i == word.size() || !IsDigit(word[i])) return std::nullopt;
  // The magnitude stops growing past 2^31; leading zeros keep it small.
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t magnitude = 0;
  for (; i < word.size() && IsDigit(word[i]); ++i) {
    magnitude = magnitude * 10 + (word[i] - '0');
    if (magnitude > kLimit) return std::nullopt;
  }
  const int64_t value = negative ? -magnitude : magnitude;
  if (value >= kLimit) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

std::optional<int32_t> FirstNumberWord(std::string_view line) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsWhiteSpace(line[i])) ++i;
    const size_t begin = i;
    while (i < line.size() && !IsWhiteSpace(line[i])) ++i;
    if (i == begin) break;
    if (std::optional<int32_t> value = LeadingNumber(line.substr(begin, i - begin))) return value;
  }
  return std::nullopt;
}

std::string_view QuotedTextValue(std::string_view line) {
  constexpr size_t kSkip = 256;
  const size_t first = line.find('"');
  if (first == std::string_view::npos) return line;
  std::string_view value;
  size_t pos = first + 1;
  while (pos < line.size()) {
    const size_t close = line.find('"', pos);
    if (close == std::string_view::npos) return line.substr(pos);
    value = line.substr(pos, close - pos);
    pos = close + 1;
    // Skip at most kSkip bytes, up to and including the next quote among them.
    const std::string_view skipped = line.substr(pos, kSkip);
    const size_t quote = skipped.find('"');
    pos += quote == std::string_view::npos ? skipped.size() : quote + 1;
  }
  return value;
}

namespace {

// Every key name starts with a capital letter; the keys grouped by it let a
// line be scanned once instead of once per key (start-up runs inside the
// loader lock, and the default file has some 175 lines).
struct KeysByInitial {
  std::array<std::array<uint8_t, kSettingCount>, 26> keys{};
  std::array<uint8_t, 26> count{};
};

consteval KeysByInitial GroupKeysByInitial() {
  KeysByInitial groups;
  for (size_t i = 0; i < SettingKeys.size(); ++i) {
    const char initial = SettingKeys[i].name[0];
    if (initial < 'A' || initial > 'Z') throw "a key name must start with a capital letter";
    const size_t g = static_cast<size_t>(initial - 'A');
    groups.keys[g][groups.count[g]++] = static_cast<uint8_t>(i);
  }
  return groups;
}
constexpr KeysByInitial kKeysByInitial = GroupKeysByInitial();

// The keys whose names occur somewhere in `line`.
std::bitset<kSettingCount> KeysInLine(std::string_view line) {
  std::bitset<kSettingCount> found;
  for (size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (c < 'A' || c > 'Z') continue;
    const size_t g = static_cast<size_t>(c - 'A');
    const std::string_view rest = line.substr(at);
    for (size_t k = 0; k < kKeysByInitial.count[g]; ++k) {
      const uint8_t key = kKeysByInitial.keys[g][k];
      const std::string_view name = SettingKeys[key].name;
      // Most candidates differ in the second byte already.
      if (rest.size() < name.size() || rest[1] != name[1]) continue;
      if (rest.starts_with(name)) found.set(key);
    }
  }
  return found;
}

void ApplyAfterLineRule(Step step) {
  switch (step) {
    case Step::kKey:
      break;
    case Step::kForcedVehicleRule:
      if (TrafficConfig.ForcedVehicleID >= 130 && TrafficConfig.ForcedVehicleID <= 236)
        TrafficConfig.ForcedVehicleSet = true;
      break;
    case Step::kSlotRule:
      if (AutosaveConfig.Slot < kFirstAutosaveSlot || AutosaveConfig.Slot > kLastAutosaveSlot)
        AutosaveConfig.Slot = kLastAutosaveSlot;
      break;
    case Step::kPickupsSeedRule:
      if (!PickupConfig.PickupsCustomSeed.empty()) PickupConfig.PickupsCustomSeedSet = true;
      break;
    case Step::kMissionSeedRule:
      if (!MissionConfig.MissionCustomSeed.empty()) MissionConfig.MissionCustomSeedSet = true;
      break;
  }
}

}  // namespace

int ReadConfigLine(std::string_view line, ConfigObserver* observer, size_t line_number) {
  int matched = 0;
  const std::bitset<kSettingCount> keys_in_line = KeysInLine(line);
  if (keys_in_line.none()) {
    // No key takes a value: only the after-line rules run, and each touches
    // a setting of its own, so their order does not matter here.
    for (const ReadStep& s : kReadOrder)
      if (s.step != Step::kKey) ApplyAfterLineRule(s.step);
    if (observer != nullptr) observer->LineRead(line_number, line, 0);
    return 0;
  }
  // Found once per line, and only if a boolean key asks.
  std::optional<bool> has_true;
  for (const ReadStep& s : kReadOrder) {
    switch (s.step) {
      case Step::kKey: {
        const SettingKey& key = SettingKeys[s.key];
        if (!keys_in_line[s.key]) break;
        ++matched;
        std::optional<int32_t> number;
        switch (key.type) {
          case SettingType::kBoolean:
            if (!has_true) has_true = line.find("true") != std::string_view::npos;
            *key.boolean = *has_true;
            break;
          case SettingType::kInteger:
            number = FirstNumberWord(line);
            if (number) *key.integer = *number;
            break;
          case SettingType::kText:
            key.text->assign(QuotedTextValue(line));
            break;
        }
        if (observer != nullptr) observer->KeyMatched(line_number, line, key, number);
        break;
      }
      default:
        ApplyAfterLineRule(s.step);
        break;
    }
  }
  if (observer != nullptr) observer->LineRead(line_number, line, matched);
  return matched;
}

void ReadConfigText(std::string_view bytes, ConfigObserver* observer) {
  size_t line_number = 0;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (end == std::string_view::npos) {
      bytes = {};
    } else {
      bytes.remove_prefix(end + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
    }
    ReadConfigLine(line, observer, ++line_number);
  }
}

void ResetSettings() {
  GeneralConfig = {};
  ScriptVehicleConfig = {};
  RCVehicleConfig = {};
  ParkedVehicleConfig = {};
  TrafficConfig = {};
  WeaponConfig = {};
  ColourConfig = {};
  AutosaveConfig = {};
  VoiceLineConfig = {};
  PickupConfig = {};
  PlayerConfig = {};
  PedConfig = {};
  CutsceneConfig = {};
  MissionConfig = {};
}
