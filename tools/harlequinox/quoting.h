// Texts as the tool prints them.
#pragma once

#include <string>
#include <string_view>

// `bytes` in double quotes, byte by byte: printable ASCII (0x20 to 0x7E) as
// itself with '"' and '\' escaped by a backslash, every other byte b as
// \u00XX with two upper-case hex digits. Valid JSON; a byte above 0x7F thus
// reads back as the code point U+0080..U+00FF of the same number.
std::string QuotedText(std::string_view bytes);
