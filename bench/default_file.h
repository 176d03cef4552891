// The default configuration file as the plug-in writes it on Windows.
#pragma once

#include <string>

#include "frame/config.h"

namespace bench {

inline std::string DefaultFileText() { return std::string(DefaultConfigFile); }

}  // namespace bench
