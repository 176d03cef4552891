// The JSON the settings page and its rules exchange. Texts are bytes: the
// reader takes \u0000..\u00FF as the byte of that number and refuses a
// character above, and the writer gives every byte outside printable ASCII
// as \u00XX, so that an answer is ASCII and no byte changes on its way
// through the page's script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::string> names;  // of an object's members, in order
  std::vector<Json> values;        // the members' values, one per name

  const Json* Get(std::string_view name) const;
  // The member `name` when it is a string (a boolean), else null (nothing).
  const std::string* Text(std::string_view name) const;
  std::optional<bool> Bool(std::string_view name) const;
};

// The document `text` holds, or why it holds none (in a player's words).
struct JsonRead {
  std::optional<Json> document;
  std::string error;
};
JsonRead ReadJson(std::string_view text);

// `bytes` as a JSON string: printable ASCII as itself (with \" and \\),
// every other byte as \u00XX.
std::string JsonText(std::string_view bytes);

inline std::string JsonBool(bool b) { return b ? "true" : "false"; }

// "[each(items[0]),each(items[1]),...]".
template <typename T, typename F>
std::string JsonArray(const std::vector<T>& items, F each) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i != 0) out += ',';
    out += each(items[i]);
  }
  return out + "]";
}
