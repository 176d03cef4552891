// Text keys of the host's text tables held in one 64-bit word.
//
// The host stores a key in 8 bytes, NUL-terminated when it is shorter. A key
// read into a word keeps its bytes in order (byte i at bits 8i..8i+7) and
// is zero-padded, so two keys are equal exactly when their words are, and
// the empty key is 0. Case conversions touch ASCII letters only, byte by
// byte, whatever the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using KeyWord = uint64_t;

inline constexpr size_t kKeyBytes = 8;

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Reads a key of at most 8 bytes: up to its NUL or 8 bytes, whichever comes
// first. Never reads a byte after the NUL.
constexpr KeyWord KeyWordAt(const char* key) {
  KeyWord w = 0;
  for (size_t i = 0; i < kKeyBytes && key[i] != '\0'; ++i)
    w |= KeyWord{static_cast<unsigned char>(key[i])} << (8 * i);
  return w;
}

// The key spelt by `text`; false when the text does not fit in 8 bytes or
// holds a NUL, so that no host key can equal it.
constexpr bool KeyWordOf(std::string_view text, KeyWord& word) {
  if (text.size() > kKeyBytes) return false;
  KeyWord w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') return false;
    w |= KeyWord{static_cast<unsigned char>(text[i])} << (8 * i);
  }
  word = w;
  return true;
}

namespace key_word_detail {
inline constexpr KeyWord kEachByte = 0x0101010101010101ull;
// Flips bit 5 of every byte from `first` to `last` (two letters of one
// case): all eight bytes at once. A byte of 0x80 or above is never touched.
constexpr KeyWord FlipCase(KeyWord w, char first, char last) {
  const KeyWord low7 = w & (0x7F * kEachByte);
  const KeyWord at_least_first = low7 + static_cast<KeyWord>(0x80 - first) * kEachByte;
  const KeyWord above_last = low7 + static_cast<KeyWord>(0x7F - last) * kEachByte;
  const KeyWord in_range = at_least_first & ~above_last & ~w & (0x80 * kEachByte);
  return w ^ (in_range >> 2);
}
}  // namespace key_word_detail

constexpr KeyWord LowerKeyWord(KeyWord w) { return key_word_detail::FlipCase(w, 'A', 'Z'); }
constexpr KeyWord UpperKeyWord(KeyWord w) { return key_word_detail::FlipCase(w, 'a', 'z'); }

// The key's text (for tests and tools).
inline std::string KeyWordText(KeyWord w) {
  std::string text;
  for (; w != 0; w >>= 8) text += static_cast<char>(w & 0xFF);
  return text;
}

static_assert(LowerKeyWord(KeyWordAt("PIZ1_19")) == KeyWordAt("piz1_19"));
static_assert(UpperKeyWord(KeyWordAt("piz1_19")) == KeyWordAt("PIZ1_19"));
static_assert(LowerKeyWord(KeyWordAt("@[`{\x7f")) == KeyWordAt("@[`{\x7f"));
static_assert(UpperKeyWord(KeyWordAt("@[`{\x7f")) == KeyWordAt("@[`{\x7f"));
static_assert(LowerKeyWord(KeyWordAt("\xc1\xda")) == KeyWordAt("\xc1\xda"));
