// Words for reading a settings code aloud: five words that a code gives,
// so that racers compare a few words instead of a long code, and seed
// phrases for a fresh race.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/config_reader.h"
#include "settings_code.h"

constexpr size_t kSpokenWordCount = 256;
constexpr size_t kVerificationWordCount = 5;
constexpr size_t kSeedPhraseWordCount = 3;

// The project's own list, in lower case.
const std::array<std::string_view, kSpokenWordCount>& SpokenWords();

// The five words of the settings that change the game's decisions, joined
// by single blanks: the same such settings always give the same words, and
// any change of one changes them but for a chance of one in 2^40. The
// settings that are each player's own (the looks, the credits, the
// autosave and its slot) change the code but not the words, so that racers
// who agree on play need not agree on them.
std::string VerificationWords(const SettingsState& state);

// Whether the words cover `key`.
constexpr bool WordsCover(const SettingKey& key) { return ChangesPlay(key); }

// The keys the words leave out, in table order.
std::vector<std::string_view> KeysTheWordsLeaveOut();

// What the words cover, in a player's words, naming every key they leave
// out.
std::string WordsCoverage();

// Three words of the list joined by single blanks, word i chosen by
// random[i] (any 32-bit values; each word equally likely).
std::string SeedPhrase(std::span<const uint32_t, kSeedPhraseWordCount> random);
