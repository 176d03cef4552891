// Placeholder until the reader lands.
#include "frame/config.h"

#include "frame/settings.h"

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
constinit std::string ConfigPath;
const std::string_view DefaultConfigText = "";

void InitConfigPath() {}
void ReadConfig() {}
void WriteDefaultConfig() {}
