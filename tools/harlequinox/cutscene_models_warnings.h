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
  std::vector<ConfigWarning> warnings;  // in line order, the first `listed` of them
  size_t unlisted;                      // the warnings beyond those
};

// Reads `bytes` with the plug-in's rules, keeping at most `listed` warnings
// (a file of a million wrong names gives a million).
CutsceneModelsReport ExplainCutsceneModels(std::string bytes, size_t listed);
