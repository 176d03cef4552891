// Texts as the tool prints them.
#pragma once

#include <string>
#include <string_view>

// `bytes` in double quotes: printable ASCII (0x20 to 0x7E) as itself with
// '"' and '\' escaped by a backslash, a UTF-8 character from U+00A0 on as
// itself, so that names read as the characters they are; every other byte b
// (a control character, a byte that is not part of well-formed UTF-8) as
// \u00XX with two upper-case hex digits. Valid JSON; an escaped byte reads
// back as the code point U+0000..U+00FF of the same number.
std::string QuotedText(std::string_view bytes);

// A path or an argument in double quotes as a message shows it to a player:
// as QuotedText, but '"' and '\' stand for themselves, so that a Windows
// path reads as it is typed ("harlequinox\config.cfg"). Control characters
// and bytes that are not UTF-8 are still written \u00XX.
std::string QuotedName(std::string_view bytes);
