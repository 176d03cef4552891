// Reading "config.cfg": the keys, the reading rules and the default text.
//
// Nothing here touches the host or the file system, so the companion tool
// reads a file with exactly the rules the plug-in uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/settings.h"

enum class SettingType : uint8_t { kBoolean, kInteger, kText };

// What a setting changes. The game's decisions (which mission, vehicle,
// character, weapon, pickup or line comes next) are the same for every racer
// who shares the settings; the looks, the credits and the autosave are each
// player's own. A feature's switch turns it on by itself; an option tunes a
// feature that another switch turns on.
enum class SettingUse : uint8_t {
  kFeature,     // a switch of a feature that changes the game's decisions
  kOption,      // tunes one of those
  kOwnFeature,  // a switch of a feature of the player's own
  kOwnOption,   // tunes one of those
};

// The sections of the settings page, in the order the page shows them; a
// section shows its keys in table order.
enum class SettingGroup : uint8_t {
  kMissions,
  kScriptVehicles,
  kVehicles,
  kCharacters,
  kWeapons,
  kPickups,
  kColours,
  kVoiceLines,
  kAutosave,
  kReplaysAndCredits,
};
// Each section's title, in the order of SettingGroup.
inline constexpr std::array<std::string_view, 10> SettingGroupTitles = {
    "The mission randomizer",
    "Vehicles from mission scripts",
    "Vehicles",
    "The character randomizers",
    "Weapons",
    "Pickups",
    "Colours",
    "Voice lines and subtitles",
    "The autosave",
    "Replays and credits",
};
static_assert(SettingGroupTitles.size() == size_t(SettingGroup::kReplaysAndCredits) + 1);

// One key of the file and the setting it sets. Exactly one of the three
// pointers is set, the one of `type`.
struct SettingKey {
  std::string_view name;
  SettingType type;
  SettingUse use;
  SettingGroup group;  // the page's section that shows it
  bool* boolean = nullptr;
  int32_t* integer = nullptr;
  std::string* text = nullptr;
};

// Whether `key` changes the game's decisions rather than what is the
// player's own.
constexpr bool ChangesPlay(const SettingKey& key) {
  return key.use == SettingUse::kFeature || key.use == SettingUse::kOption;
}
// Whether `key` is a switch that turns a feature on by itself.
constexpr bool IsFeatureSwitch(const SettingKey& key) {
  return key.type == SettingType::kBoolean &&
         (key.use == SettingUse::kFeature || key.use == SettingUse::kOwnFeature);
}

consteval SettingKey SwitchKey(std::string_view name, bool* value, SettingUse use,
                               SettingGroup group) {
  return {
      .name = name, .type = SettingType::kBoolean, .use = use, .group = group, .boolean = value};
}
consteval SettingKey NumberKey(std::string_view name, int32_t* value, SettingUse use,
                               SettingGroup group) {
  return {
      .name = name, .type = SettingType::kInteger, .use = use, .group = group, .integer = value};
}
consteval SettingKey TextKey(std::string_view name, std::string* value, SettingUse use,
                             SettingGroup group) {
  return {.name = name, .type = SettingType::kText, .use = use, .group = group, .text = value};
}

