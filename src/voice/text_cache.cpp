#include "voice/text_cache.h"

#include <algorithm>
#include <utility>

const char16_t* TextCache::Find(KeyWord key) const {
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
  if (it == keys_.end() || *it != key) return nullptr;
  return texts_.data() + offsets_[static_cast<size_t>(it - keys_.begin())];
}

// Offset 0 holds the empty text that every empty or null text shares.
TextCacheBuilder::TextCacheBuilder() : texts_(1, u'\0') {}

void TextCacheBuilder::Add(const char* key_bytes, const char16_t* text) {
  const KeyWord key = KeyWordAt(key_bytes);
  if (key == 0) return;
  uint32_t offset = 0;
  if (text != nullptr && text[0] != u'\0') {
    offset = static_cast<uint32_t>(texts_.size());
    for (const char16_t* c = text; *c != u'\0'; ++c) texts_.push_back(*c);
    texts_.push_back(u'\0');
  }
  entries_.push_back({key, offset});
}

TextCache TextCacheBuilder::Finish() {
  // Equal keys keep the order they were added in; the last one wins.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.key < b.key; });
  TextCache cache;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i + 1 < entries_.size() && entries_[i + 1].key == entries_[i].key) continue;
    cache.keys_.push_back(entries_[i].key);
    cache.offsets_.push_back(entries_[i].offset);
  }
  cache.texts_ = std::move(texts_);
  entries_.clear();
  texts_.assign(1, u'\0');
  return cache;
}
