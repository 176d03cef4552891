// A copy of every text of the host's text tables, keyed by text key.
//
// Built once from the host's tables (main table first, then every mission
// table; a key found again takes the later text) and read-only afterwards:
// the pointers a look-up returns stay valid for the life of the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "voice/text_keys.h"

class TextCache {
 public:
  // The text of `key` (as the host stores it), or null when no table had it.
  const char16_t* Find(KeyWord key) const {
    if (slots_.empty() || key == 0) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = KeyWordHash(key) & mask;; i = (i + 1) & mask) {
      if (slots_[i].key == key) return texts_.data() + slots_[i].offset;
      if (slots_[i].key == 0) return nullptr;
    }
  }
  size_t size() const { return size_; }
  // 16-bit units held, terminators included.
  size_t text_units() const { return texts_.size(); }
  // True when both answer every key with the same text.
  bool operator==(const TextCache&) const = default;

 private:
  friend class TextCacheBuilder;
  // An open-addressing index: a power of two of slots, at most half used.
  struct Slot {
    KeyWord key;      // 0: free
    uint32_t offset;  // of the key's text in texts_
    bool operator==(const Slot&) const = default;
  };
  std::vector<Slot> slots_;
  size_t size_ = 0;
  std::vector<char16_t> texts_;  // every text with its terminating 0
};

class TextCacheBuilder {
 public:
  TextCacheBuilder();
  // One entry of a host table: its 8 key bytes (NUL-terminated when
  // shorter) and its text, read to its 0 character; a null text is the
  // empty text. An entry with an empty key is skipped: the lookup answers
  // the empty key with the empty text whatever the tables say.
  void Add(const char* key_bytes, const char16_t* text);
  // Entries added so far.
  size_t added() const { return entries_.size(); }
  // The cache of every entry added; the builder is left empty.
  TextCache Finish();

 private:
  struct Entry {
    KeyWord key;
    uint32_t offset;
  };
  std::vector<Entry> entries_;
  std::vector<char16_t> texts_;
};
