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

constexpr size_t kSpokenWordCount = 256;
constexpr size_t kVerificationWordCount = 5;
constexpr size_t kSeedPhraseWordCount = 3;

// The project's own list, in lower case.
const std::array<std::string_view, kSpokenWordCount>& SpokenWords();

// The five words of a settings code (as EncodeSettings writes it), joined
// by single blanks: the same code always gives the same words, and any
// change of a setting changes them but for a chance of one in 2^40.
std::string VerificationWords(std::string_view code);

// Three words of the list joined by single blanks, word i chosen by
// random[i] (any 32-bit values; each word equally likely).
std::string SeedPhrase(std::span<const uint32_t, kSeedPhraseWordCount> random);