// Every key, in the order of the settings table (the order the tool prints
// them in). Reading goes by feature group instead; the two orders give the
// same result because no key name is a substring of another. Every count
// and list of settings elsewhere follows from this table.
inline constexpr std::array SettingKeys = std::to_array<SettingKey>({
    SwitchKey("DisableReplays", &GeneralConfig.DisableReplays, SettingUse::kFeature,
              SettingGroup::kReplaysAndCredits),
    SwitchKey("ModifyCredits", &GeneralConfig.ModifyCredits, SettingUse::kOwnFeature,
              SettingGroup::kReplaysAndCredits),
    SwitchKey("ScriptVehiclesRandomizer", &ScriptVehicleConfig.ScriptVehiclesRandomizer,
              SettingUse::kFeature, SettingGroup::kScriptVehicles),
    SwitchKey("OffroadMissions", &ScriptVehicleConfig.OffroadMissions, SettingUse::kOption,
              SettingGroup::kScriptVehicles),
    SwitchKey("RCMissions", &ScriptVehicleConfig.RCMissions, SettingUse::kOption,
              SettingGroup::kScriptVehicles),
    SwitchKey("ChopperCheckpoints", &ScriptVehicleConfig.ChopperCheckpoints, SettingUse::kOption,
              SettingGroup::kScriptVehicles),
    SwitchKey("PizzaBoy", &ScriptVehicleConfig.PizzaBoy, SettingUse::kOption,
              SettingGroup::kScriptVehicles),
    SwitchKey("RandomizeRCVehicles", &RCVehicleConfig.RandomizeRCVehicles, SettingUse::kFeature,
              SettingGroup::kVehicles),
    SwitchKey("AllowPlayerToDriveRCVehicles", &RCVehicleConfig.AllowPlayerToDriveRCVehicles,
              SettingUse::kFeature, SettingGroup::kVehicles),
    SwitchKey("ParkedVehiclesRandomizer", &ParkedVehicleConfig.ParkedVehiclesRandomizer,
              SettingUse::kFeature, SettingGroup::kVehicles),
    SwitchKey("RandomizeVehicleColours", &ColourConfig.RandomizeVehicleColours,
              SettingUse::kOwnFeature, SettingGroup::kColours),
    SwitchKey("RandomizeHUDColours", &ColourConfig.RandomizeHUDColours, SettingUse::kOwnFeature,
              SettingGroup::kColours),
    SwitchKey("VibrantStaticHUDColours", &ColourConfig.VibrantStaticHUDColours,
              SettingUse::kOwnOption, SettingGroup::kColours),
    SwitchKey("RainbowHUDColours", &ColourConfig.RainbowHUDColours, SettingUse::kOwnOption,
              SettingGroup::kColours),
    SwitchKey("RandomizeMarkerColours", &ColourConfig.RandomizeMarkerColours,
              SettingUse::kOwnFeature, SettingGroup::kColours),
    SwitchKey("StaticMarkerColours", &ColourConfig.StaticMarkerColours, SettingUse::kOwnOption,
              SettingGroup::kColours),
    SwitchKey("RandomizePickupColours", &ColourConfig.RandomizePickupColours,
              SettingUse::kOwnFeature, SettingGroup::kColours),
    SwitchKey("StaticPickupColours", &ColourConfig.StaticPickupColours, SettingUse::kOwnOption,
              SettingGroup::kColours),
    SwitchKey("RandomizeLazerScopeColour", &ColourConfig.RandomizeLazerScopeColour,
              SettingUse::kOwnFeature, SettingGroup::kColours),
    SwitchKey("StaticLazerScopeColours", &ColourConfig.StaticLazerScopeColours,
              SettingUse::kOwnOption, SettingGroup::kColours),
    SwitchKey("RandomizeExplosionColours", &ColourConfig.RandomizeExplosionColours,
              SettingUse::kOwnFeature, SettingGroup::kColours),
    SwitchKey("StaticExplosionColours", &ColourConfig.StaticExplosionColours,
              SettingUse::kOwnOption, SettingGroup::kColours),
    SwitchKey("TrafficRandomizer", &TrafficConfig.TrafficRandomizer, SettingUse::kFeature,
              SettingGroup::kVehicles),
    SwitchKey("RandomizeScriptedCopCars", &TrafficConfig.RandomizeScriptedCopCars,
              SettingUse::kOption, SettingGroup::kVehicles),
    SwitchKey("RandomizeRoadblocks", &TrafficConfig.RandomizeRoadblocks, SettingUse::kOption,
              SettingGroup::kVehicles),
    SwitchKey("EnableCars", &TrafficConfig.EnableCars, SettingUse::kOption,
              SettingGroup::kVehicles),
    SwitchKey("EnableBikes", &TrafficConfig.EnableBikes, SettingUse::kOption,
              SettingGroup::kVehicles),
    SwitchKey("EnableRC", &TrafficConfig.EnableRC, SettingUse::kOption, SettingGroup::kVehicles),
    SwitchKey("EnableBoats", &TrafficConfig.EnableBoats, SettingUse::kOption,
              SettingGroup::kVehicles),
    SwitchKey("EnableHelis", &TrafficConfig.EnableHelis, SettingUse::kOption,
              SettingGroup::kVehicles),
    SwitchKey("EnableDeadDodo", &TrafficConfig.EnableDeadDodo, SettingUse::kOption,
              SettingGroup::kVehicles),
    SwitchKey("EnableAirTrain", &TrafficConfig.EnableAirTrain, SettingUse::kOption,
              SettingGroup::kVehicles),
    NumberKey("ForcedVehicleID", &TrafficConfig.ForcedVehicleID, SettingUse::kOption,
              SettingGroup::kVehicles),
    SwitchKey("WeaponRandomizer", &WeaponConfig.WeaponRandomizer, SettingUse::kFeature,
              SettingGroup::kWeapons),
    SwitchKey("ReduceMeleeWeapons", &WeaponConfig.ReduceMeleeWeapons, SettingUse::kOption,
              SettingGroup::kWeapons),
    SwitchKey("AllowRocketMissile", &WeaponConfig.AllowRocketMissile, SettingUse::kOption,
              SettingGroup::kWeapons),
    SwitchKey("AllowTearGas", &WeaponConfig.AllowTearGas, SettingUse::kOption,
              SettingGroup::kWeapons),
    SwitchKey("PickupsRandomizer", &PickupConfig.PickupsRandomizer, SettingUse::kFeature,
              SettingGroup::kPickups),
    SwitchKey("RandomizePedWeaponDrops", &PickupConfig.RandomizePedWeaponDrops, SettingUse::kOption,
              SettingGroup::kPickups),
    SwitchKey("EnableWeapons", &PickupConfig.EnableWeapons, SettingUse::kOption,
              SettingGroup::kPickups),
    SwitchKey("EnableHealth", &PickupConfig.EnableHealth, SettingUse::kOption,
              SettingGroup::kPickups),
    SwitchKey("EnableArmour", &PickupConfig.EnableArmour, SettingUse::kOption,
              SettingGroup::kPickups),
    SwitchKey("EnableAdrenaline", &PickupConfig.EnableAdrenaline, SettingUse::kOption,
              SettingGroup::kPickups),
    SwitchKey("EnableBribes", &PickupConfig.EnableBribes, SettingUse::kOption,
              SettingGroup::kPickups),
    SwitchKey("EnableCellphone", &PickupConfig.EnableCellphone, SettingUse::kOption,
              SettingGroup::kPickups),
    SwitchKey("EnableBriefcase", &PickupConfig.EnableBriefcase, SettingUse::kOption,
              SettingGroup::kPickups),
    SwitchKey("EnableKeycard", &PickupConfig.EnableKeycard, SettingUse::kOption,
              SettingGroup::kPickups),
    SwitchKey("MoneyInBriefcase", &PickupConfig.MoneyInBriefcase, SettingUse::kOption,
              SettingGroup::kPickups),
    TextKey("PickupsCustomSeed", &PickupConfig.PickupsCustomSeed, SettingUse::kOption,
            SettingGroup::kPickups),
    SwitchKey("PlayerRandomizer", &PlayerConfig.PlayerRandomizer, SettingUse::kFeature,
              SettingGroup::kCharacters),
    SwitchKey("RandomizePlayerOutfits", &PlayerConfig.RandomizePlayerOutfits, SettingUse::kOption,
              SettingGroup::kCharacters),
    SwitchKey("IncludeSpecialModels", &PlayerConfig.IncludeSpecialModels, SettingUse::kOption,
              SettingGroup::kCharacters),
    SwitchKey("RandomizeOnFades", &PlayerConfig.RandomizeOnFades, SettingUse::kOption,
              SettingGroup::kCharacters),
    SwitchKey("PedRandomizer", &PedConfig.PedRandomizer, SettingUse::kFeature,
              SettingGroup::kCharacters),
    SwitchKey("IncludePlayerModels", &PedConfig.IncludePlayerModels, SettingUse::kOption,
              SettingGroup::kCharacters),
    SwitchKey("RandomizeGenericPeds", &PedConfig.RandomizeGenericPeds, SettingUse::kOption,
              SettingGroup::kCharacters),
    SwitchKey("RandomizeCopPeds", &PedConfig.RandomizeCopPeds, SettingUse::kOption,
              SettingGroup::kCharacters),
    SwitchKey("MissionRandomizer", &MissionConfig.MissionRandomizer, SettingUse::kFeature,
              SettingGroup::kMissions),
    TextKey("MissionCustomSeed", &MissionConfig.MissionCustomSeed, SettingUse::kOption,
            SettingGroup::kMissions),
    NumberKey("ForcedMission", &MissionConfig.ForcedMission, SettingUse::kOption,
              SettingGroup::kMissions),
    SwitchKey("CutsceneRandomizer", &CutsceneConfig.CutsceneRandomizer, SettingUse::kFeature,
              SettingGroup::kCharacters),
    SwitchKey("VoiceLineRandomizer", &VoiceLineConfig.VoiceLineRandomizer, SettingUse::kFeature,
              SettingGroup::kVoiceLines),
    SwitchKey("MatchSubtitles", &VoiceLineConfig.MatchSubtitles, SettingUse::kOption,
              SettingGroup::kVoiceLines),
    SwitchKey("LoopPhoneRingtone", &VoiceLineConfig.LoopPhoneRingtone, SettingUse::kOption,
              SettingGroup::kVoiceLines),
    SwitchKey("Autosave", &AutosaveConfig.Autosave, SettingUse::kOwnFeature,
              SettingGroup::kAutosave),
    NumberKey("Slot", &AutosaveConfig.Slot, SettingUse::kOwnOption, SettingGroup::kAutosave),
});

