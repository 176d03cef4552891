#include "voice/subtitle_map.h"

namespace {

static_assert((SubtitleKeyMap::kSlots & (SubtitleKeyMap::kSlots - 1)) == 0);

// Mixes all eight bytes into the low bits.
constexpr uint32_t Hash(KeyWord key) {
  const KeyWord h = key * 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(h >> 32) ^ static_cast<uint32_t>(h);
}

}  // namespace

size_t SubtitleKeyMap::SlotFor(KeyWord key) const {
  size_t i = Hash(key) & (kSlots - 1);
  while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & (kSlots - 1);
  return i;
}

void SubtitleKeyMap::Set(std::string_view key, std::string_view shown) {
  KeyWord k;
  if (!KeyWordOf(key, k) || k == 0) return;
  KeyWord s;
  if (!KeyWordOf(shown, s)) s = 0;
  Slot& slot = slots_[SlotFor(k)];
  if (slot.key == 0) {
    if (size_ >= kMaxEntries) return;
    slot.key = k;
    ++size_;
  }
  slot.shown = s;
}

bool SubtitleKeyMap::Find(KeyWord key, KeyWord& shown) const {
  if (key == 0) return false;
  const Slot& slot = slots_[SlotFor(key)];
  if (slot.key == 0) return false;
  shown = slot.shown;
  return true;
}
