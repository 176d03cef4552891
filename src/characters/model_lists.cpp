/*
 * Fills the two candidate lists from the fixed name arrays and draws from them by position; each
 * build clears its list first, so running it again replaces the names.
 */
#include "characters/model_lists.h"

#include <algorithm>

#include "frame/random.h"

constinit ModelNameList PedSpecialCandidates;
constinit ModelNameList PlayerCandidates;

std::string_view ModelNameList::Draw() const {
  // With 74 names the range is 0 to 73; an empty list would ask for 0 to -1.
  return names_[static_cast<size_t>(RandomInt(0, static_cast<int32_t>(size_) - 1))];
}

void BuildPedSpecialCandidates(bool include_player_models) {
  PedSpecialCandidates.Clear();
  PedSpecialCandidates.Append(SpecialModelNames);
  if (include_player_models) PedSpecialCandidates.Append(PlayerOutfitNames);
}

void BuildPlayerCandidates(bool outfits, bool specials) {
  PlayerCandidates.Clear();
  if (outfits) PlayerCandidates.Append(PlayerOutfitNames);
  if (specials) PlayerCandidates.Append(SpecialModelNames);
}

bool IsSpecialModelName(std::string_view name) {
  return std::find(SpecialModelNames.begin(), SpecialModelNames.end(), name) !=
         SpecialModelNames.end();
}