constexpr size_t kSettingCount = SettingKeys.size();

// Every section of the page shows at least one key (every key names its
// section in its row, so none is left without one).
constexpr bool EverySettingGroupHasAKey() {
  for (size_t g = 0; g < SettingGroupTitles.size(); ++g) {
    bool found = false;
    for (const SettingKey& key : SettingKeys) found |= size_t(key.group) == g;
    if (!found) return false;
  }
  for (const SettingKey& key : SettingKeys)
    if (size_t(key.group) >= SettingGroupTitles.size()) return false;
  return true;
}
static_assert(EverySettingGroupHasAKey(), "a section of the page has no key, or a key no section");

constexpr size_t CountOfType(SettingType type) {
  size_t n = 0;
  for (const SettingKey& key : SettingKeys) n += key.type == type;
  return n;
}
constexpr size_t kBooleanSettingCount = CountOfType(SettingType::kBoolean);
constexpr size_t kIntegerSettingCount = CountOfType(SettingType::kInteger);
constexpr size_t kTextSettingCount = CountOfType(SettingType::kText);

// A value the reader derives from a key's values over the whole file, not
// from its last line alone.
struct DerivedSetting {
  std::string_view name;
  bool* value;
  std::string_view key;  // the key whose values drive it
};
inline constexpr std::array DerivedSettings = std::to_array<DerivedSetting>({
    {"ForcedVehicleSet", &TrafficConfig.ForcedVehicleSet, "ForcedVehicleID"},
    {"MissionCustomSeedSet", &MissionConfig.MissionCustomSeedSet, "MissionCustomSeed"},
    {"PickupsCustomSeedSet", &PickupConfig.PickupsCustomSeedSet, "PickupsCustomSeed"},
});
constexpr size_t kDerivedSettingCount = DerivedSettings.size();

