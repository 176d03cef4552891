// The most bytes read of each of the players' files, shared by the plug-in,
// which skips a larger file, and the companion tool, whose doctor names it
// as too large: far more than any real file of the kind, so that a wrong
// file in its place (a disk image, a renamed video) costs neither the
// game's start nor all its memory.
#pragma once

#include <cstddef>

inline constexpr size_t kLargestConfigFile = size_t{16} << 20;          // config.cfg
inline constexpr size_t kLargestCutsceneModelsFile = size_t{64} << 20;  // CutsceneModels.txt
