// Whether a text is exactly one JSON value (RFC 8259), for tests of the
// tool's --json output. Checks the grammar only.
#pragma once

#include <cstddef>
#include <string_view>

namespace tool_test {

// Recognizes JSON by recursive descent over one shared cursor, at_, without building a value.
// Value picks a rule by the next character, and Items calls Value again for each element. Take and
// Word leave the cursor alone when they fail, so alternatives can be tried in turn; the larger
// rules may fail halfway, and their false ends the whole check.
class JsonCheck {
 public:
  // True when `text` is one JSON value, with white space around it only.
  static bool IsOneValue(std::string_view text) {
    JsonCheck c{text};
    c.Space();
    if (!c.Value()) return false;
    c.Space();
    return c.at_ == text.size();
  }

 private:
  explicit JsonCheck(std::string_view text) : text_(text) {}

  bool More() const { return at_ < text_.size(); }
  // The end of the text reads as a NUL, so the callers need no bounds check of their own.
  char Peek() const { return More() ? text_[at_] : '\0'; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  void Space() {
    while (More() && (Peek() == ' ' || Peek() == '\n' || Peek() == '\r' || Peek() == '\t')) ++at_;
  }
  bool Word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  bool Digits() {
    const size_t from = at_;
    while (Peek() >= '0' && Peek() <= '9') ++at_;
    return at_ > from;
  }
  bool Number() {
    Take('-');
    // After a leading 0 no more digits are taken: "01" stops at the 1, which the caller then finds
    // left over.
    if (!Take('0') && !Digits()) return false;
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }
  bool String() {
    if (!Take('"')) return false;
    while (More()) {
      // Unsigned, or bytes from 0x80 up could be negative and fail the control character test
      // below.
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      const char e = Peek();
      ++at_;
      if (e == 'u') {
        for (int i = 0; i < 4; ++i, ++at_) {
          const char h = Peek();
          if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F')))
            return false;
        }
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos || e == '\0') {
        return false;
      }
    }
    return false;
  }
  // Items of an array or members of an object, up to `close`.
  bool Items(char close, bool members) {
    Space();
    if (Take(close)) return true;
    for (;;) {
      Space();
      if (members) {
        if (!String()) return false;
        Space();
        if (!Take(':')) return false;
        Space();
      }
      if (!Value()) return false;
      Space();
      // Closing is accepted only after a value here, so "[1,]" fails: a comma demands another
      // item.
      if (Take(close)) return true;
      if (!Take(',')) return false;
    }
  }
  bool Value() {
    // Bounds the recursion. A plain value counts as a level too, so 63 arrays around a number pass
    // and 64 do not.
    if (++depth_ > 64) return false;
    bool ok;
    if (Take('{'))
      ok = Items('}', true);
    else if (Take('['))
      ok = Items(']', false);
    else if (Peek() == '"')
      ok = String();
    else if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9'))
      ok = Number();
    else
      ok = Word("true") || Word("false") || Word("null");
    --depth_;
    return ok;
  }

  std::string_view text_;
  size_t at_ = 0;
  int depth_ = 0;
};

}  // namespace tool_test
