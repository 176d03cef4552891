// The subtitle each requested voice line shows instead of its own: a map
// from text key to text key in fixed storage, both kept in upper case as
// the host's tables spell their keys.
//
// The handler that plays voice lines writes it a few times a minute; the
// text lookup reads it for every text the host prints, so a look-up is a
// few probes of one array and nothing ever allocates; the lookup folds the
// case of the key it is asked once, for the map and the tables alike. Only keys of at most
// 8 bytes are kept: the host asks for no longer key, so a longer one could
// never be found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "voice/text_keys.h"

class SubtitleKeyMap {
 public:
  // Room for every line the host has several times over; past
  // kMaxEntries a new key is not kept (its line shows its own subtitle).
  static constexpr size_t kSlots = 4096;
  static constexpr size_t kMaxEntries = kSlots / 4 * 3;

  constexpr SubtitleKeyMap() = default;

  // map[key] = shown, both in lower case as the voice lines name them. An
  // empty key, one longer than 8 bytes or one with an upper-case letter
  // (which no lowercased request names) is ignored (the lookup answers an
  // empty key with the empty text); a shown key longer than 8 bytes names
  // no host text and is kept as the empty key.
  void Set(std::string_view key, std::string_view shown);
  // The shown key, in upper case, for `key` in upper case, or false when
  // `key` has no entry.
  bool Find(KeyWord key, KeyWord& shown) const {
    if (key == 0) return false;
    const Slot& slot = slots_[SlotFor(key)];
    if (slot.key == 0) return false;
    shown = slot.shown;
    return true;
  }
  size_t size() const { return size_; }

 private:
  struct Slot {
    KeyWord key;    // 0: free
    KeyWord shown;  // 0: no subtitle
  };
  size_t SlotFor(KeyWord key) const {
    size_t i = KeyWordHash(key) & (kSlots - 1);
    while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & (kSlots - 1);
    return i;
  }
  size_t size_ = 0;
  Slot slots_[kSlots] = {};
};
