// The settings of config.cfg, grouped by the feature that uses them.
//
// Every value starts at its initial state (booleans false, texts empty,
// "Slot" 8, other integers 0), is set once by ReadConfig during start-up and
// is only read afterwards. Member names are the keys as they appear in the
// file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct GeneralSettings {
  bool DisableReplays = false;
  bool ModifyCredits = false;
};

struct ScriptVehicleSettings {
  bool ScriptVehiclesRandomizer = false;
  bool OffroadMissions = false;
  bool RCMissions = false;
  bool ChopperCheckpoints = false;
  bool PizzaBoy = false;
};

struct RCVehicleSettings {
  bool RandomizeRCVehicles = false;
  bool AllowPlayerToDriveRCVehicles = false;
};

struct ParkedVehicleSettings {
  bool ParkedVehiclesRandomizer = false;
};

// The traffic settings form one record, in this order.
struct TrafficSettings {
  bool TrafficRandomizer = false;
  bool RandomizeScriptedCopCars = false;
  bool RandomizeRoadblocks = false;
  bool EnableDeadDodo = false;
  bool EnableAirTrain = false;
  bool EnableCars = false;
  bool EnableBikes = false;
  bool EnableRC = false;
  bool EnableBoats = false;
  bool EnableHelis = false;
  bool ForcedVehicleSet = false;  // derived: "ForcedVehicleID" was once 130..236
  int32_t ForcedVehicleID = 0;
};
static_assert(offsetof(TrafficSettings, ForcedVehicleSet) == 10);
static_assert(offsetof(TrafficSettings, ForcedVehicleID) == 12);

struct WeaponSettings {
  bool WeaponRandomizer = false;
  bool ReduceMeleeWeapons = false;
  bool AllowRocketMissile = false;
  bool AllowTearGas = false;
};

struct ColourSettings {
  bool RandomizeVehicleColours = false;
  bool RandomizeHUDColours = false;
  bool VibrantStaticHUDColours = false;
  bool RainbowHUDColours = false;
  bool RandomizeMarkerColours = false;
  bool StaticMarkerColours = false;
  bool RandomizePickupColours = false;
  bool StaticPickupColours = false;
  bool RandomizeLazerScopeColour = false;
  bool StaticLazerScopeColours = false;
  bool RandomizeExplosionColours = false;
  bool StaticExplosionColours = false;
};

// The save slots "Slot" may name; the reader keeps it within them.
inline constexpr int32_t kFirstAutosaveSlot = 1;
inline constexpr int32_t kLastAutosaveSlot = 8;

struct AutosaveSettings {
  bool Autosave = false;
  int32_t Slot = kLastAutosaveSlot;  // kept within kFirstAutosaveSlot..kLastAutosaveSlot
};

struct VoiceLineSettings {
  bool VoiceLineRandomizer = false;
  bool MatchSubtitles = false;
  bool LoopPhoneRingtone = false;
};

struct PickupSettings {
  bool PickupsRandomizer = false;
  bool RandomizePedWeaponDrops = false;
  bool EnableWeapons = false;
  bool EnableHealth = false;
  bool EnableArmour = false;
  bool EnableAdrenaline = false;
  bool EnableBribes = false;
  bool EnableCellphone = false;
  bool EnableBriefcase = false;
  bool EnableKeycard = false;
  bool MoneyInBriefcase = false;
  std::string PickupsCustomSeed;
  bool PickupsCustomSeedSet = false;  // derived: the text was once not empty
};

struct PlayerSettings {
  bool PlayerRandomizer = false;
  bool RandomizePlayerOutfits = false;
  bool IncludeSpecialModels = false;
  bool RandomizeOnFades = false;
};

struct PedSettings {
  bool PedRandomizer = false;
  bool IncludePlayerModels = false;
  bool RandomizeGenericPeds = false;
  bool RandomizeCopPeds = false;
};

struct CutsceneSettings {
  bool CutsceneRandomizer = false;
};

struct MissionSettings {
  bool MissionRandomizer = false;
  std::string MissionCustomSeed;
  int32_t ForcedMission = 0;
  bool MissionCustomSeedSet = false;  // derived: the text was once not empty
};

extern constinit GeneralSettings GeneralConfig;
extern constinit ScriptVehicleSettings ScriptVehicleConfig;
extern constinit RCVehicleSettings RCVehicleConfig;
extern constinit ParkedVehicleSettings ParkedVehicleConfig;
extern constinit TrafficSettings TrafficConfig;
extern constinit WeaponSettings WeaponConfig;
extern constinit ColourSettings ColourConfig;
extern constinit AutosaveSettings AutosaveConfig;
extern constinit VoiceLineSettings VoiceLineConfig;
extern constinit PickupSettings PickupConfig;
extern constinit PlayerSettings PlayerConfig;
extern constinit PedSettings PedConfig;
extern constinit CutsceneSettings CutsceneConfig;
extern constinit MissionSettings MissionConfig;
