/*
 * Two passes over the same pieces build the groups: the first measures, the second copies the
 * names into one block and records where each group ends. Lookups then scan these flat arrays, and
 * a group is returned as a slice of the name list. Views handed out stay valid only until the next
 * Clear or Read.
 */
#include "characters/cutscene_reader.h"

#include <algorithm>

void ConvertLineEnds(std::string& bytes) {
  size_t out = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A CR is dropped only when an LF follows directly: "a\r\r\n" becomes "a\r\n", and a lone CR
    // stays in the name.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    bytes[out++] = bytes[i];
  }
  bytes.resize(out);
}

void CutsceneGroupList::Clear() {
  text_.reset();
  names_.clear();
  group_ends_.clear();
  longest_ = 0;
}

void CutsceneGroupList::Read(std::string_view text) {
  Clear();
  try {
    // First the sizes, so that each block is allocated once and exactly.
    size_t name_count = 0, name_bytes = 0, group_count = 0;
    bool open_group_empty = true;
    ForEachCutscenePiece(text, [&](const CutscenePiece& p) {
      if (p.StartsGroup()) {
        open_group_empty = true;
        return;
      }
      // A group is counted at its first name, so leading, repeated or trailing blank lines add
      // nothing.
      if (open_group_empty) ++group_count;
      open_group_empty = false;
      ++name_count;
      name_bytes += p.Name().size() + 1;
    });

    text_.reset(new char[name_bytes]);  // filled below, as make_unique_for_overwrite would leave it
    names_.reserve(name_count);
    group_ends_.reserve(group_count);
    char* out = text_.get();
    size_t open_group_begin = 0;
    const auto close_group = [&] {
      if (names_.size() == open_group_begin) return;
      group_ends_.push_back(names_.size());
      open_group_begin = names_.size();
    };
    ForEachCutscenePiece(text, [&](const CutscenePiece& p) {
      if (p.StartsGroup()) {
        close_group();
        return;
      }
      const std::string_view name = p.Name();
      std::copy(name.begin(), name.end(), out);
      out[name.size()] = '\0';
      names_.emplace_back(out, name.size());
      longest_ = std::max(longest_, name.size());
      out += name.size() + 1;
    });
    // The text need not end in a blank line, so the last group is closed here.
    close_group();
  } catch (...) {
    Clear();
    throw;
  }
}

std::span<const std::string_view> CutsceneGroupList::Group(size_t g) const {
  // With ends 3 and 5, group 1 begins at 3 and holds names 3 and 4.
  const size_t begin = g == 0 ? 0 : group_ends_[g - 1];
  return std::span<const std::string_view>(names_).subspan(begin, group_ends_[g] - begin);
}

std::span<const std::string_view> CutsceneGroupList::GroupOf(std::string_view name) const {
  // Every stored name has a first byte; most differ from the name there.
  if (name.empty()) return {};
  size_t begin = 0;
  for (size_t end : group_ends_) {
    for (size_t i = begin; i < end; ++i) {
      const std::string_view n = names_[i];
      if (n.size() == name.size() && n[0] == name[0] && n == name)
        return std::span<const std::string_view>(names_).subspan(begin, end - begin);
    }
    begin = end;
  }
  return {};
}
