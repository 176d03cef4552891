// How far a word a player typed is from a name the tool knows, for "did
// you mean" suggestions.
#pragma once

#include <cstddef>
#include <string_view>

// Edit distance, ignoring ASCII case (the plug-in does not ignore it, which
// is the point of suggesting the right spelling).
size_t EditDistance(std::string_view a, std::string_view b);
