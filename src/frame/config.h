// The configuration file "config.cfg" in the data folder "harlequinox/".
#pragma once

#include <string>
#include <string_view>

#include "frame/config_reader.h"

// The game folder (the main module's folder, ending with its separator)
// followed by "harlequinox" and the system's separator, in UTF-8; empty
// when the platform cannot give the whole path, or gives one without a
// folder.
const std::string& DataFolderPath();
// DataFolderPath() + "config.cfg"; empty when there is no data folder path.
extern constinit std::string ConfigPath;

// Computes ConfigPath (and the data folder path), once per process. Part of
// the load sequence.
void InitConfigPath();
// Reads the configuration once, first thing of start-up. Without a data
// folder every setting keeps its initial value; without a file the default
// file is written first. A file larger than kLargestConfigFile is skipped
// and left alone: the settings are those of the default file, as if it were
// not there.
void ReadConfig();
// How reading a whole file ended.
enum class WholeFile {
  kRead,       // its bytes are there
  kNotOpened,  // it cannot be opened (or is not there)
  kTooLarge,   // it holds more than the bound: nothing of it is kept
};
// The whole file's bytes, appended to `bytes`, when it holds at most
// `limit` bytes (file_limits.h). A read error keeps the complete lines read
// before it, as reading line by line would. The file is closed even when
// memory runs out.
WholeFile ReadWholeFile(const char* path, size_t limit, std::string& bytes);
// Writes DefaultConfigFile (the default text with CR LF line ends) to
// ConfigPath.
void WriteDefaultConfig();
