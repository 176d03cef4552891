// The constant block of the credits: its step and its lines.
#include "credits/credits_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Pins how far one step moves the credits position and which lines pass as credits text, with the
// int32_t limits at hand for the overflow cases.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(CreditsBlock, TheStepTruncatesTowardZeroAndSaturatesAtTheTop) {
  struct Case {
    int32_t from, to;
  };
  // The pairs fit a step between 37 and 38 whose sum is cut toward zero: -38 gives 0, -39 gives
  // -1, -100 gives -62. From kMax - 36 up the sum would leave the type's range, so it stays at
  // kMax.
  for (const Case& c :
       {Case{0, 37}, Case{100, 137}, Case{-1, 36}, Case{-37, 0}, Case{-38, 0}, Case{-39, -1},
        Case{-100, -62}, Case{kMax - 38, kMax - 1}, Case{kMax - 37, kMax}, Case{kMax - 36, kMax},
        Case{kMax, kMax}, Case{kMin, kMin + 38}})
    EXPECT_EQ(CreditsPositionAfterStep(c.from), c.to) << c.from;
}

TEST(CreditsBlock, OnlyPrintableLinesThatAreNotEmptyPass) {
  EXPECT_TRUE(IsCreditsLine(u"A"));
  EXPECT_TRUE(IsCreditsLine(u"AND YOU, FOR PLAYING"));
  EXPECT_FALSE(IsCreditsLine(u""));
  EXPECT_FALSE(IsCreditsLine(u"TAB\tHERE"));
  EXPECT_FALSE(IsCreditsLine(u"\u00C9T\u00C9"));
  EXPECT_EQ(kCreditsLinesPerPass, 14u);
}

}  // namespace
