/*
 * Writes map entries: a repeated key takes its new shown key, and nothing is removed.
 */
#include "voice/subtitle_map.h"

namespace {

static_assert((SubtitleKeyMap::kSlots & (SubtitleKeyMap::kSlots - 1)) == 0);

}  // namespace

void SubtitleKeyMap::Set(std::string_view key, std::string_view shown) {
  KeyWord k;
  if (!KeyWordOf(key, k) || k == 0 || LowerKeyWord(k) != k) return;
  k = UpperKeyWord(k);
  KeyWord s;
  if (!KeyWordOf(shown, s)) s = 0;
  s = UpperKeyWord(s);
  Slot& slot = slots_[SlotFor(k)];
  if (slot.key == 0) {
    // Only new keys are refused; the free quarter keeps SlotFor's probe finite.
    if (size_ >= kMaxEntries) return;
    slot.key = k;
    ++size_;
  }
  slot.shown = s;
}
