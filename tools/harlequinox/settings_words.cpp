/*
 * Turns settings and random numbers into short phrases to say aloud, both drawn from one table of
 * 256 words. For verification, the settings outside play are first set to their defaults, then the
 * state is encoded and hashed, and bytes of the hash pick the words. The text that explains the
 * coverage uses the same WordsCover test as that reset, so the keys it names are the keys the
 * words ignore. The place of a word in the table is part of the result: moving or replacing one
 * changes the phrases that players get for unchanged settings.
 */
#include "settings_words.h"

#include <algorithm>

namespace {

// Short, common English words; no two are alike in sound or spelling (any
// two are three edits apart, a swap of neighbours counting one), and none
// holds "true" or a capital letter, so a phrase of them is a plain seed
// text.
constexpr std::array<std::string_view, kSpokenWordCount> kWords = {{
    "acorn",    "acrobat",  "adult",    "agent",    "alarm",   "alley",    "alpaca",   "amber",
    "anchor",   "angle",    "atlas",    "attic",    "autumn",  "avocado",  "badge",    "baker",
    "bamboo",   "banjo",    "barrel",   "basil",    "beach",   "bell",     "berry",    "bicycle",
    "bird",     "biscuit",  "blanket",  "blossom",  "boat",    "bonus",    "border",   "bottle",
    "bounce",   "bronze",   "brush",    "bubble",   "bucket",  "buffalo",  "button",   "cabbage",
    "cabin",    "cactus",   "camel",    "canoe",    "canvas",  "carpet",   "cashew",   "castle",
    "cereal",   "chalk",    "chess",    "chimney",  "cider",   "circle",   "citrus",   "clock",
    "clover",   "cobalt",   "cobra",    "compass",  "cookie",  "copper",   "cousin",   "cowboy",
    "crater",   "crayon",   "cricket",  "crown",    "crystal", "cube",     "cupcake",  "cushion",
    "daisy",    "dancer",   "delta",    "denim",    "dentist", "desert",   "diamond",  "doctor",
    "dolphin",  "domino",   "donkey",   "drum",     "duck",    "dynamo",   "echo",     "elastic",
    "elbow",    "elephant", "emerald",  "engine",   "falcon",  "feather",  "fence",    "fiddle",
    "finger",   "flag",     "flute",    "forest",   "fossil",  "fox",      "freckle",  "galaxy",
    "garden",   "garlic",   "giant",    "glacier",  "goggles", "gorilla",  "granite",  "gravel",
    "guitar",   "hamster",  "harvest",  "helmet",   "hero",    "hiking",   "hornet",   "hotel",
    "husky",    "iceberg",  "igloo",    "insect",   "island",  "ivory",    "jaguar",   "jasmine",
    "jester",   "jigsaw",   "juggler",  "kangaroo", "kayak",   "keyboard", "kingdom",  "kitten",
    "koala",    "ladder",   "ladybug",  "lagoon",   "lamp",    "lantern",  "lasso",    "lemon",
    "leopard",  "lettuce",  "library",  "lily",     "lizard",  "lobster",  "magic",    "mammoth",
    "maple",    "meadow",   "meteor",   "mirror",   "moose",   "mosaic",   "mountain", "muffin",
    "mushroom", "mustard",  "napkin",   "nectar",   "needle",  "nest",     "notebook", "nugget",
    "nutmeg",   "oatmeal",  "ocean",    "octopus",  "olive",   "onion",    "opera",    "orange",
    "orbit",    "orchid",   "otter",    "palace",   "pancake", "panda",    "pantry",   "parrot",
    "parsley",  "peacock",  "peanut",   "pelican",  "pencil",  "penguin",  "pickle",   "pigeon",
    "pillow",   "pinecone", "pirate",   "plaza",    "pony",    "popcorn",  "potato",   "prairie",
    "pretzel",  "pumpkin",  "puppet",   "puzzle",   "quartz",  "quilt",    "quiver",   "rabbit",
    "raccoon",  "radio",    "rainbow",  "reptile",  "ribbon",  "sailor",   "salad",    "sardine",
    "scarf",    "school",   "silver",   "skate",    "skunk",   "sponge",   "squid",    "sugar",
    "summer",   "sunset",   "swan",     "sweater",  "tablet",  "teacup",   "teapot",   "temple",
    "tennis",   "thimble",  "thunder",  "tooth",    "tractor", "trophy",   "trumpet",  "tulip",
    "tunnel",   "turtle",   "umbrella", "unicorn",  "vessel",  "violin",   "volcano",  "waffle",
    "walnut",   "whistle",  "window",   "wolf",     "wombat",  "yacht",    "yarn",     "zinc",
}};

// Compares every pair while compiling, so a repeated word stops the build. Only exact equality is
// tested; the distance of three edits has to be kept by whoever changes the list.
consteval bool AllDistinct() {
  for (size_t i = 0; i < kWords.size(); ++i)
    for (size_t j = i + 1; j < kWords.size(); ++j)
      if (kWords[i] == kWords[j]) return false;
  return true;
}
static_assert(AllDistinct());

// 64-bit FNV-1a of the text, then the final mix of SplitMix64, so that
// every bit of the result depends on every byte.
uint64_t Hash(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  // Read as unsigned char, because a signed char of 0x80 or more would be sign-extended and flip
  // the upper bits of h as well.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  // Multiplying carries only upwards, so until here the low byte of h depends on nothing above it.
  // The right shifts bring the high bits down, which matters because the words are taken from the
  // lowest 40 bits.
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

}  // namespace

const std::array<std::string_view, kSpokenWordCount>& SpokenWords() { return kWords; }

std::string VerificationWords(const SettingsState& state) {
  // The code of the settings with every one that is the player's own as in
  // the default file.
  SettingsState play = state;
  const SettingsState& standard = DefaultSettings();
  // States that differ only in these keys become equal here. CopySetting leaves the derived values
  // alone, so those of the given state stay.
  for (const SettingKey& key : SettingKeys)
    if (!WordsCover(key)) CopySetting(play, standard, key);
  // The hash is taken over the code's text, so a change to the encoding, or to a default that was
  // just copied in, changes the words too.
  const uint64_t h = Hash(EncodeSettings(play));
  std::string words;
  for (unsigned i = 0; i < kVerificationWordCount; ++i) {
    if (i != 0) words += ' ';
    // Byte i of the hash picks word i, lowest first: a hash ending in 0x0201 starts with
    // kWords[1], "acrobat", then kWords[2], "adult". The mask gives 0 to 255, which fits only
    // while the table holds 256 words. A word may come twice.
    words += kWords[(h >> (8 * i)) & 0xFF];
  }
  return words;
}

std::string SeedPhrase(std::span<const uint32_t, kSeedPhraseWordCount> random) {
  std::string phrase;
  for (size_t i = 0; i < random.size(); ++i) {
    if (i != 0) phrase += ' ';
    // 256 divides 2^32, so each word has equally many inputs; a table size that is not a power of
    // two would favour some. For example, 258 leaves 2 and gives "adult", as 2 does.
    phrase += kWords[random[i] % kWords.size()];
  }
  return phrase;
}

std::vector<std::string_view> KeysTheWordsLeaveOut() {
  std::vector<std::string_view> names;
  // The views copy no characters; they point at the names in the SettingKeys table.
  for (const SettingKey& key : SettingKeys)
    if (!WordsCover(key)) names.push_back(key.name);
  return names;
}

std::string WordsCoverage() {
  std::string text =
      "the words cover every setting that changes the game's decisions; they leave out ";
  const std::vector<std::string_view> out = KeysTheWordsLeaveOut();
  for (size_t i = 0; i < out.size(); ++i) {
    // Three names read "a, b and c": a comma before the second, " and " before the last. A single
    // name gets no separator.
    if (i != 0) text += i + 1 == out.size() ? " and " : ", ";
    text += out[i];
  }
  // The kinds in brackets are fixed text, unlike the names before them, so a left-out key of a new
  // kind needs an edit here.
  return text +
         ", which are each player's own (looks, credits, autosave); the code carries every "
         "setting";
}
