// The voice lines whose subtitle has a key other than the line's own name.
//
// For most lines the subtitle's text key is the line's name (compared
// without regard to case); the lines listed here show the text of another
// key. Lookups are single steps: a value that is itself a listed name is
// not followed further.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct SubtitleKeyPair {
  std::string_view name;  // voice line name, lowercase
  std::string_view key;   // text key of its subtitle, lowercase
};

inline constexpr size_t kSubtitleKeyCount = 314;

// Sorted by name, names unique; matched exactly (case-sensitive).
extern const std::array<SubtitleKeyPair, kSubtitleKeyCount> SubtitleKeyTable;

// The subtitle key of a line whose name is already lowercase: the table's
// value when the name is listed, otherwise the name itself.
std::string_view SubtitleKeyFor(std::string_view name);
// True when `name` is listed, exactly as spelt.
bool InSubtitleKeyTable(std::string_view name);