// Told about each line as it is read, so that the tool can explain a file;
// the plug-in reads without one.
class ConfigObserver {
 public:
  // `line` (numbered from 1) names `key`. For an integer key, `number` is the
  // value the line yields, none when the setting stays as it was.
  virtual void KeyMatched(size_t line_number, std::string_view line, const SettingKey& key,
                          std::optional<int32_t> number) = 0;
  // Every rule has seen `line`; `keys_matched` keys took a value from it.
  virtual void LineRead(size_t line_number, std::string_view line, int keys_matched) = 0;

 protected:
  ~ConfigObserver() = default;
};

// Reads a whole file's bytes, line by line: a line ends at a line feed, a
// carriage return right before it is not part of the line, and a last line
// without a line feed counts. Any bytes are fine (NUL, binary, very long
// lines). May throw std::bad_alloc while storing a text value.
void ReadConfigText(std::string_view bytes, ConfigObserver* observer = nullptr);

// Offers one line to every setting, then applies the after-line rules.
// Returns the number of keys the line names.
int ReadConfigLine(std::string_view line, ConfigObserver* observer = nullptr,
                   size_t line_number = 0);

// The integer rule: the first white-space separated word that begins with an
// optionally signed decimal number fitting in 32 bits; none if no word does.
std::optional<int32_t> FirstNumberWord(std::string_view line);

