// What "harlequinox cutscene-models" finds in a CutsceneModels.txt, for
// the tool's other commands.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "config_warnings.h"

struct CutsceneModelsReport {
  size_t groups;
  size_t names;
  std::vector<ConfigWarning> warnings;  // in line order
};

// Reads `bytes` with the plug-in's rules.
CutsceneModelsReport ExplainCutsceneModels(std::string bytes);
