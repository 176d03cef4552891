// How far a word a player typed is from a name the tool knows, for "did
// you mean" suggestions.
#pragma once

#include <cstddef>
#include <string_view>

// Edit distance (a byte left out, added, changed, or two neighbours swapped
// count one each), ignoring ASCII case (the plug-in does not ignore it,
// which is the point of suggesting the right spelling).
size_t EditDistance(std::string_view a, std::string_view b);

// The same, when only distances up to `limit` matter: limit + 1 stands for
// every greater one, found sooner.
size_t EditDistance(std::string_view a, std::string_view b, size_t limit);