// The text rule's value: the whole line when it has no double quote,
// otherwise the last odd-numbered quoted piece (with the 256-byte skip after
// each piece). A view into `line`.
std::string_view QuotedTextValue(std::string_view line);

// Every setting back to its initial value (booleans false, texts empty,
// "Slot" 8, other integers 0; derived settings false).
void ResetSettings();

// The default file, with LF line ends and no final line end. The
// text begins on the line after the opening delimiter; substr(1) drops that
// line feed.
inline constexpr std::string_view DefaultConfigText = std::string_view(R"cfg(
# Palmshore Harlequinox Configuration #

###########################################
# General Configuration

DisableReplays = false
ModifyCredits = true

###########################################
# Script Vehicles Randomizer
ScriptVehiclesRandomizer = true

# Allow certain side missions to be activated by any vehicle

OffroadMissions = true # (Trial by Dirt (bikes only), Test Track (cars only), PCJ Playground, Cone Crazy)
RCMissions = true # (RC Raider Pickup, RC Bandit Race, RC Baron Race)
ChopperCheckpoints = true # (Will only be activated by helicopters)
PizzaBoy = true # (Activate and use any vehicle for pizza boy)

###########################################
# RC Vehicles Randomizer
RandomizeRCVehicles = true

# Experimental - this feature may cause crashes, softlocks or possibly lag
# It is currently known that you are unable to re-enter RC vehicles once exited

AllowPlayerToDriveRCVehicles = false

###########################################
# Parked Vehicles Randomizer
ParkedVehiclesRandomizer = true

###########################################
# Colour Randomizer

# Vehicles
RandomizeVehicleColours = true

# HUD
RandomizeHUDColours = true
VibrantStaticHUDColours = false
RainbowHUDColours = false

# Markers
RandomizeMarkerColours = true
StaticMarkerColours = false

# Pickups
RandomizePickupColours = true
StaticPickupColours = false

# Lazer Scope
RandomizeLazerScopeColour = true
StaticLazerScopeColours = false

# Explosions
RandomizeExplosionColours = true
StaticExplosionColours = false

###########################################
# Traffic Randomizer
TrafficRandomizer = true

# Randomizes police vehicles which intercept you on some roads
RandomizeScriptedCopCars = true

RandomizeRoadblocks = true

# Vehicle types allowed to spawn in traffic
EnableCars = true
EnableBikes = true
EnableRC = true
EnableBoats = true
EnableHelis = true

# Additional vehicles
EnableDeadDodo = true
EnableAirTrain = true

# Force a vehicle with its ID, set to an invalid value to disable
ForcedVehicleID = 0

###########################################
# Weapon Randomizer
WeaponRandomizer = true

# Randomizes the weapons differently to reduce the chances of peds being given melee weapons

ReduceMeleeWeapons = false

# Allows peds to be given the missile - WARNING: When dropped this flashes heavily, may effect certain
# people with epilepsy or sensitivity - may also cause game crashes

AllowRocketMissile = false

# Tear gas can sometimes cause lag when used by peds
AllowTearGas = true

###########################################
# Pickups Randomizer

# Randomizes weapons, health, armour, adrenaline, bribe stars and mission pickups
# This feature is safe to use, though pickups are saved to the save file
 
PickupsRandomizer = true

# Randomizes the weapons dropped by dead peds
RandomizePedWeaponDrops = true

# Allowed pickup types
EnableWeapons = true
EnableHealth = true
EnableArmour = true
EnableAdrenaline = true
EnableBribes = true
EnableCellphone = true
EnableBriefcase = true
EnableKeycard = true

# Randomize a small amount of money given by a briefcase pickup
MoneyInBriefcase = true

# Enter your own seed - if empty, the seed will be random
PickupsCustomSeed = ""

###########################################
# Player Randomizer
PlayerRandomizer = true

RandomizePlayerOutfits = true
IncludeSpecialModels = true

RandomizeOnFades = true

###########################################
# Ped Randomizer
PedRandomizer = true

# Special models will also be able to become player models
IncludePlayerModels = true

# Randomizes generic peds on the streets, in vehicles and some missions
RandomizeGenericPeds = true

# Randomizes cops on the streets, in vehicles and at roadblocks
RandomizeCopPeds = true

###########################################
# Mission Randomizer
MissionRandomizer = true

# Enter your own seed - if empty, the seed will be random
MissionCustomSeed = ""

# Force a specific mission
ForcedMission = 0

###########################################
# Cutscene Randomizer
CutsceneRandomizer = true

###########################################
# Voice Line Randomizer
VoiceLineRandomizer = true

# Matches the subtitles to the randomized voice line
MatchSubtitles = true

# Phonecall ringtones will loop the same sound over being re-randomized
LoopPhoneRingtone = true

###########################################
# Autosave
Autosave = true
Slot = 8)cfg")
                                                          .substr(1);

