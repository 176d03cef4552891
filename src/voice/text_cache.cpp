#include "voice/text_cache.h"

#include <utility>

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
  TextCache cache;
  if (!entries_.empty()) {
    size_t slots = 16;
    while (slots < 2 * entries_.size()) slots *= 2;
    cache.slots_.assign(slots, {0, 0});
    const size_t mask = slots - 1;
    // In the order added: a key added again takes the later text.
    for (const Entry& e : entries_) {
      size_t i = KeyWordHash(e.key) & mask;
      while (cache.slots_[i].key != 0 && cache.slots_[i].key != e.key) i = (i + 1) & mask;
      if (cache.slots_[i].key == 0) ++cache.size_;
      cache.slots_[i] = {e.key, e.offset};
    }
  }
  cache.texts_ = std::move(texts_);
  cache.texts_.shrink_to_fit();
  entries_.clear();
  texts_.assign(1, u'\0');
  return cache;
}
