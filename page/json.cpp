/*
 * Reads JSON text into a tree of Json values and writes byte strings back as JSON. ReadJson runs a
 * JsonReader once: Document calls Value, which calls itself for members and items, while a single
 * position moves forward through the text. A failure at any depth comes back as an empty optional
 * and ends the whole read, so no partial tree gets out.
 */
#include "json.h"

#include <cstdlib>
#include <utility>

// Linear search in which the first of duplicate names wins. A value that is no object has no names
// and gives null. The pointer leads into this Json and lasts only while its values stay unchanged.
const Json* Json::Get(std::string_view name) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return &values[i];
  return nullptr;
}

const std::string* Json::Text(std::string_view name) const {
  const Json* v = Get(name);
  return v != nullptr && v->kind == Kind::kString ? &v->text : nullptr;
}

std::optional<bool> Json::Bool(std::string_view name) const {
  const Json* v = Get(name);
  if (v == nullptr || v->kind != Kind::kBool) return std::nullopt;
  return v->boolean;
}

namespace {

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  JsonRead Document() {
    std::optional<Json> v = Value(0);
    Blanks();
    // Anything but blanks after the first value refuses the document, as in "1 2".
    if (v && at_ != text_.size()) v.reset();
    if (!v) return {std::nullopt, error_.empty() ? "the request is not JSON" : error_};
    return {std::move(v), {}};
  }

 private:
  // The outermost value has depth 0, so depth 16 is still read and 17 is refused. This bounds the
  // recursion of Value on hostile nesting.
  static constexpr int kDeepest = 16;

  void Blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  // Skips blanks first, and they stay skipped even when the character does not match.
  bool Eat(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  // Does not look at what follows the word: "truex" reads as true, and the x is then refused by
  // whoever expects a comma, a bracket or the end.
  bool Word(std::string_view w) {
    if (text_.substr(at_).starts_with(w)) return at_ += w.size(), true;
    return false;
  }

  static std::optional<char> Escaped(char e) {
    switch (e) {
      case '"':
      case '\\':
      case '/':
        return e;
      case 'b':
        return '\b';
      case 'f':
        return '\f';
      case 'n':
        return '\n';
      case 'r':
        return '\r';
      case 't':
        return '\t';
      default:
        return std::nullopt;
    }
  }

  std::optional<std::string> String() {
    if (!Eat('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ == text_.size()) return std::nullopt;
      const char e = text_[at_++];
      if (e != 'u') {
        const std::optional<char> b = Escaped(e);
        if (!b) return std::nullopt;
        out += *b;
        continue;
      }
      if (text_.size() - at_ < 4) return std::nullopt;
      unsigned v = 0;
      for (int i = 0; i < 4; ++i) {
        const char h = text_[at_++];
        // Each digit shifts the earlier ones up by four bits: 00e9 gives 0, 0, 14, then 14 * 16 +
        // 9 = 233.
        v <<= 4;
        if (h >= '0' && h <= '9')
          v |= static_cast<unsigned>(h - '0');
        else if (h >= 'a' && h <= 'f')
          v |= static_cast<unsigned>(h - 'a' + 10);
        else if (h >= 'A' && h <= 'F')
          v |= static_cast<unsigned>(h - 'A' + 10);
        else
          return std::nullopt;
      }
      // 00FF is the last code that fits a byte. The message set here takes the place of the
      // general one in Document.
      if (v > 0xFF) {
        error_ = "a text of the request holds a character, not bytes";
        return std::nullopt;
      }
      out += static_cast<char>(v);
    }
    return std::nullopt;
  }

  std::optional<Json> Value(int depth) {
    if (depth > kDeepest) return std::nullopt;
    Blanks();
    if (at_ == text_.size()) return std::nullopt;
    Json v;
    const char c = text_[at_];
    if (c == '"') {
      std::optional<std::string> s = String();
      if (!s) return std::nullopt;
      v.kind = Json::Kind::kString;
      v.text = std::move(*s);
    } else if (c == '{') {
      ++at_;
      v.kind = Json::Kind::kObject;
      // The empty object is settled here because the loop below demands a member on each pass,
      // which also refuses a comma before the closing brace.
      if (Eat('}')) return v;
      do {
        std::optional<std::string> name = String();
        if (!name || !Eat(':')) return std::nullopt;
        std::optional<Json> member = Value(depth + 1);
        if (!member) return std::nullopt;
        // Name and value are added together, since Get uses one index for both lists.
        v.names.push_back(std::move(*name));
        v.values.push_back(std::move(*member));
      } while (Eat(','));
      if (!Eat('}')) return std::nullopt;
    } else if (c == '[') {
      ++at_;
      v.kind = Json::Kind::kArray;
      if (Eat(']')) return v;
      do {
        std::optional<Json> item = Value(depth + 1);
        if (!item) return std::nullopt;
        v.items.push_back(std::move(*item));
      } while (Eat(','));
      if (!Eat(']')) return std::nullopt;
    } else if (Word("true")) {
      v.kind = Json::Kind::kBool;
      v.boolean = true;
    } else if (Word("false")) {
      v.kind = Json::Kind::kBool;
    } else if (Word("null")) {
    } else {
      char* end = nullptr;
      // strtod needs a terminating NUL, which a view does not promise. The limit keeps a long
      // request from being copied again for each number.
      const std::string copy(text_.substr(at_, 32));
      v.number = std::strtod(copy.c_str(), &end);
      const size_t used = static_cast<size_t>(end - copy.c_str());
      // Input that starts no known kind of value ends up here and is refused.
      if (used == 0) return std::nullopt;
      at_ += used;
      v.kind = Json::Kind::kNumber;
    }
    return v;
  }

  std::string_view text_;
  size_t at_ = 0;
  std::string error_;
};

}  // namespace

JsonRead ReadJson(std::string_view text) { return JsonReader(text).Document(); }

std::string JsonText(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() + 2);
  out += '"';
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b >= 0x20 && b <= 0x7E) {
      out += c;
    } else {
      out += "\\u00";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out + '"';
}
