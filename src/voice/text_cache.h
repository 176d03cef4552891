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
  const char16_t* Find(KeyWord key) const;
  size_t size() const { return keys_.size(); }
  // 16-bit units held, terminators included.
  size_t text_units() const { return texts_.size(); }

 private:
  friend class TextCacheBuilder;
  std::vector<KeyWord> keys_;      // sorted, unique
  std::vector<uint32_t> offsets_;  // of each key's text in texts_
  std::vector<char16_t> texts_;    // every text with its terminating 0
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
