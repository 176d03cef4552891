#include "voice/voice_line_rules.h"

#include <algorithm>
#include <iterator>

#include "voice/subtitle_keys.h"

namespace {

constexpr int32_t kSilentLines[] = {120, 121, 122, 123, 124, 125, 126, 127, 128, 129,
                                    130, 131, 132, 133, 134, 188, 189, 190, 632, 638,
                                    639, 640, 641, 642, 643, 644, 645, 770};
static_assert(std::size(kSilentLines) == 28);
static_assert(std::is_sorted(std::begin(kSilentLines), std::end(kSilentLines)));

}  // namespace

bool IsSilentVoiceLine(int32_t line) {
  return std::binary_search(std::begin(kSilentLines), std::end(kSilentLines), line);
}

SubtitleSwap SubtitleSwapFor(std::string_view requested, std::string_view chosen, bool silent) {
  SubtitleSwap swap{SubtitleKeyFor(requested), silent ? std::string_view{} : chosen};
  // A listed line shows its listed subtitle, silent or not.
  if (InSubtitleKeyTable(chosen)) swap.shown = SubtitleKeyFor(chosen);
  return swap;
}

void LowercaseInPlace(char* text) {
  for (; *text != '\0'; ++text) {
    // Bytes already lower case are not written: the text may lie in memory
    // the host only reads.
    const char lower = AsciiLower(*text);
    if (lower != *text) *text = lower;
  }
}
