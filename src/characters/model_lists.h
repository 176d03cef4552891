// The character model names the plug-in carries, and the candidate lists the
// player and ped randomizers draw from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The player's outfits, loaded by name into model slot 0.
inline constexpr std::array<std::string_view, 12> PlayerOutfitNames = {
    "PLAYER",  "PLAYER2", "PLAYER3", "PLAYER4", "PLAYER5", "PLAYER6",
    "PLAYER7", "PLAYER8", "PLAYER9", "PLAY11",  "PLAY12",  "PLAY10",
};

// The story's special characters, which the host loads by name into
// reserved model slots.
inline constexpr std::array<std::string_view, 62> SpecialModelNames = {
    "sam",     "s_keep",  "bgb",     "stripc",  "stripa",  "stripb",  "bga",     "burger",
    "sgoona",  "sgoonb",  "igken",   "cgona",   "dgoona",  "dgoonb",  "igmerc2", "bounca",
    "floozyb", "chef",    "igbuddy", "spandxa", "spandxb", "iggonz",  "cgonb",   "fsfa",
    "courier", "igdiaz",  "igcolon", "dgoonc",  "sgc",     "igmike",  "shootra", "shootrb",
    "igphil",  "ighlary", "igphil3", "igmike2", "ighlry2", "igphil2", "cmraman", "mporna",
    "igcandy", "igmerc",  "crewa",   "crewb",   "igalscb", "igbudy2", "floozya", "cdrivra",
    "cdrivrb", "printra", "printrb", "printrc", "mba",     "mbb",     "igsonny", "mgoona",
    "mserver", "floozyc", "psycho",  "igjezz",  "igdick",  "igpercy",
};

// The host's name field of a model holds at most this many bytes, the
// terminator included; every fixed name fits.
inline constexpr size_t kModelNameField = 21;
static_assert([] {
  for (std::string_view n : PlayerOutfitNames)
    if (n.size() >= kModelNameField) return false;
  for (std::string_view n : SpecialModelNames)
    if (n.size() >= kModelNameField) return false;
  return PlayerOutfitNames.back() == "PLAY10";
}());

// A list of views of the fixed names, filled once at start-up. Its capacity
// is every fixed name once, which is all an installer ever puts in, so
// filling it allocates nothing and cannot fail.
class ModelNameList {
 public:
  static constexpr size_t kCapacity = PlayerOutfitNames.size() + SpecialModelNames.size();

  template <size_t N>
  constexpr void Append(const std::array<std::string_view, N>& names) {
    for (std::string_view n : names)
      if (size_ < kCapacity) names_[size_++] = n;
  }
  constexpr void Clear() { size_ = 0; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr std::string_view operator[](size_t i) const { return names_[i]; }
  // A uniform draw over the list's positions; the list must not be empty.
  std::string_view Draw() const;

 private:
  std::array<std::string_view, kCapacity> names_{};
  size_t size_ = 0;
};

// Drawn from by the special-model hook when the ped randomizer is on.
extern constinit ModelNameList PedSpecialCandidates;
// Drawn from by the player randomizer.
extern constinit ModelNameList PlayerCandidates;

// The specials, then the outfits when `include_player_models`.
void BuildPedSpecialCandidates(bool include_player_models);
// The outfits when `outfits`, then the specials when `specials`.
void BuildPlayerCandidates(bool outfits, bool specials);

// True when `name` is exactly one of the 62 special names.
bool IsSpecialModelName(std::string_view name);
