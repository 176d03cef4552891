// The configuration file "config.cfg" in the data folder "harlequinox/".
#pragma once

#include <string>
#include <string_view>

// The game folder (the main module's folder, ending with its separator)
// followed by "harlequinox/"; empty when the platform cannot give the path.
const std::string& DataFolderPath();
// DataFolderPath() + "config.cfg"; empty when there is no data folder path.
extern constinit std::string ConfigPath;

// Computes ConfigPath (and the data folder path). Part of the load sequence.
void InitConfigPath();
// Reads the configuration once, first thing of start-up.
void ReadConfig();
// Writes DefaultConfigText to ConfigPath with CR LF line ends.
void WriteDefaultConfig();

// The default configuration, with LF line ends and no final line end.
extern const std::string_view DefaultConfigText;
