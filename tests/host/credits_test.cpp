// The credits block, reached through the host's credits line at 0x544842.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "substitute_host/autosave_credits_fakes.h"
#include "substitute_host/call_log.h"
#include "substitute_host/plugin_launcher.h"
#include "substitute_host/site_call.h"
#include "tests/host/host_test_support.h"

using namespace substitute;
using namespace host_test;

namespace {

constexpr uint32_t kCreditsSite = 0x544842;

// Sizes are held as the raw bits of a float, since the call log records arguments as 32-bit words;
// comparing them this way needs no rounding tolerance.
constexpr uint32_t kTitle = 0x3F8CCCCD;    // 1.1f
constexpr uint32_t kHeading = 0x3F800000;  // 1.0f
constexpr uint32_t kName = 0x3F666666;     // 0.9f

// Arguments the host's own line carries: NaNs with payloads, which a pass
// through the FPU could change.
constexpr uint32_t kHostSizeX = 0x7FA00001;
// This NaN is quiet (top mantissa bit set) and negative, while kHostSizeX and kLast are
// signalling. An x87 load and store would set the quiet bit in those two, turning 0x7FA00001 into
// 0x7FE00001, so a changed word shows up.
constexpr uint32_t kHostSizeY = 0xFFC00002;
constexpr uint32_t kLast = 0x7F800123;
// A named array, because the test compares the address the host receives as well as the text.
const char16_t kHostLine[] = u"THE HOST'S OWN LINE";

void Start() {
  StartPlugin({.config = ConfigLines({"ModifyCredits = true"})});
  // Drops whatever start-up logged, so the counts below cover the pass alone.
  HostCalls().clear();
}

// Makes the credits call once with the host's five arguments and returns its result. The position
// goes by pointer, so the caller sees in its own variable how far the pass moved it.
uint32_t Pass(int32_t* position) {
  return CallSitePlain(kCreditsSite, {kHostSizeX, kHostSizeY, kHostLine, position, kLast});
}

// The part of a logged line that the expected block spells out. The sizes stay integers so that
// the defaulted comparison works for the host's line: as floats, its NaN sizes would never equal
// themselves.
struct Line {
  std::u16string text;
  uint32_t size_x;
  uint32_t size_y;
  bool operator==(const Line&) const = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Line.
void PrintTo(const Line& l, std::ostream* os) {
  *os << std::hex << l.size_x << " " << l.size_y << " \"";
  for (char16_t c : l.text) *os << static_cast<char>(c < 0x80 ? c : '?');
  *os << "\"";
}

}  // namespace

TEST(Credits, OnePassPrintsTheBlockThenTheHostsLine) {
  Start();
  SetHostResult(kPrintCreditsLine, 0xC0DE0042);
  int32_t position = 100;
  EXPECT_EQ(Pass(&position), 0xC0DE0042u);

  std::vector<Line> lines;
  for (const CreditsLine& l : CreditsLines()) lines.push_back({l.text, l.size_x, l.size_y});
  const std::vector<Line> block = {
      {u"HARLEQUINOX", kTitle, kTitle},
      {u"LEAD DEVELOPERS", kHeading, kHeading},
      {u"THE HARLEQUINOX PROJECT", kName, kName},
      {u"ITS MAINTAINERS", kName, kName},
      {u"CONTRIBUTORS", kHeading, kHeading},
      {u"EVERYONE WHO SENT A FIX", kName, kName},
      {u"EVERYONE WHO SHARED A SEED", kName, kName},
      {u"BETA TESTERS", kHeading, kHeading},
      {u"EVERY PLAYER WHO REPORTED A BUG", kName, kName},
      {u"EVERY PLAYER WHO RACED A SEED", kName, kName},
      {u"EVERY PLAYER WHO TRIED A BUILD", kName, kName},
      {u"EVERY PLAYER WHO SHARED A SAVE", kName, kName},
      {u"AND YOU, FOR PLAYING", kName, kName},
      {kHostLine, kHostSizeX, kHostSizeY},
  };
  EXPECT_EQ(lines, block);

  // Every line goes to the host's own position and passes the fifth
  // argument on bit for bit; the host's line is its own text and sizes.
  ASSERT_EQ(CreditsLines().size(), 14u);
  for (const CreditsLine& l : CreditsLines()) {
    EXPECT_EQ(l.position_pointer, Bits(&position));
    EXPECT_EQ(l.last, kLast);
  }
  // The last logged call has to be the host's own line, with its original text pointer and not a
  // copy.
  const HostCall& own = HostCalls().back();
  EXPECT_EQ(own.args, (std::vector<uint32_t>{kHostSizeX, kHostSizeY, Bits(kHostLine),
                                             Bits(&position), kLast}));
  // As many host calls as credits lines: the pass called no other logged host routine.
  EXPECT_EQ(HostCalls().size(), 14u);
}

struct PositionCase {
  const char* name;
  int32_t start;
  int32_t host_step;  // how far the host's routine moves each line
  // *position as each of the 14 calls finds it, and after the pass.
  std::vector<int32_t> seen;
  // Exceeds the last entry of seen by host_step, as the final line moves the position too: 378
  // becomes 388 with a step of 10.
  int32_t after;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class CreditsPositions : public ::testing::TestWithParam<PositionCase> {};

// The extra step follows calls 1, 4, 7 and 13. With a host step of 10, the title moves 100 to 110,
// and 147.5 is cut to 147 for the next line. Truncation is toward zero: -100 gives -62.5 and then
// -62, where rounding down would give -63.
TEST_P(CreditsPositions, StepsThirtySevenAndAHalfTruncatedAfterTitleAndSections) {
  const PositionCase& c = GetParam();
  Start();
  SetCreditsStep(c.host_step);
  int32_t position = c.start;
  Pass(&position);
  std::vector<int32_t> seen;
  // Each entry holds the value read at the time of that call, so the gaps between lines stay
  // visible after the pass.
  for (const CreditsLine& l : CreditsLines()) seen.push_back(l.position);
  EXPECT_EQ(seen, c.seen);
  EXPECT_EQ(position, c.after);
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The "smallest" case also checks precision: near -2147483648 single-precision floats lie 128
// apart, so adding 37.5 in that format would not move the position at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreditsPositions,
    ::testing::Values(
        // A host that does not move: 100 ends at 248, -100 goes -62, -24, 13, 50.
        PositionCase{"from100",
                     100,
                     0,
                     {100, 137, 137, 137, 174, 174, 174, 211, 211, 211, 211, 211, 211, 248},
                     248},
        PositionCase{"fromMinus100",
                     -100,
                     0,
                     {-100, -62, -62, -62, -24, -24, -24, 13, 13, 13, 13, 13, 13, 50},
                     50},
        PositionCase{"from100Step10",
                     100,
                     10,
                     {100, 147, 157, 167, 214, 224, 234, 281, 291, 301, 311, 321, 331, 378},
                     388},
        PositionCase{"fromMinus100Step10",
                     -100,
                     10,
                     {-100, -52, -42, -32, 15, 25, 35, 82, 92, 102, 112, 122, 132, 179},
                     189},
        // Beyond the largest position the step stays there instead of
        // wrapping to the most negative one.
        PositionCase{"saturates",
                     kMax - 47,
                     0,
                     {kMax - 47, kMax - 10, kMax - 10, kMax - 10, kMax, kMax, kMax, kMax, kMax,
                      kMax, kMax, kMax, kMax, kMax},
                     kMax},
        PositionCase{
            "largestStaysLargest",
            kMax,
            0,
            {kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax},
            kMax},
        PositionCase{"smallest",
                     std::numeric_limits<int32_t>::min(),
                     0,
                     {-2147483647 - 1, -2147483610, -2147483610, -2147483610, -2147483572,
                      -2147483572, -2147483572, -2147483534, -2147483534, -2147483534, -2147483534,
                      -2147483534, -2147483534, -2147483496},
                     -2147483496}),
    [](const auto& info) { return std::string(info.param.name); });
