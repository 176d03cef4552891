// Reading "CutsceneModels.txt": groups of model names that may stand in for
// one another, separated by blank lines. Shared by the plug-in and the
// companion tool, which must read the file exactly alike.
//
// The file is read as the host's platform reads text: CR LF becomes LF,
// then the text is taken in pieces of at most 511 bytes, each up to and
// including the next LF. A piece shorter than 2 bytes (an empty line, or a
// last byte with no LF after it) starts a new group; any other piece, cut at
// its LF, is one name of the last group. Bytes are bytes: no trimming, no
// comments, a NUL is part of a name.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kCutscenePieceLimit = 511;

// Turns every CR LF of `bytes` into LF, in place.
void ConvertLineEnds(std::string& bytes);

struct CutscenePiece {
  std::string_view bytes;  // as read, with its LF when it has one
  size_t line;             // the line it starts on, from 1
  bool continues_line;     // a later piece of a line over 510 bytes
  bool StartsGroup() const { return bytes.size() < 2; }
  // The name a piece of 2 bytes or more gives: its bytes before the LF.
  std::string_view Name() const { return bytes.substr(0, bytes.find('\n')); }
};

// Calls `f`(const CutscenePiece&) for each piece of `text` (line ends
// converted already), in order.
template <typename F>
void ForEachCutscenePiece(std::string_view text, F&& f) {
  size_t line = 1;
  bool continues = false;
  for (size_t at = 0; at < text.size();) {
    const size_t window = std::min(kCutscenePieceLimit, text.size() - at);
    const void* lf = std::memchr(text.data() + at, '\n', window);
    const size_t size =
        lf ? static_cast<size_t>(static_cast<const char*>(lf) - (text.data() + at)) + 1 : window;
    f(CutscenePiece{text.substr(at, size), line, continues});
    at += size;
    continues = lf == nullptr;
    if (lf) ++line;
  }
}

// The groups of one file. An empty group matches nothing, so only groups
// with names are stored: blank lines cost no memory, however many. Names are views into one block
// owned by the list, each followed by a NUL, so that a name can be handed to the host as text.
class CutsceneGroupList {
 public:
  // Replaces the groups with those of `text` (line ends converted already).
  // Throws std::bad_alloc when memory runs out; the list is empty then.
  void Read(std::string_view text);
  void Clear();

  // The groups that hold names, in file order.
  size_t GroupCount() const { return group_ends_.size(); }
  std::span<const std::string_view> Group(size_t g) const;
  size_t NameCount() const { return names_.size(); }
  // The length of the longest name; 0 without names.
  size_t LongestName() const { return longest_; }
  // The first group holding a name equal to `name`; empty when none does.
  std::span<const std::string_view> GroupOf(std::string_view name) const;

 private:
  std::unique_ptr<char[]> text_;
  std::vector<std::string_view> names_;
  std::vector<size_t> group_ends_;  // per group, the index after its last name
  size_t longest_ = 0;
};
