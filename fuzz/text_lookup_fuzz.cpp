// libFuzzer target: any bytes as the host's text object and its tables,
// then as subtitle map entries and keys asked for. The copy of the tables
// and every answer are compared with a plain model of the same rules; the
// sanitizers catch any read outside an entry, a key or a text.
//
// Input: byte 0 picks how many mission tables follow the main table (mod
// 78) and, in its top bit, whether the two fixed texts apply. Then one
// 6-byte descriptor per table: the entries' offset in the input (32 bits,
// 0xFFFFFFFF: null entries) and the 16-bit count. A text pointer is an
// offset in the input (0: null). The bytes after the descriptors are
// NUL-separated strings: pairs of (key, shown) for the subtitle map, and
// every string is also asked for.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "require.h"
#include "voice/subtitle_map.h"
#include "voice/text_answer.h"
#include "voice/text_cache.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c & ~0x20) : c; }

// A key as the host means it: up to its NUL or 8 bytes.
std::string KeyOf(const char* bytes) {
  std::string key;
  for (size_t i = 0; i < 8 && bytes[i] != '\0'; ++i) key += bytes[i];
  return key;
}

uint32_t Word32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

struct Input {
  const uint8_t* data;
  size_t size;
  // Texts and entries each in a heap block of exactly their size.
  std::deque<std::u16string> texts;
  std::deque<std::unique_ptr<uint8_t[]>> blocks;

  const char16_t* TextAt(uint32_t pointer) {
    if (pointer == 0 || size == 0) return nullptr;
    std::u16string text;
    for (size_t at = pointer % size; at + 1 < size; at += 2) {
      const char16_t c = static_cast<char16_t>(data[at] | data[at + 1] << 8);
      if (c == 0) break;
      text += c;
    }
    return texts.emplace_back(std::move(text)).c_str();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Input input{data, size, {}, {}};
  const size_t tables = 1 + data[0] % 78;
  const bool fixed_texts = (data[0] & 0x80) != 0;
  size_t at = 1;

  TextCacheBuilder builder;
  std::map<std::string, std::u16string> model;
  for (size_t t = 0; t < tables && at + 6 <= size; ++t, at += 6) {
    const uint32_t offset = Word32(data + at);
    int16_t count;
    std::memcpy(&count, data + at + 4, 2);
    const uint8_t* entries = nullptr;
    if (offset != 0xFFFFFFFFu) {
      // The host's entries exist: keep the count within the input.
      const size_t begin = offset % size;
      const size_t fit = (size - begin) / kTextEntrySize;
      if (count > 0 && static_cast<size_t>(count) > fit) count = static_cast<int16_t>(fit);
      const size_t bytes = count > 0 ? static_cast<size_t>(count) * kTextEntrySize : 0;
      auto block = std::make_unique<uint8_t[]>(bytes);
      if (bytes) std::memcpy(block.get(), data + begin, bytes);
      entries = input.blocks.emplace_back(std::move(block)).get();
    }
    CopyTextTable(builder, entries, count, [&](uint32_t p) { return input.TextAt(p); });
    // What the fill and the lookup tell tables apart by, read within the entries.
    const int16_t held = entries != nullptr && count > 0 ? count : 0;
    Require(KeysOfTextTable(entries, count).count == held);
    Require(MarkOfTextTable(entries, count).count == held);
    if (entries == nullptr) continue;
    for (int16_t i = 0; i < count; ++i) {
      const uint8_t* entry = entries + static_cast<size_t>(i) * kTextEntrySize;
      const std::string key = KeyOf(reinterpret_cast<const char*>(entry + kTextEntryKeyOffset));
      if (key.empty()) continue;
      const char16_t* text = input.TextAt(Word32(entry));
      model[key] = text ? text : u"";
    }
  }
  const TextCache cache = builder.Finish();
  Require(cache.size() == model.size());
  for (const auto& [key, text] : model) {
    const char16_t* found = cache.Find(KeyWordAt(key.c_str()));
    Require(found != nullptr && text == found);
  }

  std::vector<std::string> strings;
  std::string current;
  for (size_t i = at; i < size; ++i) {
    if (data[i] == 0) {
      strings.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  strings.push_back(current);

  // A fresh map when the last input used one (a reset writes 64 KiB).
  static SubtitleKeyMap subtitles;
  if (subtitles.size() != 0) subtitles = SubtitleKeyMap();
  std::map<std::string, std::string> subtitle_model;
  for (size_t i = 0; i + 1 < strings.size(); i += 2) {
    subtitles.Set(strings[i], strings[i + 1]);
    if (strings[i].empty() || strings[i].size() > 8) continue;
    if (std::any_of(strings[i].begin(), strings[i].end(), [](char c) { return Lower(c) != c; }))
      continue;  // no lowercased request names it
    subtitle_model[strings[i]] = strings[i + 1].size() > 8 ? "" : strings[i + 1];
  }
  Require(subtitles.size() == subtitle_model.size());

  for (const std::string& s : strings) {
    // The key in a block of exactly its bytes: its NUL, or 8 bytes without.
    const size_t bytes = s.size() >= 8 ? 8 : s.size() + 1;
    auto key = std::make_unique<char[]>(bytes);
    std::memcpy(key.get(), s.data(), std::min(bytes, s.size()));
    if (bytes > s.size()) key[s.size()] = '\0';
    const std::string before(key.get(), bytes);

    const char16_t* answer = AnswerText(&cache, subtitles, key.get(), fixed_texts);
    Require(std::string(key.get(), bytes) == before);

    std::string k = s.substr(0, 8);
    std::u16string expected;
    if (fixed_texts && k == "TAXW1_5") {
      expected = u"~g~You need to be in a vehicle!";
    } else if (fixed_texts && k == "CUB4_26") {
      expected = u"~g~Take Pepe, head North into Little Haiti and steal a vehicle.";
    } else {
      for (char& c : k) c = Lower(c);
      const auto mapped = subtitle_model.find(k);
      if (mapped != subtitle_model.end()) k = mapped->second;
      for (char& c : k) c = Upper(c);
      const auto text = model.find(k);
      if (text != model.end()) expected = text->second;
    }
    Require(answer != nullptr && expected == answer);
  }
  Require(AnswerText(&cache, subtitles, nullptr, fixed_texts)[0] == u'\0');
  Require(AnswerText(nullptr, subtitles, "MAIN1", fixed_texts)[0] == u'\0');
  return 0;
}
