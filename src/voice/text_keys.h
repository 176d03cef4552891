// Text keys of the host's text tables held in one 64-bit word.
//
// The host stores a key in 8 bytes, NUL-terminated when it is shorter. A key
// read into a word keeps its bytes in memory order and is zero-padded, so two keys are equal
// exactly when their words are, and the empty key is 0. Case conversions touch ASCII letters only,
// byte by byte, whatever the locale.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using KeyWord = uint64_t;

inline constexpr size_t kKeyBytes = 8;

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Reads a key of at most 8 bytes: up to its NUL or 8 bytes, whichever comes
// first. Never reads a byte after the NUL.
constexpr KeyWord KeyWordAt(const char* key) {
  std::array<char, kKeyBytes> bytes{};
  for (size_t i = 0; i < kKeyBytes && key[i] != '\0'; ++i) bytes[i] = key[i];
  return std::bit_cast<KeyWord>(bytes);
}

// The key spelt by `text`; false when the text does not fit in 8 bytes or
// holds a NUL, so that no host key can equal it.
constexpr bool KeyWordOf(std::string_view text, KeyWord& word) {
  if (text.size() > kKeyBytes) return false;
  std::array<char, kKeyBytes> bytes{};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') return false;
    bytes[i] = text[i];
  }
  word = std::bit_cast<KeyWord>(bytes);
  return true;
}

namespace key_word_detail {
inline constexpr uint32_t kEachByte = 0x01010101u;
// Flips bit 5 of every byte from `first` to `last` (the letters of one
// case), four bytes at once. A byte of 0x80 or above is never touched.
constexpr uint32_t FlipCase(uint32_t w, char first, char last) {
  const uint32_t low7 = w & (0x7Fu * kEachByte);
  const uint32_t at_least_first = low7 + static_cast<uint32_t>(0x80 - first) * kEachByte;
  const uint32_t above_last = low7 + static_cast<uint32_t>(0x7F - last) * kEachByte;
  const uint32_t in_range = at_least_first & ~above_last & ~w & (0x80u * kEachByte);
  return w ^ (in_range >> 2);
}
constexpr KeyWord FlipCase(KeyWord w, char first, char last) {
  return KeyWord{FlipCase(static_cast<uint32_t>(w >> 32), first, last)} << 32 |
         FlipCase(static_cast<uint32_t>(w), first, last);
}
}  // namespace key_word_detail

constexpr KeyWord LowerKeyWord(KeyWord w) { return key_word_detail::FlipCase(w, 'A', 'Z'); }
constexpr KeyWord UpperKeyWord(KeyWord w) { return key_word_detail::FlipCase(w, 'a', 'z'); }

// Mixes the eight bytes into 32 bits, in 32-bit arithmetic.
constexpr uint32_t KeyWordHash(KeyWord w) {
  uint32_t h =
      static_cast<uint32_t>(w) * 0x9E3779B1u ^ static_cast<uint32_t>(w >> 32) * 0x85EBCA77u;
  return h ^ (h >> 15);
}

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