namespace config_text_checks {
constexpr size_t CountLineFeeds(std::string_view text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}
constexpr std::string_view Line(std::string_view text, size_t number) {
  for (; number > 1; --number) text.remove_prefix(text.find('\n') + 1);
  return text.substr(0, text.find('\n'));
}
// An editor that strips trailing blanks, or a checkout with CR LF, would
// change the text silently; these catch it.
// A new setting's lines may go anywhere (tests/unit/config_reader_test.cpp
// holds the text's size and checksum).
static_assert(DefaultConfigText.find('\r') == std::string_view::npos);
static_assert(DefaultConfigText.find("\n \n") != std::string_view::npos);  // a line of one blank
static_assert(Line(DefaultConfigText, 1) == "# Palmshore Harlequinox Configuration #");
static_assert(!DefaultConfigText.ends_with('\n'), "the default text has no final line end");
}  // namespace config_text_checks

// Every config.cfg the project writes (the plug-in's default file, the
// tool's default-config and unshare, the settings page's Save) ends its
// lines as the shipped file does: CR LF, as Windows editors expect, and no
// line end after the last line. `text` has LF line ends; each gets its CR.
inline std::string WithFileLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size() + config_text_checks::CountLineFeeds(text));
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The default file's bytes as they are written, built at compile time so
// that the plug-in writes them in one piece and nothing runs at load.
inline constexpr auto kDefaultConfigFileBytes = [] {
  std::array<char, DefaultConfigText.size() + config_text_checks::CountLineFeeds(DefaultConfigText)>
      out{};
  size_t n = 0;
  for (char c : DefaultConfigText) {
    if (c == '\n') out[n++] = '\r';
    out[n++] = c;
  }
  return out;
}();
inline constexpr std::string_view DefaultConfigFile(kDefaultConfigFileBytes.data(),
                                                    kDefaultConfigFileBytes.size());
static_assert(!DefaultConfigFile.ends_with('\n'));
