/*
 * Turns raw bytes into double-quoted text in one pass that copies readable characters whole and
 * escapes other bytes singly, with both public functions sharing the loop and differing only in
 * one flag.
 */
#include "quoting.h"

#include "platform/wide_text.h"

namespace {

// `escape_quoting`: '"' and '\' get a backslash, as JSON needs.
std::string Quoted(std::string_view bytes, bool escape_quoting) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    // Tested before the printable range, which would otherwise copy both characters unescaped.
    if (escape_quoting && (b == '"' || b == '\\')) {
      out += '\\';
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (b >= 0x20 && b <= 0x7E) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // A two-byte sequence from C2 A0 on: U+0080..U+009F are control
    // characters.
    const size_t size = b >= 0x80 ? wide_text::Utf8CharacterSize(bytes, i) : 0;
    if (size > 1 && !(b == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0)) {
      out.append(bytes.substr(i, size));
      i += size;
      continue;
    }
    out += "\\u00";
    out += kHex[b >> 4];
    out += kHex[b & 15];
    ++i;
  }
  out += '"';
  return out;
}

}  // namespace

std::string QuotedText(std::string_view bytes) { return Quoted(bytes, true); }

std::string QuotedName(std::string_view bytes) { return Quoted(bytes, false); }
