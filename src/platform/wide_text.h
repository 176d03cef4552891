// Text between UTF-16, in which Windows names files and passes command
// lines, and UTF-8, in which the plug-in and the tool hold paths and
// arguments. A UTF-16 unit that is half of a surrogate pair without its other
// half becomes a three-byte sequence of its own and comes back as that unit
// (the form known as WTF-8), so that every name the system gives comes back
// to the same name. Bytes that are not UTF-8 become U+FFFD, one per byte.
//
// `Unit` is any 16-bit character type: wchar_t on Windows, char16_t in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wide_text {

namespace detail {

constexpr uint32_t kReplacement = 0xFFFD;

// The code point at text[i] (a pair counts as one), i moved past it.
template <typename Unit>
constexpr uint32_t NextFromUtf16(const Unit* text, size_t length, size_t& i) {
  const uint32_t unit = static_cast<uint16_t>(text[i++]);
  if (unit >= 0xD800 && unit < 0xDC00 && i < length) {
    const uint32_t next = static_cast<uint16_t>(text[i]);
    if (next >= 0xDC00 && next < 0xE000) {
      ++i;
      return 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
    }
  }
  return unit;
}

// The code point at text[i], i moved past it; U+FFFD, one byte consumed,
// where no well-formed sequence starts.
constexpr uint32_t NextFromUtf8(std::string_view text, size_t& i) {
  const uint8_t lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int more = 0;
  uint32_t code = 0;
  uint32_t smallest = 0;
  if (lead >= 0xC2 && lead < 0xE0) {
    more = 1, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    more = 2, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    more = 3, code = lead & 0x07, smallest = 0x10000;
  } else {
    return kReplacement;
  }
  size_t j = i;
  for (int k = 0; k < more; ++k, ++j) {
    if (j >= text.size() || (static_cast<uint8_t>(text[j]) & 0xC0) != 0x80) return kReplacement;
    code = code << 6 | (static_cast<uint8_t>(text[j]) & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF) return kReplacement;
  i = j;
  return code;
}

constexpr size_t Utf8Size(uint32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

}  // namespace detail

// The size of the well-formed UTF-8 sequence of one character at text[i]
// (a surrogate is no character); 0 when none starts there.
constexpr size_t Utf8CharacterSize(std::string_view text, size_t i) {
  size_t next = i;
  const uint32_t code = detail::NextFromUtf8(text, next);
  const bool replaced = code == detail::kReplacement && next == i + 1;
  return replaced || (code >= 0xD800 && code < 0xE000) ? 0 : next - i;
}

// The number of UTF-8 bytes of the UTF-16 text [text, text + length).
template <typename Unit>
constexpr size_t Utf8Length(const Unit* text, size_t length) {
  size_t bytes = 0;
  for (size_t i = 0; i < length;) bytes += detail::Utf8Size(detail::NextFromUtf16(text, length, i));
  return bytes;
}

// Writes the UTF-8 form of [text, text + length) at `out` (room for
// Utf8Length bytes, no terminator); returns the end of what was written.
template <typename Unit>
constexpr char* EncodeUtf8(const Unit* text, size_t length, char* out) {
  for (size_t i = 0; i < length;) {
    const uint32_t code = detail::NextFromUtf16(text, length, i);
    const size_t size = detail::Utf8Size(code);
    if (size == 1) {
      *out++ = static_cast<char>(code);
      continue;
    }
    constexpr uint8_t kLead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    *out++ = static_cast<char>(kLead[size] | code >> (6 * (size - 1)));
    for (size_t k = size - 1; k-- > 0;)
      *out++ = static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
  }
  return out;
}

// The number of UTF-16 units of the UTF-8 text.
constexpr size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) units += detail::NextFromUtf8(text, i) >= 0x10000 ? 2 : 1;
  return units;
}

// Writes the UTF-16 form of `text` at `out` (room for Utf16Length units, no
// terminator); returns the end of what was written.
template <typename Unit>
constexpr Unit* EncodeUtf16(std::string_view text, Unit* out) {
  for (size_t i = 0; i < text.size();) {
    const uint32_t code = detail::NextFromUtf8(text, i);
    if (code >= 0x10000) {
      *out++ = static_cast<Unit>(0xD800 + ((code - 0x10000) >> 10));
      *out++ = static_cast<Unit>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      *out++ = static_cast<Unit>(code);
    }
  }
  return out;
}

// The length of `text` without the first bytes of a character whose other
// bytes are still to come, as text arriving in pieces may end: the rest is
// kept for the next piece.
constexpr size_t CompleteUtf8Length(std::string_view text) {
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const uint8_t byte = static_cast<uint8_t>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const size_t needs = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return needs > back ? text.size() - back : text.size();
  }
  return text.size();
}

// The same, for whole strings.
template <typename Unit>
std::string ToUtf8(std::basic_string_view<Unit> text) {
  std::string out(Utf8Length(text.data(), text.size()), '\0');
  EncodeUtf8(text.data(), text.size(), out.data());
  return out;
}

template <typename Unit>
std::basic_string<Unit> ToUtf16(std::string_view text) {
  std::basic_string<Unit> out(Utf16Length(text), Unit{});
  EncodeUtf16(text, out.data());
  return out;
}

}  // namespace wide_text
