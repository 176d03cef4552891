// Paths and arguments between the system's UTF-16 and the UTF-8 the plug-in
// and the tool hold.
#include "platform/wide_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

struct Pair {
  const char* name;
  std::u16string utf16;
  std::string utf8;
};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

class BothWays : public testing::TestWithParam<Pair> {};

// Every name the system gives comes back unchanged, lone surrogates too.
TEST_P(BothWays, ConvertsAndComesBack) {
  const Pair& p = GetParam();
  EXPECT_EQ(wide_text::ToUtf8(std::u16string_view(p.utf16)), p.utf8);
  EXPECT_EQ(wide_text::ToUtf16<char16_t>(p.utf8), p.utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BothWays,
    testing::Values(Pair{"Empty", u"", ""}, Pair{"Ascii", u"C:\\Games\\x.exe", "C:\\Games\\x.exe"},
                    Pair{"Latin", u"caf\u00e9", "caf\xc3\xa9"},
                    Pair{"Japanese", u"\u30b2\u30fc\u30e0", "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0"},
                    Pair{"OutsideTheBasicPlane", u"\U0001F600", "\xf0\x9f\x98\x80"},
                    Pair{"LoneLeadSurrogate", u"a"s + char16_t(0xD83D) + u"b",
                         "a\xed\xa0\xbd"
                         "b"},
                    Pair{"LoneTrailSurrogateAtTheEnd", u"a"s + char16_t(0xDE00), "a\xed\xb8\x80"},
                    Pair{"Nul", u"a"s + char16_t(0) + u"b", "a\0b"s}),
    [](const testing::TestParamInfo<Pair>& info) { return info.param.name; });

// Bytes that start no sequence, or a sequence cut, too long or beyond
// U+10FFFF, become U+FFFD each; what follows is read as usual.
TEST(Utf8ToUtf16, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  const char16_t r = 0xFFFD;
  EXPECT_EQ(wide_text::ToUtf16<char16_t>("caf\xe9"), u"caf"s + r);
  EXPECT_EQ(wide_text::ToUtf16<char16_t>("\xc3"), std::u16string(1, r));
  EXPECT_EQ(wide_text::ToUtf16<char16_t>("\xe3\x82"
                                         "a"),
            u""s + r + r + u"a");
  EXPECT_EQ(wide_text::ToUtf16<char16_t>("\xc0\xaf"), u""s + r + r);  // overlong "/"
  EXPECT_EQ(wide_text::ToUtf16<char16_t>("\xf4\x90\x80\x80"), u""s + r + r + r + r);
  EXPECT_EQ(wide_text::ToUtf16<char16_t>("\xff"
                                         "b"),
            u""s + r + u"b");
}

TEST(Lengths, MatchWhatIsWritten) {
  const std::u16string text = u"x\u00e9\u30b2\U0001F600"s + char16_t(0xDC00);
  EXPECT_EQ(wide_text::Utf8Length(text.data(), text.size()), 1u + 2 + 3 + 4 + 3);
  EXPECT_EQ(wide_text::Utf16Length(wide_text::ToUtf8(std::u16string_view(text))), text.size());
}

// Text that arrives in pieces (the tool's output on its way to the console)
// is cut before a character whose bytes have not all come.
TEST(WideText, APieceEndsBeforeACharacterStillToCome) {
  const struct {
    std::string text;
    size_t complete;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"caf\xc3", 3},
      {"caf\xc3\xa9", 5},
      {"\xe3\x82", 0},
      {"a\xe3\x82\xb2", 4},
      {"a\xf0\x9f\x98", 1},
      {"a\xf0\x9f\x98\x80", 5},
      {"\x80\x80\x80\x80", 4},  // no character starts here: nothing to wait for
  };
  for (const auto& c : cases)
    EXPECT_EQ(wide_text::CompleteUtf8Length(c.text), c.complete) << c.text;
}

}  // namespace
